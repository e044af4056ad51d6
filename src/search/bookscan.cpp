#include "bookscan.h"

#include <QStringDecoder>

#include <algorithm>
#include <cstring>
#include <limits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace search {

namespace {

constexpr char16_t typographicApostrophe = u'\u2019';

bool isAsciiLower(char c)
{
    return c >= 'a' && c <= 'z';
}

// The names hits carry: index 0 is the starting name, index i + 1 the name title line i gives.
QStringList bookNames(const PreparedBook &book, const QString &startName, Scope scope)
{
    QStringList names;
    names.reserve(book.titles.size() + 1);
    QString start = startName;
    if (scope == Scope::WholeText && !start.isEmpty())
        start[0] = start.at(0).toUpper();
    names.append(start);
    for (const QString &title : book.titles) {
        QString name = title;
        if (scope == Scope::OpenBook) {
            if (name.startsWith(u"song"))
                name = QStringLiteral("song");
        } else {
            name[0] = name.at(0).toUpper(); // a title line is never blank
        }
        names.append(name);
    }
    return names;
}

// Writes the folded UTF-8 of `text` at `out` (room for three bytes a UTF-16 unit) and returns
// the end of what it wrote.
char *writeFolded(char *out, QStringView text)
{
    const char16_t *c = text.utf16();
    const char16_t *const end = c + text.size();
    while (c < end) {
        char16_t unit = *c;
        if (unit < 0x80) {
            *out++ = char(unit >= u'A' && unit <= u'Z' ? unit + 32 : unit);
            ++c;
            continue;
        }
        if (QChar::isHighSurrogate(unit) && c + 1 < end && QChar::isLowSurrogate(c[1])) {
            // Letters outside the basic plane: fold through QString, length may change.
            const QByteArray piece = QString(reinterpret_cast<const QChar *>(c), 2).toLower().toUtf8();
            if (piece.size() <= 6) { // two units' room
                std::memcpy(out, piece.constData(), std::size_t(piece.size()));
                out += piece.size();
            }
            c += 2;
            continue;
        }
        unit = foldChar(QChar(unit)).unicode();
        if (unit < 0x80) {
            *out++ = char(unit);
        } else if (unit < 0x800) {
            *out++ = char(0xc0 | (unit >> 6));
            *out++ = char(0x80 | (unit & 0x3f));
        } else {
            *out++ = char(0xe0 | (unit >> 12));
            *out++ = char(0x80 | ((unit >> 6) & 0x3f));
            *out++ = char(0x80 | (unit & 0x3f));
        }
        ++c;
    }
    return out;
}

void appendFolded(QByteArray &out, QStringView text)
{
    const qsizetype start = out.size();
    out.resize(start + 3 * text.size());
    char *const begin = out.data();
    out.resize(writeFolded(begin + start, text) - begin);
}

// Writes `value` (not negative) backwards ending at `end`; returns where it starts.
QChar *writeNumber(QChar *end, int value)
{
    do {
        *--end = QChar(char16_t(u'0' + value % 10));
        value /= 10;
    } while (value > 0);
    return end;
}

int digitCount(int value)
{
    int count = 1;
    while (value >= 10) {
        value /= 10;
        ++count;
    }
    return count;
}

// "name chapter verse" in one allocation: a pass over the whole text may make tens of
// thousands of them.
QString reference(const QString &name, int chapter, int verse)
{
    const int chapterDigits = digitCount(chapter);
    const int verseDigits = digitCount(verse);
    QString text(name.size() + 2 + chapterDigits + verseDigits, Qt::Uninitialized);
    QChar *out = text.data();
    std::memcpy(static_cast<void *>(out), name.constData(), std::size_t(name.size()) * sizeof(QChar));
    out += name.size();
    *out++ = QLatin1Char(' ');
    writeNumber(out + chapterDigits, chapter);
    out += chapterDigits;
    *out++ = QLatin1Char(' ');
    writeNumber(out + verseDigits, verse);
    return text;
}

// UTF-8 to text keeping a byte-order mark that starts it: inside a file it is a character.
QString fromUtf8(const char *bytes, qsizetype length)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    return decoder.decode(QByteArrayView(bytes, length));
}

