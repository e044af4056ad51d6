/*
 * Checks word search over Bible books at several levels: scanBook on one book's lines, Finder on
 * raw bytes, WholeTextPass over a folder of books, parseReference on hit strings and hiliteall on
 * a document. The slots ending in _data fill tables of rows, and Qt Test runs the slot of the same
 * name once per row. The pass tests follow one path: a folder and a BookLibrary, then start(),
 * tick() until it returns false, then hits() and count(). A hit is a "book chapter verse" string,
 * the form that parseReference takes apart again. The tests keep their state in local variables,
 * so none depends on another having run.
 */
#include "fakeservices.h"
#include "fixture.h"
#include "platform/textfile.h"
#include "search/bookscan.h"
#include "search/hiliteall.h"
#include "search/reference.h"
#include "search/textpass.h"
#include "text/booktable.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

using namespace search;

// Makes Scope usable as a column type of the test table. The macro must stand at global level,
// hence the qualified name.
Q_DECLARE_METATYPE(search::Scope)

namespace {

// U+2019 is a single UTF-16 unit, so it takes one position in a document just as the straight
// apostrophe does.
const QString apostrophe = QString(QChar(0x2019));

// Where the document's text is coloured `colour`, as "start+length" runs.
QStringList colouredRuns(QTextDocument &document, const QColor &colour)
{
    // A fragment is a stretch of text in one format, so two coloured matches that touch would come
    // out as one run. Positions count from the start of the document, and each block end takes
    // one: in "1 x\n2 the end x" the second x is at 14.
    QStringList runs;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            // Text without a foreground brush reports black here, so this helper can't tell black
            // highlighting from plain text; the callers use blue.
            if (fragment.charFormat().foreground().color() == colour)
                runs.append(QStringLiteral("%1+%2").arg(fragment.position()).arg(fragment.length()));
        }
    }
    return runs;
}

} // namespace

class TestSearch : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void bookScan_data();
    void bookScan();
    void finderAgreesWithIndexOf();
    void lineEnds();
    void passSearchesEveryBookInTurn();
    void passSkipsMissingBooksAndSeesChangedFiles();
    void passesSharingALookSeeAChangeAnIntervalLater();
    void passBudgetTakesSeveralBooksATick();
    void passFindsWordsAfterQuotationMarks();
    void passDuringBackgroundPreparation();
    void references_data();
    void references();
    void hiliteall_data();
    void hiliteall();
    void hiliteallIsOneEditStep();
};

