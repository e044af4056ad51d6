/*
 * Checks the rules that turn typed names into file names, the bookmark record format and the note
 * text format, without opening a window. Most tests come in pairs: a function ending in _data
 * fills a table, and its partner runs once per row, taking the columns with QFETCH. File tests
 * work in a temporary folder of their own, so no test depends on another. The bookmark and note
 * tests also write back what they read and read it again, which ties writer and reader together.
 */
#include "fixture.h"
#include "notes/bookmarks.h"
#include "notes/names.h"
#include "notes/notefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace notes;

class TestNotes : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void nameToFile_data();
    void nameToFile();
    void nameReusesSpellingOnDisk();
    void bookmarkContent_data();
    void bookmarkContent();
    void bookmarkPlaces_data();
    void bookmarkPlaces();
    void listsFilesInAnyCase();
    void noteRoundTrip_data();
    void noteRoundTrip();
    void noteLoading_data();
    void noteLoading();
    void noteWritesEveryBreakAsCrLf();
};

void TestNotes::nameToFile_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("name"); // empty with a fault
    QTest::addColumn<int>("fault");

    const int none = int(NameFault::None);
    QTest::newRow("plain") << "Psalm day" << "Psalm day" << none;
    QTest::newRow("double quotes") << "\"go\"" << "''go''" << none;
    // Each separator becomes one apostrophe: the typed a/b\c has two, so the name is a'b'c.
    QTest::newRow("slash and backslash") << "a/b\\c" << "a'b'c" << none;
    // The dots may stay because both slashes are gone: with no separator left, ..'..'x is a plain
    // file name inside the folder.
    QTest::newRow("climbing out") << "../../x" << "..'..'x" << none;
    QTest::newRow("trimmed") << "  x y \t" << "x y" << none;
    QTest::newRow("empty") << "" << "" << none;
    QTest::newRow("file system marks kept") << ":*?<>|" << ":*?<>|" << none;
    QTest::newRow("device name") << "CON" << "CON" << none;
    // Length is not judged at this stage; 300 letters pass here although a file system may refuse
    // them when the file is written.
    QTest::newRow("long") << QString(300, u'n') << QString(300, u'n') << none;
    QTest::newRow("inner dots") << "a..b" << "a..b" << none;
    QTest::newRow("tab inside") << "a\tb" << "" << int(NameFault::ControlCharacter);
    QTest::newRow("line break inside") << "a\r\nb" << "" << int(NameFault::ControlCharacter);
    // The length 3 is given because the text would otherwise end at the nul and the row would test
    // a plain "a".
    QTest::newRow("nul inside") << QString::fromUtf8("a\0b", 3) << "" << int(NameFault::ControlCharacter);
    // A lone surrogate has no valid encoding as UTF-8, and it is reported with the same fault as a
    // control character. The next row shows that a complete pair passes.
    QTest::newRow("half a surrogate pair") << QString(QChar(0xd800)) + "x" << "" << int(NameFault::ControlCharacter);
    QTest::newRow("a whole pair") << QString::fromUtf8("\U0001F54A dove") << QString::fromUtf8("\U0001F54A dove") << none;
    QTest::newRow("one dot") << "." << "" << int(NameFault::OnlyDots);
    // Trimming comes before the check for dots, so " .. " is judged as ".." and refused.
    QTest::newRow("two dots") << " .. " << "" << int(NameFault::OnlyDots);
}

void TestNotes::nameToFile()
{
    QFETCH(QString, typed);
    QFETCH(QString, name);
    QFETCH(int, fault);
    QTemporaryDir dir;
    const NamedFile bookmark = bookmarkFile(dir.path(), typed);
    const NamedFile note = noteFile(dir.path(), typed);
    QCOMPARE(int(bookmark.fault), fault);
    QCOMPARE(int(note.fault), fault);
    if (fault != int(NameFault::None)) {
        // A refused name must leave the path empty, so a caller that misses the fault has no
        // usable file in hand.
        QVERIFY(bookmark.path.isEmpty());
        QVERIFY(!nameFaultText(bookmark.fault, QStringLiteral("bookmark")).isEmpty());
        return;
    }
    QCOMPARE(bookmark.name, name);
    QCOMPARE(note.name, name);
    const QFileInfo bookmarkInfo(bookmark.path);
    QCOMPARE(bookmarkInfo.fileName(), name + ".bkm");
    // Comparing the parent folder shows that no typed name, "../../x" included, leads out of the
    // folder it was given.
    QCOMPARE(bookmarkInfo.absolutePath(), QDir(dir.path()).absolutePath());
    QCOMPARE(QFileInfo(note.path).fileName(), name + ".not");
    QCOMPARE(QFileInfo(note.path).absolutePath(), QDir(dir.path()).absolutePath());
}