bool isBlank(QStringView line)
{
    for (const QChar c : line) {
        if (!c.isSpace())
            return false;
    }
    return true;
}

} // namespace

QChar foldChar(QChar c)
{
    if (c.unicode() < 0x80)
        return (c >= u'A' && c <= u'Z') ? QChar(c.unicode() + 32) : c;
    if (c.unicode() == typographicApostrophe)
        return QLatin1Char('\'');
    return c.toLower();
}

bool isWordCharacter(char32_t c)
{
    if (c < 0x80)
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
    return QChar::isLetter(c) || QChar::isDigit(c) || QChar::isMark(c);
}

bool startsWord(QStringView text, qsizetype pos)
{
    if (pos <= 0)
        return true;
    char32_t before = text.at(pos - 1).unicode();
    if (QChar::isLowSurrogate(before) && pos >= 2 && text.at(pos - 2).isHighSurrogate())
        before = QChar::surrogateToUcs4(text.at(pos - 2), text.at(pos - 1));
    return !isWordCharacter(before);
}

bool startsWord(const char *utf8, qsizetype pos)
{
    if (pos <= 0)
        return true;
    const auto *text = reinterpret_cast<const unsigned char *>(utf8);
    if (text[pos - 1] < 0x80)
        return !isWordCharacter(text[pos - 1]);
    // Back to the lead byte of the character before `pos` (at most four bytes long).
    qsizetype lead = pos - 1;
    while (lead > 0 && pos - lead < 4 && (text[lead] & 0xc0) == 0x80)
        --lead;
    const qsizetype length = pos - lead;
    char32_t before = text[lead] & (0x7f >> length);
    for (qsizetype i = lead + 1; i < pos; ++i)
        before = (before << 6) | (text[i] & 0x3f);
    return !isWordCharacter(before);
}

QString fold(QStringView text)
{
    QString folded(text.size(), Qt::Uninitialized);
    QChar *out = folded.data();
    for (const QChar c : text)
        *out++ = foldChar(c);
    return folded;
}

QByteArray foldUtf8(QStringView text)
{
    QByteArray folded;
    folded.reserve(text.size());
    appendFolded(folded, text);
    return folded;
}

Finder::Finder(QByteArray needle)
    : m_needle(std::move(needle))
{
}

namespace {

bool sameBytes(const char *a, const char *b, qsizetype n)
{
    for (qsizetype i = 0; i < n; ++i) {
        if (a[i] != b[i])
            return false;
    }
    return true;
}

} // namespace

qsizetype Finder::find(const char *haystack, qsizetype end, qsizetype from) const
{
    const qsizetype n = m_needle.size();
    if (n == 0)
        return from <= end ? from : -1;
    const char *needle = m_needle.constData();
    // Candidates must match the needle's first, second and last bytes: the first is mostly a
    // blank, so the second and the last do most of the sorting.
    const qsizetype near = n >= 3 ? 1 : 0;
    const qsizetype far = n - 1;
    qsizetype pos = from;
#if defined(__SSE2__)
    const __m128i firsts = _mm_set1_epi8(needle[0]);
    const __m128i nears = _mm_set1_epi8(needle[near]);
    const __m128i fars = _mm_set1_epi8(needle[far]);
    for (; pos + far + 16 <= end; pos += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(haystack + pos));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(haystack + pos + near));
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i *>(haystack + pos + far));
        unsigned mask = unsigned(_mm_movemask_epi8(
            _mm_and_si128(_mm_cmpeq_epi8(a, firsts), _mm_and_si128(_mm_cmpeq_epi8(b, nears), _mm_cmpeq_epi8(c, fars)))));
        while (mask) {
            const int bit = __builtin_ctz(mask);
            if (sameBytes(haystack + pos + bit, needle, n))
                return pos + bit;
            mask &= mask - 1;
        }
    }
