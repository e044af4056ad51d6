/*
 * Reads a typed reference such as "1 sam 3.4-6" into a place, and writes a place back as text.
 * readReference() first evens out the characters, then cuts the text after its last letter:
 * bookOfName() finds the book from the front part, and the rest becomes tokens whose shape, such
 * as N:N-N, decides which number is a chapter and which a verse. The numbers are then checked
 * against the caller's limits. Names are compared as keys in a table that is built on first use
 * from the book table and the abbreviations, and only read after that.
 */
#include "reference.h"

#include "booktable.h"

#include <QHash>
#include <algorithm>
#include <array>
#include <vector>

namespace text {

namespace {

// The common abbreviations and other spellings of each book, as keys: lower case, without
// blanks or full stops, a leading book number as a digit.
struct BookNames
{
    const char *book;
    // An initializer_list does not own its strings' array; it stays valid here because otherNames
    // lives for the whole run of the program.
    std::initializer_list<const char *> others;
};

// The first name must be spelt exactly as in the book table, where nameTable() looks it up. The
// others go into the table unaltered, so they must already be in key form: "1 Sam" written here
// would not be found. An entry also settles a name that starts two books: "phil" is Philippians,
// not Philemon.
const BookNames otherNames[] = {
    {"Genesis", {"gen", "ge", "gn"}},
    {"Exodus", {"exod", "exo", "ex"}},
    {"Leviticus", {"lev", "lv", "le"}},
    {"Numbers", {"num", "nu", "nm", "nb"}},
    {"Deuteronomy", {"deut", "dt", "deu", "de"}},
    {"Joshua", {"josh", "jos", "jsh"}},
    {"Judges", {"judg", "jdg", "jdgs", "jg"}},
    {"Ruth", {"rth", "ru"}},
    {"1 Samuel", {"1sam", "1sa", "1sm", "1s"}},
    {"2 Samuel", {"2sam", "2sa", "2sm", "2s"}},
    {"1 Kings", {"1kgs", "1ki", "1kin", "1k"}},
    {"2 Kings", {"2kgs", "2ki", "2kin", "2k"}},
    {"1 Chronicles", {"1chr", "1ch", "1chron"}},
    {"2 Chronicles", {"2chr", "2ch", "2chron"}},
    {"Ezra", {"ezr"}},
    {"Nehemiah", {"neh", "ne"}},
    {"Esther", {"esth", "est", "es"}},
    {"Job", {"jb"}},
    {"Psalms", {"ps", "psa", "psalm", "pss", "psm", "pslm"}},
    {"Proverbs", {"prov", "pr", "prv", "pro"}},
    {"Ecclesiastes", {"eccl", "ecc", "eccles", "ec", "qoh", "qoheleth"}},
    {"Song of Solomon", {"song", "sos", "cant", "canticles", "canticleofcanticles", "songofsongs", "sng"}},
    {"Isaiah", {"isa", "is"}},
    {"Jeremiah", {"jer", "je", "jr"}},
    {"Lamentations", {"lam", "la"}},
    {"Ezekiel", {"ezek", "eze", "ezk"}},
    {"Daniel", {"dan", "dn", "da"}},
    {"Hosea", {"hos", "ho"}},
    {"Joel", {"jl"}},
    {"Amos", {"am"}},
    {"Obadiah", {"obad", "ob"}},
    {"Jonah", {"jon", "jnh"}},
    {"Micah", {"mic", "mc"}},
    {"Nahum", {"nah", "na"}},
    {"Habakkuk", {"hab", "hb"}},
    {"Zephaniah", {"zeph", "zep", "zp"}},
    {"Haggai", {"hag", "hg"}},
    {"Zechariah", {"zech", "zec", "zc"}},
    {"Malachi", {"mal", "ml"}},
    {"Matthew", {"matt", "mt", "mat"}},
    {"Mark", {"mk", "mr", "mrk"}},
    {"Luke", {"lk", "luk"}},
    {"John", {"jn", "joh", "jhn"}},
    {"Acts", {"ac", "act"}},
    {"Romans", {"rom", "ro", "rm"}},
    {"1 Corinthians", {"1cor", "1co"}},
    {"2 Corinthians", {"2cor", "2co"}},
    {"Galatians", {"gal", "ga"}},
    {"Ephesians", {"eph", "ephes"}},
    {"Philippians", {"phil", "php", "pp"}},
    {"Colossians", {"col"}},
    {"1 Thessalonians", {"1thess", "1thes", "1th"}},
    {"2 Thessalonians", {"2thess", "2thes", "2th"}},
    {"1 Timothy", {"1tim", "1ti"}},
    {"2 Timothy", {"2tim", "2ti"}},
    {"Titus", {"tit"}},
    {"Philemon", {"philem", "phm", "phlm"}},
    {"Hebrews", {"heb"}},
    {"James", {"jas", "jm", "jam"}},
    {"1 Peter", {"1pet", "1pe", "1pt", "1p"}},
    {"2 Peter", {"2pet", "2pe", "2pt", "2p"}},
    {"1 John", {"1jn", "1jo", "1joh", "1jhn"}},
    {"2 John", {"2jn", "2jo", "2joh", "2jhn"}},
    {"3 John", {"3jn", "3jo", "3joh", "3jhn"}},
    {"Jude", {"jud", "jd"}},
    {"Revelation", {"rev", "re", "rv", "revelations", "apocalypse"}},
};

// A name as a key: case folded, blanks and full stops dropped, a book number in front. Held in
// place, since a reference is read on every Enter and names are short; a longer name is no
// book's.
class Key
{
public:
    static constexpr qsizetype room = 32;

