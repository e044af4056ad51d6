/*
 * Checks the catalogue and the picture loader on small made inputs, then the shipped pictures
 * against the manifest the picture tool wrote. For the manifest there are checkers: readManifest
 * turns tab-separated lines into DrawnPicture values, and layoutFaults and quoteFaults return
 * lists of readable faults, empty when nothing is wrong. layoutCheck and quoteCheck try these
 * checkers on tiny manifests, so that an empty list in shippedLayoutAndQuotes means something. The
 * loader tests take their bytes from picturefixtures, including headers that claim far more than
 * the data holds.
 */
#include "fixture.h"
#include "picturefixtures.h"
#include "shippedverse.h"
#include "pictures/catalogue.h"
#include "pictures/pictureloader.h"
#include "text/booktable.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace pictures;
using namespace picturefixtures;

using Records = QList<CatalogueRecord>;
// Table columns travel in a QVariant, which needs a registered type. A QList of a declared type is
// registered along with it, so Records needs no line of its own.
Q_DECLARE_METATYPE(CatalogueRecord)

namespace QTest {
// Lets a failed comparison print the record's fields. Qt Test frees the returned text with
// delete[], which is why it is made with qstrdup.
template<>
char *toString(const CatalogueRecord &r)
{
    return qstrdup(qPrintable(QStringLiteral("(%1|%2|%3)").arg(r.name, r.reference, r.author)));
}
} // namespace QTest

namespace {

// ---- the picture tool's layout manifest (tools/pictures/drawn.txt) ------------------------

struct DrawnLabel
{
    // In page coordinates, like the frames, and not relative to the frame the label belongs to.
    // The fields are filled by position in readManifest, so their order matters.
    QRectF box;
    // Labels with the same owner belong to one place, such as a dot and its name, and may overlap.
    QString owner, text;
    qsizetype frame; // -1: before any frame
};

struct DrawnPicture
{
    QString name, kind;
    QList<QRectF> frames; // the map, then any inset
    QList<DrawnLabel> labels;
    // Runs parallel to texts: entry i of one belongs to entry i of the other, and readManifest
    // appends to both together.
    QStringList quotes; // "Book chapter verse", in order
    QStringList texts;
};

// The order of lines carries meaning: frames, labels and quotes belong to the picture line above
// them. A line of unknown kind or with the wrong number of fields ends the whole test program, so
// manifests in the tables below have to be well formed.
QList<DrawnPicture> readManifest(const QByteArray &bytes)
{
    QList<DrawnPicture> pictures;
    for (const QString &line : QString::fromUtf8(bytes).split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList f = line.split(u'\t');
        // Reads x, y, width and height from four fields in a row. It does not check the count
        // itself; each branch that calls it has tested f.size() first. A field that is no number
        // reads as 0.
        auto rect = [&](int at) { return QRectF(f[at].toDouble(), f[at + 1].toDouble(), f[at + 2].toDouble(), f[at + 3].toDouble()); };
        // The picture branch and the check for an empty list come first because the other branches
        // use last(), which needs an entry. A label takes the newest frame: after a map and an
        // inset there are two frames, so it gets 1, and with no frame it gets -1.
        if (f[0] == u"picture" && f.size() == 3)
            pictures.append({f[1], f[2], {}, {}, {}, {}});
        else if (pictures.isEmpty())
            qFatal("manifest line before a picture: %s", qPrintable(line));
        else if (f[0] == u"frame" && f.size() == 5)
            pictures.last().frames.append(rect(1));
        else if (f[0] == u"label" && f.size() == 7)
            pictures.last().labels.append({rect(1), f[5], f[6], pictures.last().frames.size() - 1});
        else if (f[0] == u"quote" && f.size() == 3)
            pictures.last().quotes.append(f[1]), pictures.last().texts.append(f[2]);
        else
            qFatal("bad manifest line: %s", qPrintable(line));
    }
    return pictures;
}

// Every label inside its frame, and apart from every other label of that frame (a place's
// dot and its own name may touch).
QStringList layoutFaults(const QList<DrawnPicture> &pictures)
{
    QStringList faults;
    // The same 432 x 500 that shippedContent demands of the picture files.
    const QRectF page(0, 0, 432, 500);
    for (const DrawnPicture &picture : pictures) {
        for (const QRectF &frame : picture.frames) {
            // contains() accepts shared edges, so a frame that fills the page exactly is fine.
            if (!page.contains(frame))
                faults << picture.name + ": frame outside the picture";
        }
        for (qsizetype i = 0; i < picture.labels.size(); ++i) {
            const DrawnLabel &a = picture.labels[i];
            // The test for a negative index must stay first, since it guards the lookup in frames.
            // A label without a frame is reported as cut off.
            if (a.frame < 0 || !picture.frames[a.frame].contains(a.box))
                faults << picture.name + ": " + a.text + " cut off";
            // Starting at i + 1 looks at each pair once, so an overlap gives one fault, with the
            // label that comes first in the manifest named first.
            for (qsizetype j = i + 1; j < picture.labels.size(); ++j) {
                const DrawnLabel &b = picture.labels[j];
                // An inset lies on top of the map, so labels of different frames cover the same
                // spot on the page without being a fault. Boxes that only share an edge do not
                // intersect.
                if (a.frame == b.frame && a.owner != b.owner && a.box.intersects(b.box))
                    faults << picture.name + ": " + a.text + " over " + b.text;
            }
        }
    }
    return faults;
}

// Every quoted verse is the shipped verse; a picture quotes whole sentences of one chapter:
// its verses follow each other, the first begins a sentence (the verse before ends one, or
// introduces the words spoken) and the last ends one.
QStringList quoteFaults(const QList<DrawnPicture> &pictures)
{
    // Splits off the last number: "2 Samuel 12 1" gives "2 Samuel 12" and "1". The digit at the
    // start of the book's name does no harm, because the first group takes as much as it can.
    static const QRegularExpression form(QStringLiteral("^(.+ \\d+) (\\d+)$"));
    // The marks may be followed by closing quotes or a bracket. A colon or semicolon is accepted
    // only by the next pattern, which judges the verse before a quote and not the quote's own end.
    static const QRegularExpression sentenceEnd(QStringLiteral("[.?!][\u2019')]*$"));
    static const QRegularExpression clauseEnd(QStringLiteral("[.?!:;][\u2019')]*$"));
    // Accepts a verse that ends in a comma if a word of speaking comes before it with no full
    // stop, colon or semicolon in between. Without it, a quote that starts with the spoken words
    // would count as begun mid-sentence.
    static const QRegularExpression speechIntroduced(QStringLiteral("\\b(saying|said|saith)\\b[^.:;]*,$"));
    QStringList faults;
    for (const DrawnPicture &picture : pictures) {
        for (qsizetype i = 0; i < picture.quotes.size(); ++i) {
            // A verse that does not exist compares unequal to any text, so a wrong reference is
            // reported here too.
            if (fixture::shippedVerse(picture.quotes[i]) != picture.texts[i])
                faults << picture.name + ": " + picture.quotes[i] + " is not the shipped text";
        }
        // first() and last() below need at least one quote.
        if (picture.quotes.isEmpty())
            continue;
        const auto first = form.match(picture.quotes.first());
        if (!first.hasMatch()) {
            faults << picture.name + ": " + picture.quotes.first() + " is no reference";
            continue;
        }
        // Expected references are counted up from the first quote within its chapter. After
        // "Genesis 1 1" the next has to be "Genesis 1 2", so a jump to verse 3 or into another
        // chapter is a fault.
        for (qsizetype i = 1; i < picture.quotes.size(); ++i) {
            if (picture.quotes[i] != QStringLiteral("%1 %2").arg(first.captured(1)).arg(first.captured(2).toInt() + i))
                faults << picture.name + ": " + picture.quotes[i] + " does not follow the verse before";
        }
        const int number = first.captured(2).toInt();
        const auto before = fixture::shippedVerse(QStringLiteral("%1 %2").arg(first.captured(1)).arg(number - 1));
        // Verse 1 is taken to begin a sentence, so the lookup of a verse 0 has no effect. For
        // Galatians 5 23 the verse before ends in "faith," with no word of speaking, and the fault
        // is reported.
        if (number > 1 && before && !clauseEnd.match(*before).hasMatch() && !speechIntroduced.match(*before).hasMatch())
            faults << picture.name + ": " + picture.quotes.first() + " begins mid-sentence";
        // Only the last verse has to end a sentence; verses between may stop at a comma.
        if (!sentenceEnd.match(picture.texts.last()).hasMatch())
            faults << picture.name + ": " + picture.quotes.last() + " ends mid-sentence";
    }
    return faults;
}

QList<DrawnPicture> shippedManifest()
{
    // The source folder comes in as a string literal from the build, and the compiler joins it to
    // the rest of the path. The test therefore needs the source tree where it runs.
    return readManifest(fixture::fileBytes(QStringLiteral(VELTARA_SOURCE_DIR "/tools/pictures/drawn.txt")));
}

} // namespace