#endif
    for (; pos + n <= end; ++pos) {
        if (haystack[pos] == needle[0] && haystack[pos + far] == needle[far] && sameBytes(haystack + pos, needle, n))
            return pos;
    }
    return -1;
}

namespace {

// The four bytes at `bytes` as one key.
quint32 fourBytes(const char *bytes)
{
    quint32 key = 0;
    for (int i = 0; i < 4; ++i)
        key = (key << 8) | static_cast<unsigned char>(bytes[i]);
    return key;
}

} // namespace

void indexWordStarts(const PreparedBook &book)
{
    book.wordStarts.clear();
    const char *bytes = book.text.constData();
    const qsizetype size = book.text.size();
    if (size >= qsizetype(std::numeric_limits<quint32>::max()))
        return; // no book is that large; such a text is searched the plain way
    for (qsizetype pos = 0; pos + 4 <= size; ++pos) {
        const auto byte = static_cast<unsigned char>(bytes[pos]);
        if (byte == ' ' || byte == '\n' || (byte & 0xc0) == 0x80 || !startsWord(bytes, pos))
            continue;
        if (std::memchr(bytes + pos, '\n', 4))
            continue; // shorter than any term looked up
        book.wordStarts.push_back({fourBytes(bytes + pos), quint32(pos)});
    }
    std::sort(book.wordStarts.begin(), book.wordStarts.end());
    book.wordStarts.shrink_to_fit();
}

namespace {

// Sorts folded lines into a prepared book as they come.
class BookBuilder
{
public:
    explicit BookBuilder(qsizetype room)
    {
        m_book.text.resize(room + 1);
        m_base = m_book.text.data();
        m_out = m_base;
    }
    // Folds over the bytes it reads: the folded text is never longer than what has been read,
    // except for the rare letter whose lower case takes more bytes (see moveOut()).
    explicit BookBuilder(QByteArray &&text)
        : m_inPlace(true)
    {
        m_book.text = std::move(text);
        m_base = m_book.text.data();
        m_out = m_base;
    }

    // Where the next line's folded bytes go.
    char *out() const { return m_out; }
    bool inPlace() const { return m_inPlace; }

    // Leaves the input's buffer for one of its own, keeping what was written up to `out` and
    // the `input` still to read; returns where `out` is now and points `input` at its copy.
    char *moveOut(char *out, const unsigned char *&input, qsizetype remaining)
    {
        QByteArray text(2 * remaining + (out - m_base) + 32, Qt::Uninitialized);
        std::memcpy(text.data(), m_base, std::size_t(out - m_base));
        m_rest = QByteArray(reinterpret_cast<const char *>(input), remaining);
        input = reinterpret_cast<const unsigned char *>(m_rest.constData());
        const qsizetype written = out - m_base;
        const qsizetype lineStart = m_out - m_base;
        m_book.text = std::move(text);
        m_base = m_book.text.data();
        m_out = m_base + lineStart;
        m_inPlace = false;
        return m_base + written;
    }

    // The line folded at out() up to `end`; `verseLike` when its first character is a digit
    // and its second not "-".
    void add(char *end, bool verseLike)
    {
        char *const folded = m_out;
        const qsizetype start = folded - m_base;
        const qsizetype length = end - folded;
        if (verseLike) {
            ++m_verse;
            const void *blank = std::memchr(folded, ' ', std::size_t(length));
            const qsizetype from = blank ? static_cast<const char *>(blank) - folded : -1;
            m_book.verses.push_back({start, start + length, from, m_chapter, m_verse, m_title});
        } else if (length >= 4 && std::memcmp(folded, "chap", 4) == 0) {
            ++m_chapter;
            m_verse = 0;
        } else {
            m_book.titles.append(fromUtf8(folded, length));
            m_title = int(m_book.titles.size()) - 1;
            m_chapter = 0;
            m_verse = 0;
        }
        *end = '\n';
        m_out = end + 1;
    }