void TestSearch::bookScan_data()
{
    // Each row must stream its values in this order and with exactly these types. A bare string
    // literal is stored as a QString, which is why "" can fill the term columns.
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("name");
    QTest::addColumn<Scope>("scope");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QStringList>("hits");
    QTest::addColumn<int>("count");

    // The verse texts are chosen for "god": a whole word in 1 1, both "godly" and "God" in 2 2,
    // and only "godly" in 2 3. Rows built on this list depend on those differences.
    const QStringList plain{"Chapter 1", "1 In the beginning God created", "2 And the LORD said, Let there be light",
                            "Chapter 2", "1 Jesus wept.", "2 godly men and God fearing", "3 the godly only"};
    const auto book = Scope::OpenBook;
    const auto whole = Scope::WholeText;

    QTest::newRow("first word of a verse") << plain << "John" << whole << "jesus" << "" << QStringList{"John 2 1"} << 1;
    QTest::newRow("first word, open book") << plain << "John" << book << "In" << "" << QStringList{"John 1 1"} << 1;
    QTest::newRow("case ignored") << plain << "Genesis" << whole << "lord" << "" << QStringList{"Genesis 1 2"} << 1;
    QTest::newRow("upper-case term") << plain << "Genesis" << whole << "LORD" << "" << QStringList{"Genesis 1 2"} << 1;
    // In 2 2 the first occurrence, in "godly", runs on into a letter and fails, but the later
    // "God" ends as a word, so the verse counts. Verse 2 3 has only "godly" and drops out.
    QTest::newRow("later occurrence ends the word") << plain << "Psalms" << whole << "god" << ""
                                                   << QStringList{"Psalms 1 1", "Psalms 2 2"} << 2;
    // In this scope the term may run on into a longer word, so "godly" in 2 3 adds a third hit. It
    // must still begin a word, as the "word starts, open book" row shows with "appeace".
    QTest::newRow("open book finds inside words") << plain << "Psalms" << book << "god" << ""
                                                 << QStringList{"Psalms 1 1", "Psalms 2 2", "Psalms 2 3"} << 3;
    // The blank in the term already ends the word. The letter after it, the "s" of "so", must not
    // rule the match out.
    QTest::newRow("term ending in a blank") << QStringList{"Chapter 1", "1 For god so loved"} << "John" << whole
                                            << "god " << "" << QStringList{"John 1 1"} << 1;
    QTest::newRow("phrase") << plain << "Genesis" << whole << "the beginning" << "" << QStringList{"Genesis 1 1"} << 1;
    QTest::newRow("second term must be there too") << plain << "Genesis" << whole << "the" << "light"
                                                  << QStringList{"Genesis 1 2"} << 1;
    // The order of the terms in the line is free: "In" stands before "God" in 1 1. Verse 2 2 has
    // the word "God" too, but its only "in" is inside "fearing" and begins no word.
    QTest::newRow("second term anywhere in the line") << plain << "Genesis" << whole << "god" << "in"
                                                     << QStringList{"Genesis 1 1"} << 1;
    QTest::newRow("empty first term: the second decides") << plain << "Psalms" << whole << "" << "godly"
                                                          << QStringList{"Psalms 2 2", "Psalms 2 3"} << 2;
    // Without this rule an empty term, which is contained in every line, would list the whole
    // book.
    QTest::newRow("both empty") << plain << "Psalms" << whole << "" << "" << QStringList{} << 0;
    QTest::newRow("one hit a line") << QStringList{"Chapter 1", "1 the the the"} << "Job" << whole << "the" << ""
                                    << QStringList{"Job 1 1"} << 1;

    // Only a letter after the term stops the word from ending, so "Godz" is the one verse missing
    // from the hits. A digit ends a word, yet a digit before a term prevents a start, as "2peace"
    // shows in the next table.
    const QStringList endings{"Chapter 1", "1 God's word", "2 God2 x", "3 the God.", "4 a Godz", "5 (God x", "6 end God"};
    QTest::newRow("word ends: apostrophe, digit, stop, line end")
        << endings << "Acts" << whole << "god" << "" << QStringList{"Acts 1 1", "Acts 1 2", "Acts 1 3", "Acts 1 5", "Acts 1 6"} << 5;

    // A word begins after a blank or any character that is neither a letter nor a digit.
    const QStringList starts{"Chapter 1",     "1 \u201cPeace, be still.\u201d", "2 war\u2014peace", "3 (peace)",
                             "4 the peaceable", "5 appeace",                      "6 2peace",         "7 \u00e9peace",
                             "8 [\u2018Peace"};
    // "the peaceable" starts correctly but does not end, so verse 4 is missing here and comes back
    // in the open-book row below. Verses 5 to 7 fail in both scopes because a letter or digit,
    // including the accented one, stands right before the term.
    QTest::newRow("word starts after quotes, dashes, brackets")
        << starts << "Mark" << whole << "peace" << "" << QStringList{"Mark 1 1", "Mark 1 2", "Mark 1 3", "Mark 1 8"} << 4;
    QTest::newRow("word starts, open book") << starts << "Mark" << book << "peace" << ""
                                            << QStringList{"Mark 1 1", "Mark 1 2", "Mark 1 3", "Mark 1 4", "Mark 1 8"} << 5;
    QTest::newRow("a later occurrence may begin the word")
        << QStringList{"Chapter 1", "1 appeace and peace"} << "Mark" << whole << "peace" << "" << QStringList{"Mark 1 1"} << 1;
    // "woman" contains the second term but does not begin with it, so verse 2 is no hit although
    // "the" is there.
    QTest::newRow("second term begins a word too")
        << QStringList{"Chapter 1", "1 the \u201cman\u201d", "2 the woman", "3 the (man"} << "Ezekiel" << whole << "the"
        << "man" << QStringList{"Ezekiel 1 1", "Ezekiel 1 3"} << 2;
    QTest::newRow("a phrase after a quotation mark")
        << QStringList{"Chapter 1", "1 He said to me, \u201cSon of man, stand.\u201d", "2 the son of mankind"} << "Ezekiel"
        << whole << "son of man" << "" << QStringList{"Ezekiel 1 1"} << 1;

    const QStringList typographic{"Chapter 1", "1 the king" + apostrophe + "s house", "2 the king's horse"};
    QTest::newRow("straight apostrophe finds typographic") << typographic << "Esther" << whole << "king's" << ""
                                                           << QStringList{"Esther 1 1", "Esther 1 2"} << 2;
    // Apostrophes are treated alike in both directions and in both terms. Verse 1 fails on
    // "horse", not on its apostrophe.
    QTest::newRow("typographic finds straight, second term") << typographic << "Esther" << whole << "the"
                                                             << "king" + apostrophe + "s horse"
                                                             << QStringList{"Esther 1 2"} << 1;

    // Blank lines must not take a verse number. If the empty line and the line of blanks were
    // counted, "b love" would be verse 4 instead of 2.
    const QStringList blanks{"Chapter 1", "1 a love", "", "   ", "2 b love"};
    QTest::newRow("blank lines change nothing") << blanks << "Ruth" << whole << "love" << ""
                                                << QStringList{"Ruth 1 1", "Ruth 1 2"} << 2;
    QTest::newRow("blank lines, open book") << blanks << "Ruth" << book << "love" << ""
                                            << QStringList{"Ruth 1 1", "Ruth 1 2"} << 2;

    const QStringList titled{"Song of Solomon", "Chapter 1", "1 my beloved", "Chapter 2", "1 beloved again"};
    // A title line replaces the name passed in, so "Job" appears in no hit. The title is kept in
    // lower case apart from its first letter, which gives "Song of solomon"; the open-book scope
    // lists the same book as "song".
    QTest::newRow("title names the book, first letter raised") << titled << "Job" << whole << "beloved" << ""
                                                               << QStringList{"Song of solomon 1 1", "Song of solomon 2 1"} << 2;
    QTest::newRow("song title, open book") << titled << "Job" << book << "beloved" << ""
                                           << QStringList{"song 1 1", "song 2 1"} << 2;
    // The verse is the line's place in its chapter: the lines numbered 5 and 9 become verses 1 and
    // 2.
    QTest::newRow("verse numbers counted, not read") << QStringList{"Chapter 1", "5 one", "9 one"} << "Jude" << whole
                                                     << "one" << "" << QStringList{"Jude 1 1", "Jude 1 2"} << 2;
    // A title that begins with a number reads as a verse, and before any chapter line that makes
    // it verse 1 of chapter 0. "Chapter 1" then starts the verse count again, so the next line is
    // 1 1 and not 1 2.
    QTest::newRow("verse-like title before the first chapter")
        << QStringList{"1 Samuel", "Chapter 1", "1 Samuel was there"} << "1 Samuel" << whole << "samuel" << ""
        << QStringList{"1 Samuel 0 1", "1 Samuel 1 1"} << 2;
    // The count and the list can differ: without a name there is nothing to list, but the three
    // matches are still counted. This is why the table has a column for each.
    QTest::newRow("no name, open book: counted, not listed") << plain << "" << book << "god" << "" << QStringList{} << 3;
    QTest::newRow("no name, whole text: nothing") << plain << "" << whole << "god" << "" << QStringList{} << 0;
    QTest::newRow("pattern characters are plain") << QStringList{"Chapter 1", "1 a .* b"} << "Job" << whole << ".*"
                                                  << "" << QStringList{"Job 1 1"} << 1;
    QTest::newRow("line end in a term") << plain << "Job" << whole << "the\nlord" << "" << QStringList{} << 0;
    // Each term is longer than the entire book, so a search must cope with a needle that cannot
    // fit.
    QTest::newRow("huge term") << plain << "Job" << whole << QString(30000, u'a') << QString(30000, u'b')
                               << QStringList{} << 0;
    // U+023A takes two bytes in UTF-8 and its lower case U+2C65 takes three, so four of them grow
    // from 8 bytes to 12. Offsets measured before lowering would no longer fit the lowered text,
    // and verse 2 would be missed or misnumbered.
    QTest::newRow("lower case longer than upper") << QStringList{"Chapter 1", "1 \u023a\u023a\u023a\u023a x", "2 \u023a y"}
                                                  << "Job" << whole << "\u2c65" << "y" << QStringList{"Job 1 2"} << 1;
    const QString mark(QChar(0xfeff)); // a byte-order mark inside a file is a character: a title
    // A title in the middle of a text begins a new book: the chapter falls back to 0, so the verse
    // is listed as 0 1 under the mark's name and not as 1 1.
    QTest::newRow("byte-order mark inside a file") << QStringList{"Chapter 1", mark, "1 a love"} << "Job" << whole
                                                   << "love" << "" << QStringList{mark + " 0 1"} << 1;
    QTest::newRow("letters beyond ascii") << QStringList{"Chapter 1", "1 Æsop and æsop"} << "Job" << whole << "æsop"
                                          << "" << QStringList{"Job 1 1"} << 1;
}