    Key(int number, QStringView name)
    {
        // Works for a single digit, which is enough for the 0 to 3 that bookNumberWord() gives.
        if (number > 0)
            m_chars[m_size++] = QChar(u'0' + number);
        for (QChar c : name) {
            if (c == u' ' || c == u'.')
                continue;
            // Tested before the write, so a key of exactly 32 characters fits and a 33rd marks it
            // unusable. A leading book number takes one of the 32 places.
            if (m_size == room) {
                m_tooLong = true;
                return;
            }
            m_chars[m_size++] = c.toCaseFolded();
        }
    }

    bool usable() const { return m_size > 0 && !m_tooLong; }
    // Points into this object's own array, so the Key must outlive the view.
    QStringView view() const { return QStringView(m_chars, m_size); }

private:
    QChar m_chars[room];
    qsizetype m_size = 0;
    bool m_tooLong = false;
};

QString keyOf(QStringView name)
{
    // The copy is made before the temporary Key goes away.
    return Key(0, name).view().toString();
}

struct NameTable
{
    std::vector<std::pair<QString, int>> exact; // key -> book index, sorted by key
    std::vector<std::pair<QString, int>> full;  // every name a start of which may be typed

    // A binary search, so `exact` must be sorted first; -1 means that no name or abbreviation is
    // spelt just so.
    int find(QStringView key) const
    {
        const auto at = std::lower_bound(exact.begin(), exact.end(), key,
                                         [](const std::pair<QString, int> &entry, QStringView wanted) { return QStringView(entry.first) < wanted; });
        return at != exact.end() && QStringView(at->first) == key ? at->second : -1;
    }
};

const NameTable &nameTable()
{
    // A static local is initialised once, even if several threads arrive together.
    static const NameTable table = [] {
        NameTable made;
        const QStringList &books = bookTable();
        for (int i = 0; i < books.size(); ++i) {
            const QString key = keyOf(books.at(i));
            made.exact.emplace_back(key, i);
            made.full.emplace_back(key, i);
        }
        for (const BookNames &names : otherNames) {
            const int index = int(books.indexOf(QString::fromLatin1(names.book)));
            // Stops a build with assertions on when a book in otherNames is not spelt as in the
            // book table.
            Q_ASSERT(index >= 0);
            for (const char *other : names.others) {
                const QString key = QString::fromLatin1(other);
                made.exact.emplace_back(key, index);
                // Longer spellings may be typed in part, as "cantic" for "canticles". Those of up
                // to four characters must be typed in full, so that they don't add matches to the
                // search by first letters.
                if (key.size() > 4)
                    made.full.emplace_back(key, index);
            }
        }
        // Only `exact` needs sorting, for find(); `full` is scanned from end to end.
        std::sort(made.exact.begin(), made.exact.end());
        return made;
    }();
    return table;
}

// "1", "i", "first", "1st" and so on: the book number a first word gives, else 0.
int bookNumberWord(QStringView word)
{
    static const std::array<std::array<const char *, 4>, 3> words = {{
        {"1", "i", "first", "1st"},
        {"2", "ii", "second", "2nd"},
        {"3", "iii", "third", "3rd"},
    }};
    for (int n = 0; n < 3; ++n) {
        for (const char *form : words[n]) {
            // The whole word must match, so "1Sa" gives 0 and its digit stays part of the name.
            if (word.compare(QLatin1String(form), Qt::CaseInsensitive) == 0)
                return n + 1;
        }
    }
    return 0;
}

QString quoted(QStringView text)
{
    return QStringLiteral("\u201c") + text.toString() + QStringLiteral("\u201d");
}

// Three names come out as "A, B or C"; a single name stands alone and an empty list gives empty
// text.
QString orList(const QStringList &names)
{
    if (names.size() < 2)
        return names.join(QString());
    return names.mid(0, names.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" or ") + names.last();
}

// Whether the text is in plain form already: printable ASCII, single blanks, none at the ends
// (what people type most of the time).
bool isPlainForm(QStringView typed)
{
    // Text that passes is used by readReference() as it stands, without making a copy.
    if (typed.isEmpty() || typed.front() == u' ' || typed.back() == u' ')
        return false;
    char16_t before = 0;
    for (QChar c : typed) {
        const char16_t code = c.unicode();
        if (code < 0x20 || code > 0x7e || (code == u' ' && before == u' '))
            return false;
        before = code;
    }
    return true;
}

// The typed text with the forms that look alike made alike: format marks (right-to-left and
// the like) dropped, digits of any script as ASCII digits, dashes as '-', every kind of blank
// and line end as one blank, no blanks at either end.
QString plainForm(QStringView typed)
{
    QString plain;
    plain.reserve(typed.size());
    bool blank = false;
    for (QChar c : typed) {
        if (c.category() == QChar::Other_Format)
            continue;
        if (c.isSpace()) {
            // A blank is only noted here and written when another character follows. Blanks at the
            // end are thus dropped, a run becomes one, and those at the start are ignored because
            // `plain` is still empty.
            blank = !plain.isEmpty();
            continue;
        }
        if (blank) {
            plain += u' ';
            blank = false;
        }
        if (c.isDigit())
            plain += QChar(u'0' + c.digitValue());
        else if (c == u'\u2010' || c == u'\u2011' || c == u'\u2012' || c == u'\u2013' || c == u'\u2014' || c == u'\u2212')
            plain += u'-';
        else
            plain += c;
    }
    return plain;
}

// Where readReference() stops counting a long run of digits; it fits in an int and is far above
// largestNumber.
constexpr int tooLarge = 1'000'000'000;
constexpr int largestNumber = 999;

enum class Token { Number, Separator, Dash };

const QString patternProblem = QStringLiteral("Write the chapter and verse as in John 3:16 or Psalm 23:1-4.");

} // namespace

// Compares the exact spelling, so it needs the book table's name, as bookOfName() returns it, and
// not an abbreviation.
bool isSingleChapterBook(const QString &book)
{
    return book == QLatin1String("Obadiah") || book == QLatin1String("Philemon") || book == QLatin1String("2 John")
           || book == QLatin1String("3 John") || book == QLatin1String("Jude");
}

QString bookOfName(QStringView name, QStringList *candidates)
{
    // A leading book number, as a word of its own ("I Sam", "First Samuel") or joined ("1Sa").
    qsizetype start = 0;
    while (start < name.size() && (name.at(start) == u' ' || name.at(start) == u'.'))
        ++start;
    qsizetype wordEnd = start;
    while (wordEnd < name.size() && name.at(wordEnd) != u' ' && name.at(wordEnd) != u'.')
        ++wordEnd;
    const int number = bookNumberWord(name.mid(start, wordEnd - start));
    // A number word counts only when something follows it: "First Samuel" gives the key "1samuel",
    // while a lone "I" stays a name with the key "i". In "1Sa" the first word is the whole name,
    // and the key "1sa" comes from the text itself.
    const Key made = number > 0 && wordEnd < name.size() ? Key(number, name.mid(wordEnd)) : Key(0, name);
    if (!made.usable())
        return QString();
    const QStringView key = made.view();

    const NameTable &table = nameTable();
    // An exact spelling wins before first letters are tried: "jud" is Jude, although Judges starts
    // with it too.
    if (const int found = table.find(key); found >= 0)
        return bookTable().at(found);
    QList<int> matches;
    for (const auto &[full, index] : table.full) {
        // One book can match through several spellings: "psal" starts both "psalms" and "psalm".
        // Without the second test it would seem ambiguous.
        if (full.startsWith(key) && !matches.contains(index))
            matches.append(index);
    }
    // The abbreviations stand after the book names in `full`, so matches can arrive out of book
    // order.
    std::sort(matches.begin(), matches.end());
    if (matches.size() == 1)
        return bookTable().at(matches.first());
    // Reached with no match or with several, so the list ends up empty or with at least two books.
    // When a book is found, or the key is unusable, the caller's list is left untouched.
    if (candidates) {
        candidates->clear();
        for (int index : matches)
            candidates->append(bookTable().at(index));
    }
    return QString();
}

ReferenceReading readReference(QStringView typed, const ReferenceLimits &limits)
{
    ReferenceReading result;
    // Returns a copy of `result` with no place set; candidates stored before the call go with it.
    auto refuse = [&](const QString &problem) {
        result.problem = problem;
        return result;
    };
    // Comes first, so that the later steps work on at most 200 characters.
    if (typed.size() > longestReference)
        return refuse(QStringLiteral("That is too long for a reference: type a book, a chapter and a verse, such as John 3:16."));
    QString made;
    const bool plainAlready = isPlainForm(typed);
    if (!plainAlready)
        made = plainForm(typed);
    // A view of either `typed` or `made`, so `made` must stay alive and unchanged while `plain` is
    // in use.
    const QStringView plain = plainAlready ? typed : QStringView(made);
    if (plain.isEmpty())
        return refuse(QStringLiteral("Type a reference, such as John 3:16."));

    // The book is everything up to its last letter; the numbers follow.
    qsizetype lastLetter = -1;
    // Searching from the end keeps a leading book number in the name: "1 John 3:16" splits into "1
    // John" and " 3:16". A letter after the numbers draws them into the name, so "John 3:16b" is
    // refused as an unknown book.
    for (qsizetype i = plain.size() - 1; i >= 0; --i) {
        if (plain.at(i).isLetter()) {
            lastLetter = i;
            break;
        }
    }
    if (lastLetter < 0)
        return refuse(QStringLiteral("Start with the name of a book, such as John 3:16."));
    const QStringView name = plain.first(lastLetter + 1);
    QStringList candidates;
    const QString book = bookOfName(name, &candidates);
    if (book.isEmpty()) {
        if (candidates.size() > 1) {
            result.candidates = candidates;
            return refuse(quoted(name) + QStringLiteral(" could be ") + orList(candidates) + QStringLiteral(": type more of the name."));
        }
        return refuse(QStringLiteral("There is no book called ") + quoted(name) + QStringLiteral("."));
    }

    // Numbers, separators (':' '.' ',' or blanks alone) and dashes.
    int numbers[4] = {};
    // The longest shape accepted, N:N-N:N, has four numbers and seven tokens, so eight places are
    // enough; the checks on `count` and `numberCount` guard both arrays.
    Token tokens[8];
    int count = 0;
    int numberCount = 0;
    bool blankSince = false;
    // Left in, the full stop would count as a separator and give the shape :N, which is refused.
    qsizetype numbersStart = lastLetter + 1;
    // The full stop of an abbreviation ("Matt. 5").
    if (numbersStart < plain.size() && plain.at(numbersStart) == u'.')
        ++numbersStart;
    for (qsizetype i = numbersStart; i < plain.size(); ++i) {
        const QChar c = plain.at(i);
        if (c == u' ') {
            blankSince = true;
            continue;
        }
        Token kind;
        if (c.isDigit()) {
            if (count > 0 && tokens[count - 1] == Token::Number) {
                if (!blankSince)
                    return refuse(patternProblem);
                // This branch can add two tokens for one number, so room is checked here as well
                // as below.
                if (count == 8)
                    return refuse(patternProblem);
                // Blanks alone between two numbers act as a separator: "3 16" becomes N:N, like
                // "3:16".
                tokens[count++] = Token::Separator;
            }
            int value = 0;
            const qsizetype first = i;
            while (i < plain.size() && plain.at(i).isDigit()) {
                // Below 100,000,000 the next step gives at most 999,999,999; from there on the
                // value is set to tooLarge, so however many digits are typed the int can't
                // overflow.
                value = value >= tooLarge / 10 ? tooLarge : value * 10 + plain.at(i).digitValue();
                ++i;
            }
            // No book has a thousand chapters, nor a chapter a thousand verses.
            if (value > largestNumber)
                return refuse(plain.mid(first, i - first).toString() + QStringLiteral(" is too large for a chapter or a verse."));
            // The digit loop stops one past the number and the outer loop steps on again; without
            // this the character after the number would be skipped.
            --i;
            if (numberCount == 4)
                return refuse(patternProblem);
            numbers[numberCount++] = value;
            kind = Token::Number;
        } else if (c == u':' || c == u'.' || c == u',') {
            kind = Token::Separator;
        } else if (c == u'-') {
            kind = Token::Dash;
        } else {
            // A character outside the basic plane takes two QChars; both are quoted, so the
            // message doesn't show half of one.
            return refuse(quoted(plain.mid(i, c.isHighSurrogate() && i + 1 < plain.size() ? 2 : 1))
                          + QStringLiteral(" cannot be part of a reference."));
        }
        if (count == 8)
            return refuse(patternProblem);
        tokens[count++] = kind;
        blankSince = false;
    }
    // One letter for each token: "3:16-4:2" becomes "N:N-N:N". The length is passed along, so no
    // end mark is needed.
    char shape[9] = {};
    for (int i = 0; i < count; ++i)
        shape[i] = tokens[i] == Token::Number ? 'N' : tokens[i] == Token::Separator ? ':' : '-';
    const QLatin1String pattern(shape, count);

    Place place;
    place.book = book;
    int endChapter = 0;
    const bool single = isSingleChapterBook(book);
    // A book name alone opens its first chapter, with no verse.
    if (pattern.isEmpty()) {
        place.chapter = 1;
    } else if (pattern == QLatin1String("N")) {
        // "Jude 5" is chapter 1, verse 5, but "John 5" is chapter 5.
        if (single) {
            place.chapter = 1;
            place.verse = numbers[0];
        } else {
            place.chapter = numbers[0];
        }
    } else if (pattern == QLatin1String("N-N")) {
        // "Jude 3-5" is a run of verses. "John 3-5" is a run of chapters: the place holds chapter
        // 3, and the 5 serves only for the checks below.
        if (single) {
            place.chapter = 1;
            place.verse = numbers[0];
            place.lastVerse = numbers[1];
        } else {
            place.chapter = numbers[0];
            endChapter = numbers[1];
        }
    } else if (pattern == QLatin1String("N:N")) {
        place.chapter = numbers[0];
        place.verse = numbers[1];
    } else if (pattern == QLatin1String("N:N-N")) {
        place.chapter = numbers[0];
        place.verse = numbers[1];
        place.lastVerse = numbers[2];
    } else if (pattern == QLatin1String("N:N-N:N")) {
        place.chapter = numbers[0];
        place.verse = numbers[1];
        // For now lastVerse counts within endChapter, not within the place's own chapter; the
        // verse checks below settle that.
        endChapter = numbers[2];
        place.lastVerse = numbers[3];
    } else {
        return refuse(patternProblem);
    }

    // Every number within the book.
    const std::optional<int> chapters = limits.chapterCount ? limits.chapterCount(book) : std::nullopt;
    auto chapterProblem = [&]() {
        if (!chapters)
            return QStringLiteral("Chapters are numbered from 1.");
        if (*chapters == 1)
            return book + QStringLiteral(" has only one chapter.");
        return book + QStringLiteral(" has chapters 1 to ") + QString::number(*chapters) + u'.';
    };
    auto withinBook = [&](int chapter) { return chapter >= 1 && (!chapters || chapter <= *chapters); };
    if (!withinBook(place.chapter) || (endChapter != 0 && !withinBook(endChapter)))
        return refuse(chapterProblem());
    // Equal chapters pass, so "John 3:16-3:18" goes on as a run within one chapter.
    if (endChapter != 0 && endChapter < place.chapter)
        return refuse(QStringLiteral("The run of chapters ends before it begins."));
    auto verseProblem = [&](int chapter, std::optional<int> verses) {
        const QString where = book + u' ' + QString::number(chapter);
        if (!verses)
            return QStringLiteral("Verses are numbered from 1.");
        return where + QStringLiteral(" has verses 1 to ") + QString::number(*verses) + u'.';
    };
    // A verse was named: after a separator, or as the lone number in a book of one chapter.
    if (place.verse != 0 || pattern.contains(u':') || (single && !pattern.isEmpty())) {
        const std::optional<int> verses = limits.verseCount ? limits.verseCount(book, place.chapter) : std::nullopt;
        const bool crossesChapters = endChapter != 0 && endChapter != place.chapter;
        if (place.verse < 1 || (verses && place.verse > *verses))
            return refuse(verseProblem(place.chapter, verses));
        // In "John 3:16-4:2" the 2 is checked against chapter 4, and then lastVerse becomes the
        // last verse of chapter 3, which is 36, or 999 when the count is not known.
        if (crossesChapters) {
            const std::optional<int> endVerses = limits.verseCount ? limits.verseCount(book, endChapter) : std::nullopt;
            if (place.lastVerse < 1 || (endVerses && place.lastVerse > *endVerses))
                return refuse(verseProblem(endChapter, endVerses));
            // The view shows the first chapter: the run is marked to its end.
            place.lastVerse = verses.value_or(largestNumber);
        } else if (place.lastVerse != 0) {
            if (place.lastVerse < 1 || (verses && place.lastVerse > *verses))
                return refuse(verseProblem(place.chapter, verses));
            // Belongs in this branch only: in 3:16-4:2 the end verse is rightly smaller than the
            // first.
            if (place.lastVerse < place.verse)
                return refuse(QStringLiteral("The run of verses ends before it begins."));
        }
    }
    // A run of one verse is stored as a single verse, so "John 3:16-16" equals "John 3:16". With
    // no verse both are 0 already.
    if (place.lastVerse == place.verse)
        place.lastVerse = 0;
    result.place = place;
    return result;
}

// "Jude 1" would be read back as verse 1, which is why the chapter is left out there. With a verse
// the chapter is written, as in "Jude 1:5", and that reads back the same.
QString referenceText(const Place &place)
{
    // In a book of one chapter a lone number is a verse: name the book alone.
    if (place.verse == 0 && place.chapter == 1 && isSingleChapterBook(place.book))
        return place.book;
    QString text = place.book + u' ' + QString::number(place.chapter);
    if (place.verse > 0) {
        text += u':' + QString::number(place.verse);
        // A lastVerse of 0, or one not beyond the first verse, writes no dash.
        if (place.lastVerse > place.verse)
            text += u'-' + QString::number(place.lastVerse);
    }
    return text;
}

} // namespace text