// Holds no data of its own: each test makes its inputs or its temporary folder itself, so any one
// of them can be run alone.
class TestPictures : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void catalogueLines_data();
    void catalogueLines();
    void references_data();
    void references();
    void bookList_data();
    void bookList();
    void firstEntryOfChapter();
    void pictureFiles_data();
    void pictureFiles();
    void appendRecord_data();
    void appendRecord();
    void appendRefusesWhatCannotBeRead();

    void loading_data();
    void loading();
    void decodeBudget_data();
    void decodeBudget();
    void cacheNoticesChanges();

    void shippedContent();
    void layoutCheck_data();
    void layoutCheck();
    void quoteCheck_data();
    void quoteCheck();
    void shippedLayoutAndQuotes();
};

void TestPictures::catalogueLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Records>("records");

    // The good record that follows the bad lines in several rows. Finding it shows that the parser
    // picks up again at the next line.
    const CatalogueRecord flood{"Flood", "Genesis 7: 17", "Sunday school class"};
    QTest::newRow("written form") << "\"Flood\",\"Genesis 7: 17\",\"Sunday school class\"\r\n" << Records{flood};
    QTest::newRow("no final line end, bare LF")
        << "\"a\",\"Exodus 1: 1\",\"x\"\n\"Flood\",\"Genesis 7: 17\",\"Sunday school class\"" << Records{{"a", "Exodus 1: 1", "x"}, flood};
    QTest::newRow("blank lines") << "\r\n\r\n  \r\n\"Flood\",\"Genesis 7: 17\",\"Sunday school class\"\r\n\r\n" << Records{flood};
    // A line with fewer than three fields is dropped whole. If its fields were carried over,
    // "one", "two" and "Genesis 1" would make a false record.
    QTest::newRow("short lines skipped, not joined")
        << "\"one\"\r\n\"two\",\"Genesis 1\"\r\n\"Flood\",\"Genesis 7: 17\",\"Sunday school class\"\r\n" << Records{flood};
    QTest::newRow("extra fields ignored") << "\"Flood\",\"Genesis 7: 17\",\"Sunday school class\",\"more\",9\r\n" << Records{flood};
    QTest::newRow("comma inside quotes") << "\"Ark, side\",\"Genesis 6: 15\",\"me\"\r\n" << Records{{"Ark, side", "Genesis 6: 15", "me"}};
    // The name's quote is not closed before the comma, so the line gives no record, and the fault
    // does not spill into the line after it.
    QTest::newRow("open quote is one field")
        << "\"Ark,\"Genesis 6\",\"x\"\r\n\"Flood\",\"Genesis 7: 17\",\"Sunday school class\"\r\n" << Records{flood};
    // Blanks around an unquoted field are dropped, while the next row shows that blanks inside
    // quotes stay. Trailing ones are removed later, by the book list and the file lookup.
    QTest::newRow("unquoted and blanks") << "  Ark  , Genesis 6 ,me\r\n" << Records{{"Ark", "Genesis 6", "me"}};
    QTest::newRow("trailing blanks of a name kept") << "\"Ark  \",\"Genesis 6\",\"\"\r\n" << Records{{"Ark  ", "Genesis 6", ""}};
    QTest::newRow("empty") << "" << Records{};
}