// Each row goes through three routes: the lines themselves, their UTF-8 bytes, and a prepared book
// with its table of word starts. Only the first is compared with the table's expectations; the
// others must equal the first, so a new row covers all three.
void TestSearch::bookScan()
{
    QFETCH(QStringList, lines);
    QFETCH(QString, name);
    QFETCH(Scope, scope);
    QFETCH(QString, first);
    QFETCH(QString, second);
    const ScanResult result = scanBook(lines, name, scope, {first, second});
    QTEST(result.hits, "hits");
    QTEST(result.count, "count");
    // Book files are prepared from their UTF-8 bytes without decoding: the same hits.
    const QByteArray bytes = lines.join("\r\n").toUtf8();
    const ScanResult fromBytes = scanBook(prepareUtf8Book(bytes), name, scope, {first, second});
    QCOMPARE(fromBytes.hits, result.hits);
    QCOMPARE(fromBytes.count, result.count);
    // Looked up in the table of word starts, as the builder does: the same hits.
    const PreparedBook indexed = prepareBook(lines);
    // Has to come before the scan, which is meant to use the table. The book is const at this
    // point, so filling the table must not alter what the book contains.
    indexWordStarts(indexed);
    const ScanResult looked = scanBook(indexed, name, scope, {first, second});
    QCOMPARE(looked.hits, result.hits);
    QCOMPARE(looked.count, result.count);
}

