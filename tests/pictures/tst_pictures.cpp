#include "fixture.h"
#include "pictures/catalogue.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace pictures;

using Records = QList<CatalogueRecord>;
Q_DECLARE_METATYPE(CatalogueRecord)

namespace QTest {
template<>
char *toString(const CatalogueRecord &r)
{
    return qstrdup(qPrintable(QStringLiteral("(%1|%2|%3)").arg(r.name, r.reference, r.author)));
}
} // namespace QTest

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
};

void TestPictures::catalogueLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Records>("records");

    const CatalogueRecord flood{"Flood", "Genesis 7: 17", "Sunday school class"};
    QTest::newRow("written form") << "\"Flood\",\"Genesis 7: 17\",\"Sunday school class\"\r\n" << Records{flood};
    QTest::newRow("no final line end, bare LF")
        << "\"a\",\"Exodus 1: 1\",\"x\"\n\"Flood\",\"Genesis 7: 17\",\"Sunday school class\"" << Records{{"a", "Exodus 1: 1", "x"}, flood};
    QTest::newRow("blank lines") << "\r\n\r\n  \r\n\"Flood\",\"Genesis 7: 17\",\"Sunday school class\"\r\n\r\n" << Records{flood};
    QTest::newRow("short lines skipped, not joined")
        << "\"one\"\r\n\"two\",\"Genesis 1\"\r\n\"Flood\",\"Genesis 7: 17\",\"Sunday school class\"\r\n" << Records{flood};
    QTest::newRow("extra fields ignored") << "\"Flood\",\"Genesis 7: 17\",\"Sunday school class\",\"more\",9\r\n" << Records{flood};
    QTest::newRow("comma inside quotes") << "\"Ark, side\",\"Genesis 6: 15\",\"me\"\r\n" << Records{{"Ark, side", "Genesis 6: 15", "me"}};
    QTest::newRow("open quote is one field")
        << "\"Ark,\"Genesis 6\",\"x\"\r\n\"Flood\",\"Genesis 7: 17\",\"Sunday school class\"\r\n" << Records{flood};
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
    QTest::newRow("case counts") << "genesis 3: 15" << "Genesis" << false << 0 << "3: 15";
    QTest::newRow("book with a digit and blank") << "2 Samuel 12: 1" << "2 Samuel" << true << 12 << "12: 1";
    QTest::newRow("other book") << "Exodus 3: 1" << "Genesis" << false << 0 << "";
    QTest::newRow("prefix only is tested") << "Johnny 4: 2" << "John" << true << 0 << "y 4: 2";
    QTest::newRow("blanks before number") << "Genesis   12 :4" << "Genesis" << true << 12 << "  12 :4";
    QTest::newRow("stops at a letter") << "Genesis 4a: 1" << "Genesis" << true << 4 << "4a: 1";
    QTest::newRow("no number") << "Genesis intro" << "Genesis" << true << 0 << "intro";
    QTest::newRow("zero") << "Genesis 0: 1" << "Genesis" << true << 0 << "0: 1";
    QTest::newRow("negative") << "Genesis -2: 1" << "Genesis" << true << 0 << "-2: 1";
    QTest::newRow("whole with zeros") << "Genesis 5.00: 1" << "Genesis" << true << 5 << "5.00: 1";
    QTest::newRow("fraction") << "Genesis 5.5: 1" << "Genesis" << true << 0 << "5.5: 1";
    QTest::newRow("largest int") << "Genesis 2147483647" << "Genesis" << true << 2147483647 << "2147483647";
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
    if (belongs)
        QCOMPARE(shortReference(reference, book), shortRef);
}