    PreparedBook finish()
    {
        m_book.text.resize(m_out - m_base);
        return std::move(m_book);
    }

private:
    PreparedBook m_book;
    QByteArray m_rest; // the input still to read, once moved out
    bool m_inPlace = false;
    char *m_base = nullptr;
    char *m_out = nullptr;
    int m_chapter = 0;
    int m_verse = 0;
    int m_title = -1;
};

bool isVerseLike(QStringView line)
{
    return line.at(0).isDigit() && !(line.size() > 1 && line.at(1) == u'-');
}

// Length of the UTF-8 sequence a lead byte starts (the text is valid UTF-8).
int sequenceLength(unsigned char lead)
{
    return lead < 0xe0 ? 2 : lead < 0xf0 ? 3 : 4;
}

char *writeUtf8(char *out, char16_t unit)
{
    if (unit < 0x80) {
        *out++ = char(unit);
    } else if (unit < 0x800) {
        *out++ = char(0xc0 | (unit >> 6));
        *out++ = char(0x80 | (unit & 0x3f));
    } else {
        *out++ = char(0xe0 | (unit >> 12));
        *out++ = char(0x80 | ((unit >> 6) & 0x3f));
        *out++ = char(0x80 | (unit & 0x3f));
    }
    return out;
}

// Folds valid UTF-8 bytes; beyond the basic plane characters are copied as they are.
char *writeFoldedUtf8(char *out, const unsigned char *in, const unsigned char *end)
{
    while (in < end) {
        const unsigned char byte = *in;
        if (byte < 0x80) {
            *out++ = char(byte >= 'A' && byte <= 'Z' ? byte + 32 : byte);
            ++in;
            continue;
        }
        const int length = sequenceLength(byte);
        if (length == 4) {
            std::memcpy(out, in, 4);
            out += 4;
            in += 4;
            continue;
        }
        const char16_t unit = length == 2 ? char16_t(((byte & 0x1f) << 6) | (in[1] & 0x3f))
                                          : char16_t(((byte & 0x0f) << 12) | ((in[1] & 0x3f) << 6) | (in[2] & 0x3f));
        out = writeUtf8(out, foldChar(QChar(unit)).unicode());
        in += length;
    }
    return out;
}

} // namespace

PreparedBook prepareBook(QStringView text)
{
    // Three bytes at most a unit, and a line end.
    BookBuilder builder(3 * text.size());
    qsizetype lineStart = 0;
    const qsizetype size = text.size();
    const char16_t *units = text.utf16();
    while (lineStart < size) {
        qsizetype lineEnd = lineStart;
        while (lineEnd < size && units[lineEnd] != u'\n' && units[lineEnd] != u'\r')
            ++lineEnd;
        const QStringView line = text.sliced(lineStart, lineEnd - lineStart);
        // Past the line end: CR LF counts once.
        lineStart = lineEnd + ((lineEnd + 1 < size && units[lineEnd] == u'\r' && units[lineEnd + 1] == u'\n') ? 2 : 1);
        if (!isBlank(line))
            builder.add(writeFolded(builder.out(), line), isVerseLike(line));
    }
    return builder.finish();
}