// QByteArray::indexOf serves as the reference. The last check cuts off the final byte of the
// needle's place: for "the" at 3 only "ab th" may be read, so the answer is -1 even though the
// match would be complete one byte further on.
void TestSearch::finderAgreesWithIndexOf()
{
    // Every needle length and place, across the block edges of the fast path.
    const QByteArray haystack = "ab the cat; the end of the lines of the thin theme at the end xyz the";
    for (qsizetype length = 1; length <= 20; ++length) {
        for (qsizetype at = 0; at + length <= haystack.size(); ++at) {
            const QByteArray needle = haystack.mid(at, length);
            const Finder finder(needle);
            // Starting at `at` must find that very place, and at + 1 must find a later copy or
            // nothing. For the last single byte, at 68 of 69, the start equals the size and the
            // result must be -1.
            for (qsizetype from : {qsizetype(0), at, at + 1}) {
                QCOMPARE(finder.find(haystack.constData(), haystack.size(), from), haystack.indexOf(needle, from));
            }
            // Not beyond the end given.
            QCOMPARE(finder.find(haystack.constData(), at + length - 1, 0), haystack.left(at + length - 1).indexOf(needle));
        }
    }
}

void TestSearch::lineEnds()
{
    // Mixes a lone carriage return, a lone line feed, the pair of both and an empty line. The
    // empty line must become neither a verse nor a title, and the line end at the close must not
    // open a fourth verse.
    const PreparedBook book = prepareBook(QStringView(u"Chapter 1\r1 a\n2 b\r\n\r\n3 c\r\n"));
    QCOMPARE(book.verses.size(), std::size_t(3));
    QCOMPARE(book.verses.back().verse, 3);
    QCOMPARE(book.verses.back().chapter, 1);
    QVERIFY(book.titles.isEmpty());
}