void TestPictures::catalogueLines()
{
    QFETCH(QString, text);
    QFETCH(Records, records);
    QCOMPARE(parseCatalogue(text), records);
}

void TestPictures::references_data()
{
    QTest::addColumn<QString>("reference");
    QTest::addColumn<QString>("book");
    QTest::addColumn<bool>("belongs");
    QTest::addColumn<int>("chapter");
    QTest::addColumn<QString>("shortRef");

    QTest::newRow("chapter and verse") << "Genesis 3: 15" << "Genesis" << true << 3 << "3: 15";
    QTest::newRow("no colon") << "Genesis 3" << "Genesis" << true << 3 << "3";
    // The short reference given here is not compared, because the reference does not belong to the
    // book.
    QTest::newRow("case counts") << "genesis 3: 15" << "Genesis" << false << 0 << "3: 15";
    QTest::newRow("book with a digit and blank") << "2 Samuel 12: 1" << "2 Samuel" << true << 12 << "12: 1";
    QTest::newRow("other book") << "Exodus 3: 1" << "Genesis" << false << 0 << "";
    // Belonging is a plain test of the beginning. The short reference then drops the book's length
    // and one more character, whatever it is: for John that is five, which leaves "y 4: 2".
    QTest::newRow("prefix only is tested") << "Johnny 4: 2" << "John" << true << 0 << "y 4: 2";
    // Only one character goes after the book's name, so two of the three blanks stay in the short
    // reference, while the chapter is still read as 12.
    QTest::newRow("blanks before number") << "Genesis   12 :4" << "Genesis" << true << 12 << "  12 :4";
    QTest::newRow("stops at a letter") << "Genesis 4a: 1" << "Genesis" << true << 4 << "4a: 1";
    QTest::newRow("no number") << "Genesis intro" << "Genesis" << true << 0 << "intro";
    // Chapter 0 stands for no chapter, so a written 0, a negative number and plain text all end up
    // the same.
    QTest::newRow("zero") << "Genesis 0: 1" << "Genesis" << true << 0 << "0: 1";
    QTest::newRow("negative") << "Genesis -2: 1" << "Genesis" << true << 0 << "-2: 1";
    // A decimal part of zeros is still a whole number and gives 5, but 5.5 in the next row gives
    // none.
    QTest::newRow("whole with zeros") << "Genesis 5.00: 1" << "Genesis" << true << 5 << "5.00: 1";
    QTest::newRow("fraction") << "Genesis 5.5: 1" << "Genesis" << true << 0 << "5.5: 1";
    QTest::newRow("largest int") << "Genesis 2147483647" << "Genesis" << true << 2147483647 << "2147483647";
    // One more than the largest int gives 0 and must not wrap round to a negative chapter.
    QTest::newRow("too big for an int") << "Genesis 2147483648: 1" << "Genesis" << true << 0 << "2147483648: 1";
    QTest::newRow("huge") << "Genesis 99999999999999999999999" << "Genesis" << true << 0 << "99999999999999999999999";
    QTest::newRow("book name alone") << "Genesis" << "Genesis" << true << 0 << "";
}

void TestPictures::references()
{
    QFETCH(QString, reference);
    QFETCH(QString, book);
    QFETCH(bool, belongs);
    QFETCH(int, chapter);
    QFETCH(QString, shortRef);
    QCOMPARE(belongsToBook(reference, book), belongs);
    QCOMPARE(referenceChapter(reference, book), chapter);
    // shortReference cuts by the length of the book's name without comparing it, so it has a
    // meaning only for a reference that belongs to the book.
    if (belongs)
        QCOMPARE(shortReference(reference, book), shortRef);
}