void TestPictures::bookList_data()
{
    QTest::addColumn<Records>("catalogue");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<int>("highest");

    const auto rec = [](const char *name, const char *ref) { return CatalogueRecord{name, ref, "c"}; };
    QTest::newRow("chapter order, file order within a chapter")
        << Records{rec("e5a", "Exodus 5: 1"), rec("g5", "Genesis 5: 1"), rec("e2a", "Exodus 2: 1"), rec("e5b", "Exodus 5: 9"),
                   rec("e2b", "Exodus 2"), rec("e10", "Exodus 10: 1")}
        << QStringList{"e2a", "e2b", "e5a", "e5b", "e10"} << 10;
    QTest::newRow("names lose trailing blanks only")
        << Records{rec("Ark   ", "Exodus 1: 1"), rec("  lead", "Exodus 1: 2")} << QStringList{"Ark", "  lead"} << 1;
    QTest::newRow("no chapter left out, other case left out")
        << Records{rec("x", "Exodus intro"), rec("y", "exodus 3"), rec("z", "Exodus 3: 1"), rec("w", "Exodus 0")}
        << QStringList{"z"} << 3;
    QTest::newRow("huge chapter counts as none")
        << Records{rec("h", "Exodus 2000000000000: 1"), rec("a", "Exodus 4: 1")} << QStringList{"a"} << 4;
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
    QCOMPARE(bookRecords(catalogue, "Exodus").size(),
             std::count_if(catalogue.begin(), catalogue.end(), [](auto &r) { return r.reference.startsWith("Exodus"); }));
}

void TestPictures::firstEntryOfChapter()
{
    const Records entries = buildBookPictures({{"a", "Ruth 1: 1", ""}, {"b", "Ruth 3: 1", ""}, {"c", "Ruth 3: 9", ""}}, "Ruth").entries;
    QCOMPARE(pictures::firstEntryOfChapter(entries, "Ruth", 3), 1);
    QCOMPARE(pictures::firstEntryOfChapter(entries, "Ruth", 1), 0);
    QCOMPARE(pictures::firstEntryOfChapter(entries, "Ruth", 2), -1);
    QCOMPARE(pictures::firstEntryOfChapter(entries, "Ruth", 0), -1);
}

void TestPictures::pictureFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("file"); // "" = names no file

    QTest::newRow("exact") << "Flood" << "Flood.jpg";
    QTest::newRow("extension case on disk") << "Ark" << "Ark.JPG";
    QTest::newRow("name case on disk") << "ark" << "Ark.JPG";
    QTest::newRow("trailing blanks") << "Ark   " << "Ark.JPG";
    QTest::newRow("new file") << "Tower" << "Tower.jpg";
    QTest::newRow("dots stay inside") << ".." << "...jpg";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("blanks only") << "   " << "";
    QTest::newRow("parent folder") << "../orvex" << "";
    QTest::newRow("slash") << "a/b" << "";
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
    fixture::writeFile(pics, "flood.JPG", "x");
    const QString got = pictureFile(pics, name);
    QCOMPARE(got, file.isEmpty() ? QString() : QDir(pics).filePath(file));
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
    QTest::newRow("unended file gets a line end") << QByteArray("\"a\",\"b\",\"c\"") << "New" << true << "\"a\",\"b\",\"c\"\r\n" + line;
    QTest::newRow("bare LF end") << QByteArray("\"a\",\"b\",\"c\"\n") << "New" << true << "\"a\",\"b\",\"c\"\n" + line;
    QTest::newRow("empty file") << QByteArray("") << "New" << true << line;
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
    if (ok)
        QCOMPARE(readCatalogue(path).last(), (CatalogueRecord{name, "Ruth 2: 3", "me"}));
}

void TestPictures::appendRefusesWhatCannotBeRead()
{
    QTemporaryDir dir;
    const QString missing = dir.filePath("pics2.dat");
    QVERIFY(appendCatalogueRecord(missing, {"a", "Ruth 1", ""}));
    QCOMPARE(readCatalogue(missing).size(), 1);
    QVERIFY(readCatalogue(dir.filePath("none.dat")).isEmpty());

    QDir(dir.path()).mkdir("folder.dat");
    QVERIFY(!appendCatalogueRecord(dir.filePath("folder.dat"), {"a", "Ruth 1", ""}));

    fixture::writeFile(dir.path(), "ro.dat", "\"a\",\"Ruth 1\",\"\"\r\n");
    {
        fixture::ReadOnlyFolder readOnly(dir.path());
        QFile::setPermissions(dir.filePath("ro.dat"), QFileDevice::ReadOwner);
        if (!readOnly.writable())
            QVERIFY(!appendCatalogueRecord(dir.filePath("ro.dat"), {"b", "Ruth 2", ""}));
        QFile::setPermissions(dir.filePath("ro.dat"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    QCOMPARE(readCatalogue(dir.filePath("ro.dat")).size(), 1);
}

QTEST_GUILESS_MAIN(TestPictures)
#include "tst_pictures.moc"