void TestSearch::passSearchesEveryBookInTurn()
{
    QTemporaryDir dir;
    fixture::makeDataFolder(dir.path());
    BookLibrary library;
    WholeTextPass pass(library);
    // With a zero budget a tick still searches one book and then returns, which lets the test
    // follow the pass book by book.
    pass.setTickBudget({});
    QVERIFY(!pass.tick()); // idle: nothing to do

    // "1:1" ends the third word of the first verse of every chapter 1: one hit a book.
    pass.start(dir.filePath("KJV"), text::Version::Kjv, {"1:1", ""});
    QCOMPARE(pass.nextBookName(), "Genesis");
    QVERIFY(pass.tick());
    QCOMPARE(pass.bookno(), 1);
    QCOMPARE(pass.booksDone(), 1);
    QCOMPARE(pass.nextBookName(), "Exodus");
    QCOMPARE(pass.hits(), QStringList{"Genesis 1 1"});
    // Starts at 1 for the Genesis tick above. The loop adds 64 ticks that return true; the one
    // that searches the last book returns false and is not counted, hence the + 1 below to reach
    // 66.
    int ticks = 1;
    while (pass.tick()) {
        QVERIFY(pass.bookno() >= 0 && pass.bookno() < WholeTextPass::bookCount);
        ++ticks;
    }
    QCOMPARE(ticks + 1, 66);
    QCOMPARE(pass.booksDone(), 66);
    // At the end bookno() returns to 0 while booksDone() stays at 66, so only the latter tells a
    // finished pass from one that has not begun.
    QCOMPARE(pass.bookno(), 0);
    QVERIFY(!pass.running());
    QCOMPARE(pass.count(), 66);
    QCOMPARE(pass.hits().last(), "Revelation 1 1");
    QCOMPARE(pass.hits().at(8), "1 Samuel 1 1");

    // Started again: from Genesis with no hits; stopping keeps what was found.
    pass.start(dir.filePath("NEW"), text::Version::New, {"new", "genesis"});
    pass.tick();
    pass.tick();
    pass.stop();
    QCOMPARE(pass.bookno(), 0);
    QVERIFY(!pass.tick());
    // Two ticks searched Genesis and Exodus. The expected number is three hits for each of the 50
    // chapters of Genesis; Exodus adds none because the second term is "genesis".
    QCOMPARE(pass.count(), 50 * 3);
    QCOMPARE(pass.hits().first(), "Genesis 1 1");
}