void TestPictures::bookList_data()
{
    QTest::addColumn<Records>("catalogue");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<int>("highest");

    const auto rec = [](const char *name, const char *ref) { return CatalogueRecord{name, ref, "c"}; };
    // The order is by number, so chapter 10 comes after 5, where sorting as text would put it
    // first. Within chapter 5 the records e5a and e5b stay as the file has them.
    QTest::newRow("chapter order, file order within a chapter")
        << Records{rec("e5a", "Exodus 5: 1"), rec("g5", "Genesis 5: 1"), rec("e2a", "Exodus 2: 1"), rec("e5b", "Exodus 5: 9"),
                   rec("e2b", "Exodus 2"), rec("e10", "Exodus 10: 1")}
        << QStringList{"e2a", "e2b", "e5a", "e5b", "e10"} << 10;
    QTest::newRow("names lose trailing blanks only")
        << Records{rec("Ark   ", "Exodus 1: 1"), rec("  lead", "Exodus 1: 2")} << QStringList{"Ark", "  lead"} << 1;
    // Only z is left: the first and last have chapter 0, and the second is written with a small
    // letter and so belongs to no book here.
    QTest::newRow("no chapter left out, other case left out")
        << Records{rec("x", "Exodus intro"), rec("y", "exodus 3"), rec("z", "Exodus 3: 1"), rec("w", "Exodus 0")}
        << QStringList{"z"} << 3;
    QTest::newRow("huge chapter counts as none")
        << Records{rec("h", "Exodus 2000000000000: 1"), rec("a", "Exodus 4: 1")} << QStringList{"a"} << 4;
    // 2000000000 still fits an int, whose largest value is 2147483647, so this chapter is kept,
    // sorts last and becomes the highest.
    QTest::newRow("largest chapter kept")
        << Records{rec("b", "Exodus 2000000000: 1"), rec("a", "Exodus 4: 1")} << QStringList{"a", "b"} << 2000000000;
    QTest::newRow("empty name kept") << Records{rec("", "Exodus 1")} << QStringList{""} << 1;
    QTest::newRow("none") << Records{rec("g", "Genesis 1")} << QStringList{} << 0;
}

void TestPictures::bookList()
{
    QFETCH(Records, catalogue);
    QFETCH(QStringList, names);
    QFETCH(int, highest);
    const BookPictures list = buildBookPictures(catalogue, QStringLiteral("Exodus"));
    QStringList got;
    for (const CatalogueRecord &entry : list.entries) {
        got.append(entry.name);
        QCOMPARE(entry.author, QStringLiteral("c"));
    }
    QCOMPARE(got, names);
    QCOMPARE(list.highestChapter, highest);
    // bookRecords keeps each record whose reference begins with the book, even those without a
    // chapter that buildBookPictures leaves out. The two counts can therefore differ.
    QCOMPARE(bookRecords(catalogue, "Exodus").size(),
             std::count_if(catalogue.begin(), catalogue.end(), [](auto &r) { return r.reference.startsWith("Exodus"); }));
}

void TestPictures::firstEntryOfChapter()
{
    const Records entries = buildBookPictures({{"a", "Ruth 1: 1", ""}, {"b", "Ruth 3: 1", ""}, {"c", "Ruth 3: 9", ""}}, "Ruth").entries;
    // The namespace is written out because this test has the same name as the function and hides
    // it. The result is a position in the list: of the two entries for chapter 3, the first stands
    // at 1.
    QCOMPARE(pictures::firstEntryOfChapter(entries, "Ruth", 3), 1);
    QCOMPARE(pictures::firstEntryOfChapter(entries, "Ruth", 1), 0);
    // A chapter without pictures gives -1, not the nearest one, and so does chapter 0 below.
    QCOMPARE(pictures::firstEntryOfChapter(entries, "Ruth", 2), -1);
    QCOMPARE(pictures::firstEntryOfChapter(entries, "Ruth", 0), -1);
}

void TestPictures::pictureFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("file"); // "" = names no file

    // The folder also gets a flood.JPG, so an exact match has to win over one that differs in
    // case.
    QTest::newRow("exact") << "Flood" << "Flood.jpg";
    QTest::newRow("extension case on disk") << "Ark" << "Ark.JPG";
    QTest::newRow("name case on disk") << "ark" << "Ark.JPG";
    QTest::newRow("trailing blanks") << "Ark   " << "Ark.JPG";
    // A name with no file still gives a path, the one a new picture would be saved under. A result
    // is therefore no proof that the file exists.
    QTest::newRow("new file") << "Tower" << "Tower.jpg";
    // With the extension added, two dots become "...jpg", an ordinary file name that does not lead
    // out of the folder.
    QTest::newRow("dots stay inside") << ".." << "...jpg";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("blanks only") << "   " << "";
    QTest::newRow("parent folder") << "../orvex" << "";
    QTest::newRow("slash") << "a/b" << "";
    // Both kinds of slash are refused on all platforms, so a catalogue behaves the same wherever
    // it is read.
    QTest::newRow("backslash") << "..\\x" << "";
    QTest::newRow("control character") << "a\tb" << "";
    QTest::newRow("line end") << "a\nb" << "";
}

void TestPictures::pictureFiles()
{
    QFETCH(QString, name);
    QFETCH(QString, file);
    QTemporaryDir dir;
    const QString pics = dir.filePath("pics");
    fixture::writeFile(pics, "Ark.JPG", "x");
    fixture::writeFile(pics, "Flood.jpg", "x");
    // Where the file system ignores case, this write lands on the file made just above, which
    // keeps the name Flood.jpg; the exact row holds either way.
    fixture::writeFile(pics, "flood.JPG", "x");
    const QString got = pictureFile(pics, name);
    QCOMPARE(got, file.isEmpty() ? QString() : QDir(pics).filePath(file));
    // The two functions have to agree: a name is allowed exactly when it leads to a path.
    QCOMPARE(isPictureName(name), !file.isEmpty());
}