void TestNotes::nameReusesSpellingOnDisk()
{
    QTemporaryDir dir;
    fixture::writeFile(dir.path(), "Psalm Day.BKM", "\"Psalm Day\",\"Psalms\",\"23\"\r\n");
    // The typed name differs from the file in letter case, and so does the ending .BKM. The path
    // must be that of the existing file, or a second bookmark would appear beside it.
    QCOMPARE(QFileInfo(bookmarkFile(dir.path(), "psalm day").path).fileName(), QStringLiteral("Psalm Day.BKM"));
    QCOMPARE(readBookmark(dir.path(), "PSALM DAY")->chapter, QStringLiteral("23"));
    QVERIFY(!readBookmark(dir.path(), "Psalm").has_value());
    QVERIFY(!readBookmark(dir.path(), "..").has_value());
}

void TestNotes::bookmarkContent_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("read");
    QTest::addColumn<QStringList>("fields");

    QTest::newRow("one record") << QByteArray("\"Psalm day\",\"Psalms\",\"23\"\r\n") << true
                                << QStringList{"Psalm day", "Psalms", "23"};
    // Reading stops after three fields: name, book and chapter come from the first record, and the
    // record of "b" is ignored.
    QTest::newRow("first of two records") << QByteArray("\"a\",\"Exodus\",\"5\"\r\n\"b\",\"Ruth\",\"2\"\r\n") << true
                                          << QStringList{"a", "Exodus", "5"};
    // A line end separates fields just as a comma does, whether CR LF or LF, and the last field
    // needs neither quotes nor a line end.
    QTest::newRow("fields over lines") << QByteArray("\"a\"\r\n\"Ruth\"\n2") << true << QStringList{"a", "Ruth", "2"};
    // The byte e9 followed by a quote is not valid UTF-8, so the bytes are taken as windows-1252,
    // where it is an accented e.
    QTest::newRow("windows-1252 name") << QByteArray("\"Caf\xe9\",\"Ruth\",\"1\"\r\n") << true
                                       << QStringList{QString::fromUtf8("Caf\u00e9"), "Ruth", "1"};
    QTest::newRow("empty file") << QByteArray() << false << QStringList{};
    QTest::newRow("one field") << QByteArray("\"only\"\r\n") << false << QStringList{};
    QTest::newRow("two fields") << QByteArray("\"a\",\"Ruth\"\r\n") << false << QStringList{};
}

void TestNotes::bookmarkContent()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, read);
    QFETCH(QStringList, fields);
    const auto bookmark = parseBookmark(bytes);
    QCOMPARE(bookmark.has_value(), read);
    if (!read)
        return;
    // The extra parentheses keep the commas inside the braces from being read as further macro
    // arguments.
    QCOMPARE((QStringList{bookmark->name, bookmark->book, bookmark->chapter}), fields);
    // What the writer writes, the reader reads back.
    const auto again = parseBookmark(bookmarkRecord(*bookmark).value());
    QVERIFY(again);
    QCOMPARE((QStringList{again->name, again->book, again->chapter}), fields);
}

void TestNotes::bookmarkPlaces_data()
{
    QTest::addColumn<QString>("book");
    QTest::addColumn<QString>("chapter");
    QTest::addColumn<QString>("place"); // empty when refused

    QTest::newRow("plain") << "Exodus" << "5" << "Exodus 5";
    // The book comes back in the table's spelling and the chapter without its blanks: "1 samuel"
    // and " 3 " give 1 Samuel 3.
    QTest::newRow("book in other case") << "1 samuel" << " 3 " << "1 Samuel 3";
    // A chapter has to be a positive number, but it is not held against the length of the book, so
    // 99 passes for Ruth.
    QTest::newRow("beyond the last chapter") << "Ruth" << "99" << "Ruth 99";
    QTest::newRow("not a book") << "Narnia" << "1" << "";
    QTest::newRow("a path") << "../KJV/Genesis" << "1" << "";
    QTest::newRow("empty book") << "" << "1" << "";
    QTest::newRow("letters") << "Exodus" << "abc" << "";
    QTest::newRow("zero") << "Exodus" << "0" << "";
    QTest::newRow("negative") << "Exodus" << "-2" << "";
    QTest::newRow("empty chapter") << "Exodus" << "" << "";
}