void TestSearch::passSkipsMissingBooksAndSeesChangedFiles()
{
    QTemporaryDir dir;
    fixture::makeDataFolder(dir.path());
    const QString folder = dir.filePath("KJV");
    QVERIFY(QFile::remove(QDir(folder).filePath("Exodus.txt")));
    BookLibrary library;
    WholeTextPass pass(library);
    pass.setTickBudget({});
    // The same pass and library serve every run, so later runs meet books that the library has
    // already read.
    auto run = [&](const QString &term) {
        pass.start(folder, text::Version::Kjv, {term, ""});
        while (pass.tick()) {
        }
        return pass.hits();
    };
    const QStringList hits = run("1:1");
    // A missing file is passed over without ending the search: 65 hits remain and Leviticus moves
    // up to index 1.
    QCOMPARE(hits.size(), 65);
    QCOMPARE(hits.at(1), "Leviticus 1 1");

    // Exodus was absent in the first run and Leviticus had other text. Both must be found in the
    // next run at once, as this pass shares no looks.
    fixture::writeFile(folder, "Exodus.txt", platform::textLine("Chapter 1") + platform::textLine("1 a burning bush"));
    fixture::writeFile(folder, "Leviticus.txt", platform::textLine("Chapter 1") + platform::textLine("1 the burning altar"));
    QCOMPARE(run("burning"), (QStringList{"Exodus 1 1", "Leviticus 1 1"}));

    // A file in the old code page: its typographic apostrophe is byte 0x92.
    fixture::writeFile(folder, "Numbers.txt", "Chapter 1\r\n1 the king\x92s gate\r\n2 caf\xe9 king\r\n");
    // Neither 0x92 nor 0xe9 is valid UTF-8 where it stands, so the file has to be read as
    // Windows-1252. After decoding, the usual rules apply: the apostrophe matches the straight
    // one, and the upper-case term finds the accented lower-case word.
    QCOMPARE(run("king's"), QStringList{"Numbers 1 1"});
    QCOMPARE(run("CAF\u00c9"), QStringList{"Numbers 1 2"});
}

// The builder's passes share their look at the book files: a file changed after the look is
// taken as it was until the settle interval has passed, then read again.
void TestSearch::passesSharingALookSeeAChangeAnIntervalLater()
{
    QTemporaryDir dir;
    fixture::makeDataFolder(dir.path());
    const QString folder = dir.filePath("KJV");
    BookLibrary library;
    WholeTextPass pass(library);
    FakeClock clock;
    clock.nowMs = 1'000'000;
    pass.shareLooks(&clock);
    pass.setTickBudget(std::chrono::seconds(10));
    auto run = [&](const QString &term) {
        pass.start(folder, text::Version::Kjv, {term, ""});
        while (pass.tick()) {
        }
        return pass.hits();
    };
    QCOMPARE(run("burning"), QStringList());
    fixture::writeFile(folder, "Exodus.txt", platform::textLine("Chapter 1") + platform::textLine("1 a burning bush"));
    // One millisecond short of the interval the old text still counts. This run must not renew the
    // look either, or the look would be only 1 ms old in the next run and the change would stay
    // hidden.
    clock.nowMs += platform::settleMs - 1;
    QCOMPARE(run("burning"), QStringList());
    // The age is now exactly settleMs, which is already enough for the files to be read again.
    clock.nowMs += 1;
    QCOMPARE(run("burning"), QStringList{"Exodus 1 1"});

    // A pass of its own looks afresh.
    fixture::writeFile(folder, "Leviticus.txt", platform::textLine("Chapter 1") + platform::textLine("1 the burning altar"));
    // Uses the same library but has no shared clock, so it sees Leviticus although no time has
    // passed on the fake clock since the last look. The waiting belongs to the pass, not to the
    // library.
    WholeTextPass plain(library);
    plain.setTickBudget(std::chrono::seconds(10));
    plain.start(folder, text::Version::Kjv, {"burning", ""});
    while (plain.tick()) {
    }
    QCOMPARE(plain.hits(), (QStringList{"Exodus 1 1", "Leviticus 1 1"}));
}