void TestPictures::appendRecord_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QByteArray>("after");

    const QByteArray line = "\"New\",\"Ruth 2: 3\",\"me\"\r\n";
    QTest::newRow("ended file") << QByteArray("\"a\",\"b\",\"c\"\r\n") << "New" << true << "\"a\",\"b\",\"c\"\r\n" + line;
    // Without the added line end, the new record would run on from the last one and both would be
    // lost to the parser.
    QTest::newRow("unended file gets a line end") << QByteArray("\"a\",\"b\",\"c\"") << "New" << true << "\"a\",\"b\",\"c\"\r\n" + line;
    // What is already in the file is left as it is; only the new line ends in CR LF.
    QTest::newRow("bare LF end") << QByteArray("\"a\",\"b\",\"c\"\n") << "New" << true << "\"a\",\"b\",\"c\"\n" + line;
    QTest::newRow("empty file") << QByteArray("") << "New" << true << line;
    // A quote or a line end inside a name would break the record's form, so nothing is written,
    // not even the line end that an unended file would get.
    QTest::newRow("quote refused") << QByteArray("x\r\n") << "Ne\"w" << false << QByteArray("x\r\n");
    QTest::newRow("line end refused") << QByteArray("x") << "Ne\nw" << false << QByteArray("x");
}

void TestPictures::appendRecord()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, name);
    QFETCH(bool, ok);
    QFETCH(QByteArray, after);
    QTemporaryDir dir;
    fixture::writeFile(dir.path(), "pics2.dat", before);
    const QString path = dir.filePath("pics2.dat");
    QCOMPARE(appendCatalogueRecord(path, {name, "Ruth 2: 3", "me"}), ok);
    QCOMPARE(fixture::fileBytes(path), after);
    // Reads the file back through the parser, so the writer and the reader are tested against each
    // other.
    if (ok)
        QCOMPARE(readCatalogue(path).last(), (CatalogueRecord{name, "Ruth 2: 3", "me"}));
}

void TestPictures::appendRefusesWhatCannotBeRead()
{
    QTemporaryDir dir;
    const QString missing = dir.filePath("pics2.dat");
    // A catalogue that does not exist yet is created by the first record.
    QVERIFY(appendCatalogueRecord(missing, {"a", "Ruth 1", ""}));
    QCOMPARE(readCatalogue(missing).size(), 1);
    QVERIFY(readCatalogue(dir.filePath("none.dat")).isEmpty());

    // A folder under the catalogue's name is something that exists but cannot be read as a file.
    // It must be refused, not treated as an empty catalogue.
    QDir(dir.path()).mkdir("folder.dat");
    QVERIFY(!appendCatalogueRecord(dir.filePath("folder.dat"), {"a", "Ruth 1", ""}));

    fixture::writeFile(dir.path(), "ro.dat", "\"a\",\"Ruth 1\",\"\"\r\n");
    {
        // Both the folder and the file lose their write permission, so the record can go in
        // neither by writing in place nor by putting a new file there.
        fixture::ReadOnlyFolder readOnly(dir.path());
        QFile::setPermissions(dir.filePath("ro.dat"), QFileDevice::ReadOwner);
        // Where permissions do not bind the user, only this one check is left out; the rest of the
        // test still runs.
        if (!readOnly.writable())
            QVERIFY(!appendCatalogueRecord(dir.filePath("ro.dat"), {"b", "Ruth 2", ""}));
        // Given back so that the temporary folder can be removed, since some platforms do not
        // delete a read-only file.
        QFile::setPermissions(dir.filePath("ro.dat"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    QCOMPARE(readCatalogue(dir.filePath("ro.dat")).size(), 1);
}

void TestPictures::loading_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("loads"); // 1 loads, 0 cannot be loaded, -1 either

    const QByteArray good = jpeg(Qt::red);
    // Bytes 14 to 17 of a BMP hold the size of its second header. Setting the lower two to 0x7f
    // makes that 32639 instead of 40.
    QByteArray bmpHeader = encoded(filled(Qt::blue), "bmp");
    bmpHeader[14] = 0x7f; // header size nonsense
    bmpHeader[15] = 0x7f;
    QByteArray bigBmp = encoded(filled(Qt::blue, QSize(4, 4)), "bmp");
    const qint32 side = 20000;
    // Width and height stand at offsets 18 and 22 of a BMP. The file holds a 4 x 4 picture, so
    // almost none of the claimed pixels are there.
    memcpy(bigBmp.data() + 18, &side, 4);
    memcpy(bigBmp.data() + 22, &side, 4);
    QByteArray bigJpeg = good;
    // Finds the baseline frame header. Its marker, length and precision take five bytes, so the
    // height starts at offset 5 and the width at 7.
    const qsizetype sof = bigJpeg.indexOf("\xff\xc0");
    QVERIFY(sof > 0);
    bigJpeg[sof + 5] = char(0x4e); // 20000 = 0x4e20, height then width
    bigJpeg[sof + 6] = char(0x20);
    bigJpeg[sof + 7] = char(0x4e);
    bigJpeg[sof + 8] = char(0x20);
    // One byte per pixel keeps this at 48 MB, where 32-bit colour would take 192 MB.
    QImage photo(8000, 6000, QImage::Format_Grayscale8);
    for (int y = 0; y < photo.height(); ++y)
        memset(photo.scanLine(y), y * 255 / photo.height(), photo.width());

    QTest::newRow("jpeg") << good << 1;
    QTest::newRow("bmp named jpg") << encoded(filled(Qt::blue), "bmp") << 1;
    QTest::newRow("png named jpg") << encoded(filled(Qt::green), "png") << 1;
    // A real large picture has to load, unlike those that only claim their size. Decoding at an
    // eighth gives 1000 x 750, still well above the size shown, so it is scaled once more.
    QTest::newRow("8000 x 6000 photo") << encoded(photo, "jpeg") << 1;
    QTest::newRow("zero bytes") << QByteArray() << 0;
    QTest::newRow("not a picture") << QByteArray("\"Flood\",\"Genesis 7: 17\",\"x\"\r\n") << 0;
    QTest::newRow("jpeg cut in its header") << good.left(40) << 0;
    // A decoder may fill in the part that was cut off or give up, so both results are accepted.
    // The size limit still applies if it loads.
    QTest::newRow("jpeg cut in its data") << good.left(good.size() / 2) << -1;
    QTest::newRow("bmp with a wrong header") << bmpHeader << 0;
    QTest::newRow("bmp claiming 20000 x 20000") << bigBmp << 0;
    QTest::newRow("jpeg claiming 20000 x 20000") << bigJpeg << -1;
    QTest::newRow("progressive jpeg claiming 60000 x 60000") << lyingHeader(Lying::Progressive) << 0;
    // Even at an eighth each way, this is 7500 x 7500 = 56,250,000 pixels, and it must be refused.
    // The 20000 x 20000 JPEG above comes to 2500 x 2500 = 6,250,000 and may go either way.
    QTest::newRow("baseline jpeg claiming 60000 x 60000") << lyingHeader(Lying::Baseline) << 0;
    QTest::newRow("png claiming 60000 x 60000") << lyingHeader(Lying::Png) << 0;
}

void TestPictures::loading()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, loads);
    QTemporaryDir dir;
    fixture::writeFile(dir.path(), "p.jpg", bytes);
    const QSize size(79, 95);
    const QImage image = loadPicture(dir.filePath("p.jpg"), size);
    // Whatever the picture's own size, what is kept is less than twice the shown size.
    const bool shownSize = image.width() < 2 * size.width() && image.height() < 2 * size.height();
    // A null image has width and height 0 and would pass the size limit, so rows that must load
    // check for null as well. For 79 x 95 the limit is below 158 x 190.
    if (loads == 1)
        QVERIFY(!image.isNull() && shownSize);
    else if (loads == 0)
        QVERIFY(image.isNull());
    else
        QVERIFY(image.isNull() || shownSize);
}