PreparedBook prepareUtf8Book(QByteArray bytes)
{
    const qsizetype size = bytes.size();
    bytes.detach();
    BookBuilder builder(std::move(bytes));
    const auto *p = reinterpret_cast<const unsigned char *>(builder.out());
    const auto *end = p + size;
#if defined(__SSE2__)
    const __m128i lineFeeds = _mm_set1_epi8('\n');
    const __m128i returns = _mm_set1_epi8('\r');
    const __m128i beforeA = _mm_set1_epi8('A' - 1);
    const __m128i afterZ = _mm_set1_epi8('Z' + 1);
    const __m128i caseBit = _mm_set1_epi8(0x20);
#endif
    while (p < end) {
        char *out = builder.out();
        while (p < end) {
#if defined(__SSE2__)
            // Sixteen ASCII bytes with no line end among them are folded at once. The store
            // lands at or before the bytes just loaded.
            if (end - p >= 16) {
                const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
                const int stops = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(block, lineFeeds), _mm_cmpeq_epi8(block, returns)));
                const int mask = stops | _mm_movemask_epi8(block);
                if (mask == 0) {
                    const __m128i upper = _mm_and_si128(_mm_cmpgt_epi8(block, beforeA), _mm_cmplt_epi8(block, afterZ));
                    _mm_storeu_si128(reinterpret_cast<__m128i *>(out), _mm_or_si128(block, _mm_and_si128(upper, caseBit)));
                    p += 16;
                    out += 16;
                    continue;
                }
                // Plain ASCII up to the line end or the next wider character.
                for (const unsigned char *stop = p + __builtin_ctz(unsigned(mask)); p < stop; ++p)
                    *out++ = char(*p >= 'A' && *p <= 'Z' ? *p + 32 : *p);
            }
#endif
            const unsigned char byte = *p;
            if (byte == '\n' || byte == '\r')
                break;
            if (byte < 0x80) {
                *out++ = char(byte >= 'A' && byte <= 'Z' ? byte + 32 : byte);
                ++p;
                continue;
            }
            const int length = sequenceLength(byte);
            char folded[8];
            const qsizetype foldedLength = writeFoldedUtf8(folded, p, p + length) - folded;
            if (builder.inPlace() && out + foldedLength > reinterpret_cast<const char *>(p) + length) {
                const qsizetype remaining = end - p;
                out = builder.moveOut(out, p, remaining);
                end = p + remaining;
                continue;
            }
            std::memcpy(out, folded, std::size_t(foldedLength));
            out += foldedLength;
            p += length;
        }
        // Past the line end: CR LF counts once.
        if (p < end)
            p += (*p == '\r' && p + 1 < end && p[1] == '\n') ? 2 : 1;
        // The checks read the folded line: folding keeps blanks, digits and "-".
        char *const line = builder.out();
        const qsizetype length = out - line;
        if (length == 0)
            continue;
        qsizetype nonBlank = 0;
        while (nonBlank < length && (line[nonBlank] == ' ' || line[nonBlank] == '\t' || line[nonBlank] == '\v' || line[nonBlank] == '\f'))
            ++nonBlank;
        if (nonBlank == length)
            continue;
        // Blanks beyond ASCII: the text decides.
        if (static_cast<unsigned char>(line[nonBlank]) >= 0x80 && isBlank(fromUtf8(line, length)))
            continue;
        const bool verseLike = static_cast<unsigned char>(line[0]) < 0x80
                                   ? line[0] >= '0' && line[0] <= '9' && !(length > 1 && line[1] == '-')
                                   : isVerseLike(fromUtf8(line, std::min<qsizetype>(length, 8)));
        builder.add(out, verseLike);
    }
    return builder.finish();
}

PreparedBook prepareBook(const QStringList &lines)
{
    return prepareBook(QStringView(lines.join(QLatin1Char('\n'))));
}

ScanResult scanBook(const PreparedBook &book, const QString &bookName, Scope scope, const Terms &terms)
{
    ScanResult result;
    result.count = scanBook(book, bookName, scope, terms, result.hits);
    return result;
}