void TestSearch::passBudgetTakesSeveralBooksATick()
{
    QTemporaryDir dir;
    fixture::makeDataFolder(dir.path());
    BookLibrary library;
    WholeTextPass pass(library);
    pass.setTickBudget(std::chrono::seconds(10));
    pass.start(dir.filePath("KJV"), text::Version::Kjv, {"1:1", ""});
    // The first tick already returns false, because all 66 books fit into the budget. This holds
    // only while the small test folder is searched within ten seconds.
    QVERIFY(!pass.tick());
    QCOMPARE(pass.booksDone(), 66);
    QCOMPARE(pass.count(), 66);
}

// A search started while the books are still being prepared in the background waits for them
// and finds what a search over books read on the spot finds.
void TestSearch::passDuringBackgroundPreparation()
{
    const QString kjv = QDir(fixture::shippedDataFolder()).filePath("KJV");
    const auto passOver = [&](BookLibrary &library) {
        WholeTextPass pass(library);
        pass.setTickBudget(std::chrono::seconds(10));
        pass.start(kjv, text::Version::Kjv, {"faith", ""});
        while (pass.tick()) {
        }
        return pass.hits();
    };
    BookLibrary plain;
    const QStringList expected = passOver(plain);
    // Guards the comparison below: two searches that both found nothing would agree as well.
    QVERIFY(expected.size() > 200);
    BookLibrary prepared;
    prepared.prepareInBackground(kjv, text::Version::Kjv);
    QVERIFY(prepared.preparing());
    QCOMPARE(passOver(prepared), expected);
    // Finishing the search implies that the background work was waited for, so nothing may still
    // be in preparation.
    QVERIFY(!prepared.preparing());
    // Prepared for one version, searched in the other: the other's books are read as usual.
    BookLibrary other;
    other.prepareInBackground(kjv, text::Version::Kjv);
    WholeTextPass pass(other);
    pass.setTickBudget(std::chrono::seconds(10));
    pass.start(QDir(fixture::shippedDataFolder()).filePath("NEW"), text::Version::New, {"son of man", ""});
    while (pass.tick()) {
    }
    // The same total as in passFindsWordsAfterQuotationMarks, which reads the books without any
    // preparation. Both depend on the shipped text and must change together.
    QCOMPARE(pass.count(), 193);
}

void TestSearch::passFindsWordsAfterQuotationMarks()
{
    // The second version quotes speech: Ezekiel 2:1 reads "He said to me, “Son of man, ..."
    BookLibrary library;
    WholeTextPass pass(library);
    pass.setTickBudget(std::chrono::seconds(10));
    pass.start(QDir(fixture::shippedDataFolder()).filePath("NEW"), text::Version::New, {"son of man", ""});
    while (pass.tick()) {
    }
    QCOMPARE(pass.count(), 193);
    // Checks one verse by name, since a total alone would not show that a word directly after an
    // opening quotation mark was found.
    QVERIFY(pass.hits().contains("Ezekiel 2 1"));
}

void TestSearch::references_data()
{
    // In rows with an empty book the two numbers are never compared, since references() looks at
    // them only when something was parsed.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("book");
    QTest::addColumn<int>("chapter");
    QTest::addColumn<int>("verse");
    QTest::newRow("plain") << "Genesis 1 1" << "Genesis" << 1 << 1;
    // The last two words are the numbers and all before them is the book, so the leading 1 belongs
    // to the name.
    QTest::newRow("book starting with a digit") << "1 Samuel 3 4" << "1 Samuel" << 3 << 4;
    QTest::newRow("book with blanks, lowered") << "song of solomon 2 16" << "Song of Solomon" << 2 << 16;
    // Chapter 0 must be accepted because scanBook produces such hits for verses that stand before
    // the first chapter line.
    QTest::newRow("chapter 0") << "1 Samuel 0 1" << "1 Samuel" << 0 << 1;
    // Not references: book empty means none.
    QTest::newRow("empty") << "" << "" << 0 << 0;
    QTest::newRow("one number") << "Genesis 1" << "" << 0 << 0;
    QTest::newRow("no book") << "3 4" << "" << 0 << 0;
    QTest::newRow("book is a number") << "1 3 4" << "" << 0 << 0;
    QTest::newRow("unknown book") << "Hezekiah 1 1" << "" << 0 << 0;
    QTest::newRow("trailing blank") << "Genesis 1 1 " << "" << 0 << 0;
    QTest::newRow("two blanks") << "Genesis  1 1" << "" << 0 << 0;
    QTest::newRow("sign") << "Genesis -1 1" << "" << 0 << 0;
    QTest::newRow("letters in a number") << "Genesis 1a 1" << "" << 0 << 0;
    // U+0661 is a digit to Unicode, but only 0 to 9 count in a reference.
    QTest::newRow("other digits") << QString("Genesis 1 \u0661") << "" << 0 << 0;
    // The number exceeds the range of int and must be refused, not wrapped round to some other
    // chapter.
    QTest::newRow("too long a number") << "Genesis 99999999999 1" << "" << 0 << 0;
    QTest::newRow("book name only") << "1 Samuel" << "" << 0 << 0;
}