// What a decode works through, by the header alone: a sequential JPEG shrinks by eighths while
// it is decoded, a progressive or multi-scan one holds the whole picture, other formats decode
// whole.
void TestPictures::decodeBudget_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("scaled");
    QTest::addColumn<qint64>("pixels");
    // Begins as an ordinary baseline picture; the changed byte below turns it into one whose
    // colours come in separate scans.
    QByteArray multiScan = lyingHeader(Lying::Baseline, 8000);
    // Finds the start of the first scan. Two bytes of marker and two of length come before the
    // number of components, which is why offset 4 is changed.
    const qsizetype sos = multiScan.indexOf("\xff\xda");
    QVERIFY(sos > 0);
    multiScan[sos + 4] = 1; // the first scan carries one of the three components (the header
                            // is no longer whole, so the size is given)

    QTest::newRow("baseline shown small: an eighth each way") << lyingHeader(Lying::Baseline, 8000) << QSize(79, 95) << qint64(1000 * 1000);
    // The width needs four eighths and the height only three. One factor serves both ways and has
    // to be the larger, so the result is 4000 x 4000 and not 4000 x 3000. Smaller targets stop at
    // one eighth, the least there is.
    QTest::newRow("baseline at a half") << lyingHeader(Lying::Baseline, 8000) << QSize(4000, 3000) << qint64(4000 * 4000);
    QTest::newRow("baseline whole") << lyingHeader(Lying::Baseline, 8000) << QSize(8000, 8000) << qint64(8000 * 8000);
    // The header claims 3,600,000,000 pixels, more than a 32-bit int can hold, so the counts are
    // 64-bit.
    QTest::newRow("baseline, 60000 at an eighth") << lyingHeader(Lying::Baseline) << QSize(79, 95) << qint64(7500 * 7500);
    QTest::newRow("progressive counts whole") << lyingHeader(Lying::Progressive, 8000) << QSize(79, 95) << qint64(8000 * 8000);
    QTest::newRow("multi-scan counts whole") << multiScan << QSize(79, 95) << qint64(8000 * 8000);
    // PNG has no reduced decoding, so the small size asked for does not lower the count.
    QTest::newRow("png counts whole") << lyingHeader(Lying::Png, 8000) << QSize(79, 95) << qint64(8000 * 8000);
}

void TestPictures::decodeBudget()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, scaled);
    QBuffer buffer(&bytes);
    const QSize size = QImageReader(&buffer).size();
    // The fallback size serves the multi-scan row, whose altered header no longer yields one. It
    // equals the 8000 x 8000 that row was made with.
    QTEST(decodePixels(bytes, size.isValid() ? size : QSize(8000, 8000), scaled), "pixels");
}