void TestNotes::bookmarkPlaces()
{
    QFETCH(QString, book);
    QFETCH(QString, chapter);
    QFETCH(QString, place);
    const auto got = bookmarkPlace(book, chapter);
    // A refusal gives a null string, which QString treats as equal to the empty text in the table.
    QCOMPARE(got ? got->book + u' ' + got->chapter : QString(), place);
}

void TestNotes::listsFilesInAnyCase()
{
    QTemporaryDir dir;
    for (const char *name : {"b.bkm", "A.BKM", ".bkm", ".hidden.Bkm", "c.txt", "d.bkm.txt", "e.not"})
        fixture::writeFile(dir.path(), name, "x");
    // A folder with a matching ending must not be listed, since the callers treat entries as
    // files.
    QVERIFY(QDir(dir.path()).mkdir("folder.bkm"));
    // Names that start with a dot are listed too, and the ending has to be the last part:
    // d.bkm.txt stays out.
    QCOMPARE(listFiles(dir.path(), ".bkm"), (QStringList{".bkm", ".hidden.Bkm", "A.BKM", "b.bkm"}));
    QCOMPARE(listFiles(dir.path(), ".not"), (QStringList{"e.not"}));
    QCOMPARE(listFiles(dir.path() + "/missing", ".not"), QStringList{});
    QCOMPARE(listedName(".bkm"), QString());
    QCOMPARE(listedName("Psalm day.BKM"), QStringLiteral("Psalm day"));
}

void TestNotes::noteRoundTrip_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");

    // The writer puts one CR LF after the last line and the reader takes one away, so even an
    // empty text becomes one line end, and "a\n" becomes two.
    QTest::newRow("empty") << "" << QByteArray("\r\n");
    QTest::newRow("one line") << "Grace" << QByteArray("Grace\r\n");
    QTest::newRow("lines") << "a\nb" << QByteArray("a\r\nb\r\n");
    QTest::newRow("ends with a break") << "a\n" << QByteArray("a\r\n\r\n");
    QTest::newRow("only breaks") << "\n\n" << QByteArray("\r\n\r\n\r\n");
    QTest::newRow("accents") << QString::fromUtf8("Caf\u00e9 \u2014 ok") << QString::fromUtf8("Caf\u00e9 \u2014 ok\r\n").toUtf8();
}

// Save, load, save: the same bytes, and the text the editor got back is the text saved.
void TestNotes::noteRoundTrip()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(noteBytes(text), bytes);
    QCOMPARE(noteText(bytes), text);
    QCOMPARE(noteBytes(noteText(bytes)), bytes);
}

void TestNotes::noteLoading_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    QTest::newRow("written elsewhere with LF") << QByteArray("a\nb\n") << "a\nb";
    QTest::newRow("no final line end") << QByteArray("a\r\nb") << "a\nb";
    QTest::newRow("bare CR") << QByteArray("a\rb\r") << "a\nb";
    QTest::newRow("windows-1252") << QByteArray("\x93Grace\x94\r\n") << QString::fromUtf8("\u201cGrace\u201d");
    // The count of 5 covers a, nul, b, CR and LF; without it the array would end at the nul.
    QTest::newRow("nul bytes") << QByteArray("a\0b\r\n", 5) << QString::fromUtf8("a\0b", 3);
}

void TestNotes::noteLoading()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(noteText(bytes), text);
    // Once saved by the program, the note keeps its bytes from then on.
    const QByteArray saved = noteBytes(noteText(bytes));
    QCOMPARE(noteBytes(noteText(saved)), saved);
}

void TestNotes::noteWritesEveryBreakAsCrLf()
{
    // The four breaks, CR LF, CR, LF and CR LF, each become one CR LF, and the closing line end
    // makes five. Treating the CR and LF of a pair separately would give more.
    QCOMPARE(noteBytes("a\r\nb\rc\n\r\n"), QByteArray("a\r\nb\r\nc\r\n\r\n\r\n"));
    QCOMPARE(noteBytes(QString::fromUtf8("\u00e9\r")), QByteArray("\xc3\xa9\r\n\r\n"));
}

// No widgets are used here, so the program runs without a display.
QTEST_GUILESS_MAIN(TestNotes)
#include "tst_notes.moc"