int scanBook(const PreparedBook &book, const QString &bookName, Scope scope, const Terms &terms, QStringList &hits)
{
    struct
    {
        QStringList &hits;
        int count = 0;
    } result{hits};
    if (terms.first.isEmpty() && terms.second.isEmpty())
        return 0;
    const bool wholeText = scope == Scope::WholeText;
    const QStringList names = bookNames(book, bookName, scope);
    const Finder second(foldUtf8(terms.second));
    const QByteArray firstBytes = foldUtf8(terms.first);
    const char *text = book.text.constData();

    // Whether the line holds the second term where a word begins (an empty term: a blank).
    auto holdsSecond = [&](const PreparedBook::Verse &verse) {
        if (terms.second.isEmpty())
            return std::memchr(text + verse.start, ' ', std::size_t(verse.end - verse.start)) != nullptr;
        for (qsizetype pos = second.find(text, verse.end, verse.start + 1); pos >= 0;
             pos = second.find(text, verse.end, pos + 1)) {
            if (startsWord(text, pos))
                return true;
        }
        return false;
    };

    // A verse line that passed the first term: the second decides, then it is counted and,
    // with a name to list it under, listed.
    auto take = [&](const PreparedBook::Verse &verse) {
        const QString &name = names.at(verse.title + 1);
        if (wholeText && name.isEmpty())
            return;
        if (!holdsSecond(verse))
            return;
        ++result.count;
        if (!name.isEmpty())
            result.hits.append(reference(name, verse.chapter, verse.verse));
    };

    if (terms.first.isEmpty()) {
        for (const auto &verse : book.verses)
            take(verse);
        return result.count;
    }

    const QString foldedFirst = fold(terms.first);
    if (foldedFirst.contains(u'\n') || foldedFirst.contains(u'\r'))
        return result.count; // no line holds a line end
    // The word-end rule only means something for a term that ends in a letter.
    const bool wordEnd = wholeText && foldedFirst.back().isLetter();
    const Finder first(firstBytes);
    const auto &verses = book.verses;
    const qsizetype end = book.text.size();
    std::size_t index = 0;

    // A term looked up in the table of word starts: the places it may begin, in text order.
    if (!book.wordStarts.empty() && firstBytes.size() >= 4 && firstBytes.at(0) != ' ') {
        const quint32 key = fourBytes(firstBytes.constData());
        const auto from = std::lower_bound(book.wordStarts.begin(), book.wordStarts.end(), PreparedBook::WordStart{key, 0});
        for (auto start = from; start != book.wordStarts.end() && start->key == key; ++start) {
            const qsizetype pos = start->pos;
            while (index < verses.size() && verses[index].end <= pos)
                ++index;
            if (index == verses.size())
                break;
            const auto &verse = verses[index];
            const qsizetype after = pos + first.size();
            if (pos < verse.start + verse.from + 1 || verse.from < 0 || after > verse.end
                || std::memcmp(text + pos, firstBytes.constData(), std::size_t(first.size())) != 0
                || (wordEnd && after < verse.end && isAsciiLower(text[after])))
                continue;
            take(verse);
            ++index; // one hit a line: the rest of it is before the next verse's text
        }
        return result.count;
    }

    qsizetype pos = 0;
    while (index < verses.size()) {
        pos = first.find(text, end, pos);
        if (pos < 0)
            break;
        while (index < verses.size() && verses[index].end <= pos)
            ++index;
        if (index == verses.size())
            break;
        const auto &verse = verses[index];
        // The verse text begins after the blank that ends the verse number.
        const qsizetype textFrom = verse.from < 0 ? verse.end : verse.start + verse.from + 1;
        if (pos < textFrom) { // in the verse number, or in a line that is not a verse
            pos = textFrom;
            continue;
        }
        const qsizetype after = pos + first.size();
        if (!startsWord(text, pos) || (wordEnd && after < verse.end && isAsciiLower(text[after]))) {
            ++pos; // inside a word, or a longer word: try the next occurrence
            continue;
        }
        take(verse);
        pos = verse.end;
        ++index;
    }
    return result.count;
}

ScanResult scanBook(const QStringList &lines, const QString &bookName, Scope scope, const Terms &terms)
{
    return scanBook(prepareBook(lines), bookName, scope, terms);
}

} // namespace search