void TestPictures::cacheNoticesChanges()
{
    QTemporaryDir dir;
    const QString file = dir.filePath("p.jpg");
    fixture::writeFile(dir.path(), "p.jpg", jpeg(Qt::red));
    PictureCache cache(2);
    // The source is a JPEG, whose colours shift slightly, so near() allows each channel to differ
    // by less than 24.
    QVERIFY(near(middle(cache.load(file, {20, 20})), Qt::red));
    QVERIFY(near(middle(cache.load(file, {20, 20})), Qt::red));
    // Two loads of the same file at the same size cost one decode; the second came from the cache.
    QCOMPARE(cache.decodes(), 1);
    cache.load(file, {30, 30}); // another size is another picture
    QCOMPARE(cache.decodes(), 2);

    QFile::remove(file);
    // The new file has the same path but another colour, size and format, so returning the old red
    // picture would be noticed.
    fixture::writeFile(dir.path(), "p.jpg", encoded(filled(Qt::blue, {60, 60}), "bmp"));
    QFile(file).setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime);
    QVERIFY(near(middle(cache.load(file, {20, 20})), Qt::blue));
    QFile::remove(file);
    // A deleted file must give nothing, although a picture of it at this size was loaded a moment
    // ago.
    QVERIFY(cache.load(file, {20, 20}).isNull());
}

void TestPictures::shippedContent()
{
    const QString data = fixture::shippedDataFolder();
    const Records records = readCatalogue(QDir(data).filePath("pics2.dat"));
    QVERIFY(!records.isEmpty());
    QMap<QString, int> perBook;
    // Counts come from the list a book shows, so a record without a usable chapter does not help
    // its book reach the minimum.
    for (const QString &book : text::bookTable()) {
        perBook[book] = int(buildBookPictures(records, book).entries.size());
        QVERIFY2(perBook[book] > 0, qPrintable(book));
    }
    for (auto it = perBook.cbegin(); it != perBook.cend(); ++it)
        QVERIFY2(it.value() >= 3, qPrintable(QStringLiteral("%1 has %2 pictures").arg(it.key()).arg(it.value())));
    QVERIFY(perBook["Genesis"] > 10);
    QVERIFY(std::count(perBook.begin(), perBook.end(), 5) > 0);
    QVERIFY(std::count(perBook.begin(), perBook.end(), 7) > 0);
    // The Gospels map is there for Galilee and Judea.
    QVERIFY(std::any_of(records.begin(), records.end(), [](const CatalogueRecord &r) { return r.name == u"The land of the Gospels"; }));

    const QString pics = picturesFolder(data);
    QSet<QString> named;
    for (const CatalogueRecord &record : records) {
        // The path alone proves nothing, because pictureFile also answers for a file that is not
        // there; hence the isFile test. The name is kept as it is spelled on disk for the check
        // the other way round.
        const QString file = pictureFile(pics, record.name);
        QVERIFY2(QFileInfo(file).isFile(), qPrintable(record.name));
        named.insert(QFileInfo(file).fileName());
    }
    qint64 total = 0;
    const QFileInfoList files = QDir(pics).entryInfoList(QDir::Files);
    for (const QFileInfo &info : files) {
        // The other direction: a picture file that no record names would be shipped without ever
        // being shown.
        QVERIFY2(named.contains(info.fileName()), qPrintable(info.fileName() + " has no record"));
        QImageReader reader(info.filePath());
        // The size comes from the header alone. The read below then decodes the whole picture,
        // which catches a file that is cut short.
        QCOMPARE(reader.size(), QSize(432, 500));
        QVERIFY2(!reader.read().isNull(), qPrintable(info.fileName()));
        total += info.size();
    }
    // 12 x 1024 x 1024 is 12,582,912 bytes for the whole folder.
    QVERIFY(total <= 12 * 1024 * 1024);
    QVERIFY(!QImageReader(endMarkerPath(data)).read().isNull());
}

void TestPictures::layoutCheck_data()
{
    QTest::addColumn<QByteArray>("manifest");
    QTest::addColumn<QStringList>("faults");
    // The map's frame ends at row 426 of the page's 500, which leaves the lowest 74 rows for the
    // caption.
    const QByteArray map = "picture\tm\tmap\nframe\t0\t0\t432\t426\n";
    // The first label ends at column 60 and the second begins at 60.5, so half a unit is enough to
    // keep them apart.
    QTest::newRow("apart and inside") << map + "label\t10\t10\t50\t15\t1\tA\nlabel\t60.5\t10\t50\t15\t2\tB\n" << QStringList{};
    QTest::newRow("a dot and its own name touch") << map + "label\t10\t10\t8\t8\t1\tA (dot)\nlabel\t15\t8\t50\t15\t1\tA\n" << QStringList{};
    // The boxes share columns 55 to 60 and rows 20 to 25.
    QTest::newRow("overlapping") << map + "label\t10\t10\t50\t15\t1\tA\nlabel\t55\t20\t50\t15\t2\tB\n" << QStringList{"m: A over B"};
    QTest::newRow("over another's dot") << map + "label\t50\t50\t8\t8\t1\tA (dot)\nlabel\t40\t52\t50\t15\t2\tB\n" << QStringList{"m: A (dot) over B"};
    QTest::newRow("cut off at the right") << map + "label\t400\t10\t50\t15\t1\tAntioch\n" << QStringList{"m: Antioch cut off"};
    // 420 + 15 = 435 runs past row 426: still on the page, but outside the frame.
    QTest::newRow("into the caption band") << map + "label\t10\t420\t50\t15\t1\tEgypt\n" << QStringList{"m: Egypt cut off"};
    QTest::newRow("labels without a frame") << QByteArray("picture\tc\tchart\nlabel\t10\t10\t5\t5\t1\tx\n")
                                            << QStringList{"c: x cut off"};
    // The label called inset belongs to the map and covers the inset's place, so a map label
    // beneath it would be caught. A lies on it but in another frame, which is no fault. Inside the
    // inset, A and B share columns 330 to 340, and C ends at 350 + 60 = 410, past the edge at 400.
    QTest::newRow("an inset is apart from its map's labels, its own labels apart from each other")
        << map + "label\t300\t300\t100\t100\t1\tinset\nframe\t300\t300\t100\t100\nlabel\t310\t310\t30\t10\t2\tA\n"
                 "label\t330\t315\t30\t10\t3\tB\nlabel\t350\t380\t60\t10\t4\tC\n"
        << QStringList{"m: A over B", "m: C cut off"};
    QTest::newRow("frame beyond the page") << QByteArray("picture\tp\tmap\nframe\t0\t0\t432\t501\n") << QStringList{"p: frame outside the picture"};
}