void TestSearch::references()
{
    QFETCH(QString, text);
    QFETCH(QString, book);
    const auto parsed = parseReference(text);
    QCOMPARE(parsed.has_value(), !book.isEmpty());
    if (parsed) {
        QCOMPARE(parsed->book, book);
        QTEST(parsed->chapter, "chapter");
        QTEST(parsed->verse, "verse");
    }
}

void TestSearch::hiliteall_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("term");
    QTest::addColumn<QStringList>("runs");
    // Only the start of a word matters here, so "god" is coloured within "godly" at 7, as in the
    // open-book scope of scanBook.
    QTest::newRow("at the very start too") << "God is godly" << "god" << QStringList{"0+3", "7+3"};
    // "ungodly" and "1god" are left alone because a letter or a digit comes before the term; the
    // dash at 13 lets "godly" begin at 14.
    QTest::newRow("word starts only") << "\u201cGod\u201d ungodly\u2014godly 1god" << "god" << QStringList{"1+3", "14+3"};
    QTest::newRow("across lines") << "1 x\n2 the end x" << "x" << QStringList{"2+1", "14+1"};
    QTest::newRow("no overlaps") << "aaa" << "aa" << QStringList{"0+2"};
    QTest::newRow("apostrophes match") << "the king" + apostrophe + "s son" << "king's" << QStringList{"4+6"};
    // The text is "God" and the term is empty: nothing is coloured and the count is 0.
    QTest::newRow("empty text") << "God" << "" << QStringList{};
    QTest::newRow("not there") << "God" << "lord" << QStringList{};
}

void TestSearch::hiliteall()
{
    QFETCH(QString, content);
    QFETCH(QString, term);
    QFETCH(QStringList, runs);
    QTextDocument document;
    document.setPlainText(content);
    const QColor blue(0, 0, 255);
    // The return value can be compared with the number of runs because no row has two matches that
    // touch, which colouredRuns would report as one.
    QCOMPARE(search::hiliteall(&document, term, blue), runs.size());
    QCOMPARE(colouredRuns(document, blue), runs);
    // Highlighting may change formats only, never the text.
    QCOMPARE(document.toPlainText(), content);
}

void TestSearch::hiliteallIsOneEditStep()
{
    QTextDocument document;
    document.setPlainText("god god god");
    QCOMPARE(search::hiliteall(&document, "god", Qt::blue), 3);
    // setPlainText clears the undo history, so this single undo concerns the highlighting alone.
    // All three matches must lose their colour together, which needs them to be made in one edit
    // block.
    document.undo();
    QCOMPARE(colouredRuns(document, Qt::blue), QStringList{});
}

// Runs the tests under a QCoreApplication, so none of them may need a widget or a window. The moc
// file has to be included after the class, because Q_OBJECT is used in a source file here.
QTEST_GUILESS_MAIN(TestSearch)
#include "tst_search.moc"