void TestPictures::layoutCheck()
{
    QFETCH(QByteArray, manifest);
    QTEST(layoutFaults(readManifest(manifest)), "faults");
}

void TestPictures::quoteCheck_data()
{
    QTest::addColumn<QByteArray>("manifest");
    QTest::addColumn<QStringList>("faults");
    const QByteArray card = "picture\tc\ttitle\n";
    QTest::newRow("a whole verse") << card + "quote\tGenesis 1 1\tIn the beginning God created the heaven and the earth.\n" << QStringList{};
    QTest::newRow("a sentence over two verses")
        << card + "quote\tGalatians 5 22\tBut the fruit of the Spirit is love, joy, peace, longsuffering, gentleness, goodness, faith,\n"
                  "quote\tGalatians 5 23\tMeekness, temperance: against such there is no law.\n" << QStringList{};
    // Verse 24 opens with spoken words and the verse before it ends in a comma, so this row passes
    // only through the pattern for words of speaking. The colons that end the first two verses do
    // not matter, as only the last has to end a sentence.
    QTest::newRow("words introduced by saying")
        << card + "quote\tNumbers 6 24\tThe LORD bless thee, and keep thee:\nquote\tNumbers 6 25\tThe LORD make his face shine upon thee, and be gracious unto thee:\n"
                  "quote\tNumbers 6 26\tThe LORD lift up his countenance upon thee, and give thee peace.\n" << QStringList{};
    QTest::newRow("cut mid-sentence")
        << card + "quote\tGalatians 5 22\tBut the fruit of the Spirit is love, joy, peace, longsuffering, gentleness, goodness, faith,\n"
        << QStringList{"c: Galatians 5 22 ends mid-sentence"};
    QTest::newRow("begun mid-sentence") << card + "quote\tGalatians 5 23\tMeekness, temperance: against such there is no law.\n"
                                        << QStringList{"c: Galatians 5 23 begins mid-sentence"};
    // One added letter is enough to fail, since the words are compared exactly.
    QTest::newRow("not the shipped words") << card + "quote\tGenesis 1 1\tIn the beginning God created the heavens and the earth.\n"
                                           << QStringList{"c: Genesis 1 1 is not the shipped text"};
    // The text ends with a full stop and the verse number is 1, so neither rule about sentences
    // adds a second fault.
    QTest::newRow("no such verse") << card + "quote\tGenesis 51 1\tAnd.\n" << QStringList{"c: Genesis 51 1 is not the shipped text"};
    // Both texts are right and the last ends a sentence, which leaves the gap between the verses
    // as the single fault.
    QTest::newRow("verses that do not follow")
        << card + "quote\tGenesis 1 1\tIn the beginning God created the heaven and the earth.\n"
                  "quote\tGenesis 1 3\tAnd God said, Let there be light: and there was light.\n"
        << QStringList{"c: Genesis 1 3 does not follow the verse before"};
}

void TestPictures::quoteCheck()
{
    QFETCH(QByteArray, manifest);
    QTEST(quoteFaults(readManifest(manifest)), "faults");
}

// The shipped set as the picture tool drew it: every picture of the catalogue is in the
// manifest with its kind, every map has its labels in place, every quote is the shipped text.
void TestPictures::shippedLayoutAndQuotes()
{
    const QList<DrawnPicture> drawn = shippedManifest();
    const Records records = readCatalogue(QDir(fixture::shippedDataFolder()).filePath("pics2.dat"));
    QStringList drawnNames, catalogueNames;
    for (const DrawnPicture &picture : drawn) {
        drawnNames << picture.name;
        QVERIFY2(QStringList({"title", "map", "plan", "chart", "scene", "verse"}).contains(picture.kind), qPrintable(picture.name));
        // A map with few or no labels would pass layoutFaults easily, so a least number is asked
        // for here. The same goes for quotes on titles and verses below.
        if (picture.kind == u"map")
            QVERIFY2(picture.labels.size() >= 5, qPrintable(picture.name));
        if (picture.kind == u"title" || picture.kind == u"verse")
            QVERIFY2(!picture.quotes.isEmpty(), qPrintable(picture.name));
    }
    for (const CatalogueRecord &record : records)
        catalogueNames << record.name;
    // Compares the lists in order, so the manifest and the catalogue must name the same pictures
    // in the same sequence, with no extra or repeated entry on either side.
    QCOMPARE(drawnNames, catalogueNames);
    QCOMPARE(std::count_if(drawn.begin(), drawn.end(), [](const DrawnPicture &p) { return p.kind == u"title"; }), 66);
    QCOMPARE(layoutFaults(drawn), QStringList{});
    QCOMPARE(quoteFaults(drawn), QStringList{});
}

QTEST_MAIN(TestPictures)
#include "tst_pictures.moc"
