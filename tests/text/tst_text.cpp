/*
 * Tests how book files are found, decoded, cut into chapters and cached, and how the chapter index
 * is read, kept and built. Most tests write small files into a temporary folder of their own, so
 * they share no state and can run in any order. The story and completeness tests read the shipped
 * data instead and tie its parts together: stories against the index, and the index against the
 * markers counted in the texts. Slots ending in _data supply the rows for the slot of the same
 * name.
 */
#include "fixture.h"
#include "platform/textfile.h"
#include "text/bookfile.h"
#include "text/booktable.h"
#include "text/chapterindex.h"
#include "text/stories.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace text;

class TestText : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void lineKinds_data();
    void lineKinds();
    void cutChapter_data();
    void cutChapter();
    void bookFilesOnlyFromTheBookTable_data();
    void bookFilesOnlyFromTheBookTable();
    void bookFileEncodingsAndLineEnds();
    void bookCacheSeesChangedFiles();
    void bookCacheBoundedByBytes();
    void bookFileReasons();
    void chapterIndexLookup_data();
    void chapterIndexLookup();
    void chapterIndexKeptUntilChanged();
    void chapterIndexBuilder();
    void storyTargetsAreBooks();
    void shippedTextsAreComplete_data();
    void shippedTextsAreComplete();
};

void TestText::lineKinds_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("marker");
    QTest::addColumn<bool>("anyCaseMarker");
    QTest::addColumn<bool>("verse");
    QTest::newRow("marker") << "Chapter 12" << true << true << false;
    // The two marker checks part only on case. The exact one decides where chapters begin, so a
    // line like this stays text in cutChapter and is not counted by buildChapterIndex.
    QTest::newRow("lower-case marker") << "chapter 3" << false << true << false;
    QTest::newRow("verse") << "1 In the beginning" << false << false << true;
    QTest::newRow("two-digit verse") << "12 And" << false << false << true;
    // Digits alone do not make a verse line: here a hyphen follows the number. In the next row the
    // line ends after the digit, and that does count.
    QTest::newRow("range is a title") << "1-3 Intro" << false << false << false;
    QTest::newRow("lone digit") << "7" << false << false << true;
    QTest::newRow("title") << "The First Book of Moses" << false << false << false;
    QTest::newRow("empty") << "" << false << false << false;
}

void TestText::lineKinds()
{
    QFETCH(QString, line);
    QFETCH(bool, marker);
    QCOMPARE(isChapterMarker(line), marker);
    QFETCH(bool, anyCaseMarker);
    QCOMPARE(isChapterMarkerAnyCase(line), anyCaseMarker);
    QFETCH(bool, verse);
    QCOMPARE(isVerseLine(line), verse);
}

void TestText::cutChapter_data()
{
    const QStringList book{"The Book", "Chapter 1", "1 a", "2 b", "Chapter 2", "1 c", "chapter x", "2 d"};
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("chapter");
    QTest::addColumn<QStringList>("shown");
    // The cut starts after the chapter's own marker and includes the marker of the next chapter,
    // so "Chapter 2" closes the lines of chapter 1.
    QTest::newRow("first chapter ends with next marker") << book << 1 << QStringList{"1 a", "2 b", "Chapter 2"};
    QTest::newRow("last chapter runs to the end, lower-case marker is text")
        << book << 2 << QStringList{"1 c", "chapter x", "2 d"};
    // A chapter that is not found gives the book's last line rather than an empty list. Chapter 0
    // takes the same way out.
    QTest::newRow("beyond the last shows the last line") << book << 9 << QStringList{"2 d"};
    QTest::newRow("chapter 0 shows the last line") << book << 0 << QStringList{"2 d"};
    QTest::newRow("empty chapter shows the next marker")
        << QStringList{"Chapter 1", "Chapter 2", "1 x"} << 1 << QStringList{"Chapter 2"};
    // Nothing follows this marker, so the result falls back to the last line, which is the marker
    // itself.
    QTest::newRow("marker on the last line") << QStringList{"Chapter 1", "1 a", "Chapter 2"} << 2 << QStringList{"Chapter 2"};
    // Even a book without lines gives one empty line, so in all these rows the result has at least
    // one entry.
    QTest::newRow("empty book") << QStringList{} << 1 << QStringList{""};
}

void TestText::cutChapter()
{
    QFETCH(QStringList, lines);
    QFETCH(int, chapter);
    QFETCH(QStringList, shown);
    // The text:: prefix is needed: inside this class the plain name finds the test slot cutChapter
    // first, which takes no arguments.
    QCOMPARE(text::cutChapter(lines, chapter), shown);
}

void TestText::bookFilesOnlyFromTheBookTable_data()
{
    QTest::addColumn<QString>("stem");
    QTest::addColumn<bool>("read");
    QTest::newRow("book") << "Genesis" << true;
    QTest::newRow("other case") << "gENESIS" << true;
    QTest::newRow("space in name") << "Song of Solomon" << true;
    QTest::newRow("path outside") << "../secret" << false;
    QTest::newRow("absolute path") << "/etc/passwd" << false;
    QTest::newRow("unknown name") << "Genesis2" << false;
    QTest::newRow("empty") << "" << false;
}

void TestText::bookFilesOnlyFromTheBookTable()
{
    QFETCH(QString, stem);
    QFETCH(bool, read);
    QTemporaryDir dir;
    const QString texts = dir.filePath(QStringLiteral("KJV"));
    fixture::writeFile(texts, QStringLiteral("Genesis.txt"), "Chapter 1\r\n1 x\r\n");
    fixture::writeFile(texts, QStringLiteral("Song of Solomon.txt"), "Chapter 1\r\n1 x\r\n");
    // The file really exists where "../secret" would lead from the KJV folder. That row therefore
    // fails to read because the name is not in the book table, not because there is nothing to
    // open.
    fixture::writeFile(dir.path(), QStringLiteral("secret.txt"), "Chapter 1\r\n1 secret\r\n");
    QCOMPARE(readBookFile(texts, stem, Version::Kjv).has_value(), read);
    // These two checks do not depend on the row. The table gives back its own spelling whatever
    // the case asked for, and the New version's files carry an N before the book name.
    QCOMPARE(bookTableName(QStringLiteral("1 SAMUEL")), QStringLiteral("1 Samuel"));
    QCOMPARE(bookFileName(QStringLiteral("1 Samuel"), Version::New), QStringLiteral("N1 Samuel.txt"));
}

void TestText::bookFileEncodingsAndLineEnds()
{
    QTemporaryDir dir;
    const QByteArray longVerse(100000, 'w');
    // The byte \xef is ï in Windows-1252 and, followed by a plain letter, is not valid UTF-8. The
    // long verse shows that a line of 100,000 letters arrives whole.
    fixture::writeFile(dir.path(), QStringLiteral("NExodus.txt"), "Chapter 1\n1 Mo\xefse\n2 " + longVerse + "\nChapter 2\n");
    const auto lines = readBookFile(dir.path(), QStringLiteral("Exodus"), Version::New);
    QVERIFY(lines);
    // The line end after "Chapter 2" closes that line and does not add an empty fifth one.
    QCOMPARE(lines->size(), 4);
    QCOMPARE(lines->at(1), QStringLiteral("1 Moïse"));
    // The two extra characters are the verse number and the space after it.
    QCOMPARE(lines->at(2).size(), longVerse.size() + 2);
    // The folder holds only NExodus.txt, and the Kjv version asks for the name without the N.
    QVERIFY(!readBookFile(dir.path(), QStringLiteral("Exodus"), Version::Kjv));
    // Lines ending in a bare CR, and a Windows-1252 letter as the file's last byte.
    fixture::writeFile(dir.path(), QStringLiteral("Ruth.txt"), "Chapter 1\r1 a\r2 b\rChapter 2\r1 caf\xe9");
    const auto ruth = readBookFile(dir.path(), QStringLiteral("Ruth"), Version::Kjv);
    QVERIFY(ruth);
    QCOMPARE(text::cutChapter(*ruth, 1), (QStringList{"1 a", "2 b", "Chapter 2"}));
    QCOMPARE(text::cutChapter(*ruth, 2), QStringList{QStringLiteral("1 café")});
}

void TestText::bookCacheSeesChangedFiles()
{
    QTemporaryDir dir;
    fixture::writeFile(dir.path(), QStringLiteral("Ruth.txt"), "Chapter 1\r\n1 old\r\n");
    BookFileCache cache;
    QCOMPARE(cache.read(dir.path(), QStringLiteral("Ruth"), Version::Kjv).value_or(QStringList()), (QStringList{"Chapter 1", "1 old"}));
    // The new text differs in length as well as content, so the files differ in size even if both
    // are written within one tick of the clock.
    fixture::writeFile(dir.path(), QStringLiteral("Ruth.txt"), "Chapter 1\r\n1 changed\r\n");
    QCOMPARE(cache.read(dir.path(), QStringLiteral("ruth"), Version::Kjv).value_or(QStringList()), (QStringList{"Chapter 1", "1 changed"}));
    QVERIFY(QFile::remove(dir.filePath(QStringLiteral("Ruth.txt"))));
    // Once the file is gone, the lines kept from the earlier read must not be handed out in its
    // place.
    QVERIFY(!cache.read(dir.path(), QStringLiteral("Ruth"), Version::Kjv));
    QVERIFY(!cache.read(dir.path(), QStringLiteral("../Ruth"), Version::Kjv));
}

void TestText::bookCacheBoundedByBytes()
{
    QTemporaryDir dir;
    const QByteArray book = "Chapter 1\r\n1 " + QByteArray(1000, 'v') + "\r\n";
    for (const char *name : {"Ruth.txt", "Jonah.txt", "Joel.txt"})
        fixture::writeFile(dir.path(), QString::fromLatin1(name), book);
    fixture::writeFile(dir.path(), QStringLiteral("Job.txt"), "Chapter 1\r\n1 " + QByteArray(5000, 'v') + "\r\n");
    const qint64 one = BookFileCache::costOf(*readBookFile(dir.path(), QStringLiteral("Ruth"), Version::Kjv));
    // The verse has 1002 characters, and QString stores two bytes for each, so the cost must count
    // at least 2004 bytes, not characters.
    QVERIFY(one > 2000);
    // Room for eight books but for only two and a half times the cost of one, so the byte budget
    // is what pushes a book out when the third is read.
    BookFileCache cache(8, 2 * one + one / 2);
    for (const char *stem : {"Ruth", "Jonah", "Joel"})
        QVERIFY(cache.read(dir.path(), QString::fromLatin1(stem), Version::Kjv));
    QCOMPARE(cache.count(), std::size_t(2));
    // The three files have the same content and so the same cost, which makes the sum exact
    // whichever two are kept.
    QCOMPARE(cache.bytes(), 2 * one);
    // A book beyond the budget is read but not kept, and the kept ones stay.
    const auto job = cache.read(dir.path(), QStringLiteral("Job"), Version::Kjv);
    QVERIFY(job && job->at(1).size() == 5002);
    QCOMPARE(cache.count(), std::size_t(2));
    // The count still bounds it too.
    BookFileCache small(1);
    QVERIFY(small.read(dir.path(), QStringLiteral("Ruth"), Version::Kjv));
    QVERIFY(small.read(dir.path(), QStringLiteral("Joel"), Version::Kjv));
    QCOMPARE(small.count(), std::size_t(1));
    QCOMPARE(small.bytes(), one);
}

void TestText::bookFileReasons()
{
    QTemporaryDir dir;
    // A plain open for reading on a FIFO waits for a writer, and none comes here. The reader has
    // to notice the file type without blocking, or this test would hang.
    QVERIFY(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("Ruth.txt"))).constData(), 0600) == 0);
    BookFileCache cache;
    platform::FileError why{};
    QVERIFY(!cache.read(dir.path(), QStringLiteral("Ruth"), Version::Kjv, &why));
    QCOMPARE(why, platform::FileError::NotRegular);
    // The reason still holds NotRegular from the call before, so NotFound here shows that it was
    // written anew.
    QVERIFY(!readBookFile(dir.path(), QStringLiteral("Jonah"), Version::Kjv, &why));
    QCOMPARE(why, platform::FileError::NotFound);
    // Set to a different reason first, because it already holds NotFound and the check below would
    // pass even if a refused name left it untouched.
    why = platform::FileError::CutShort;
    QVERIFY(!cache.read(dir.path(), QStringLiteral("../Ruth"), Version::Kjv, &why));
    QCOMPARE(why, platform::FileError::NotFound);
}

void TestText::chapterIndexLookup_data()
{
    QTest::addColumn<QByteArray>("index");
    QTest::addColumn<QString>("book");
    QTest::addColumn<int>("count"); // -1: none
    QTest::newRow("found") << QByteArray("\"Genesis\",50\r\n\"Exodus\",40\r\n") << "Exodus" << 40;
    QTest::newRow("any case") << QByteArray("\"genesis\",50\r\n") << "Genesis" << 50;
    QTest::newRow("later duplicate wins") << QByteArray("\"Ruth\",4\r\n\"Ruth\",5\r\n") << "Ruth" << 5;
    QTest::newRow("missing book") << QByteArray("\"Genesis\",50\r\n") << "Ruth" << -1;
    // A record that cannot be read costs only itself: the one after it is still found.
    QTest::newRow("garbled count skipped") << QByteArray("\"Ruth\",four\r\n\"Job\",42\r\n") << "Job" << 42;
    QTest::newRow("half a record") << QByteArray("\"Ruth\"") << "Ruth" << -1;
    // The length is given because the data begins with a zero byte, where an array made from a
    // plain C string would already end.
    QTest::newRow("binary junk") << QByteArray("\x00\xff\"\x01,,\r\n\r\n", 9) << "Ruth" << -1;
}

void TestText::chapterIndexLookup()
{
    QFETCH(QByteArray, index);
    QFETCH(QString, book);
    QFETCH(int, count);
    QTemporaryDir dir;
    // The odd case is deliberate: the index file must be found whatever the case of its name, also
    // on a file system that tells cases apart.
    fixture::writeFile(dir.path(), QStringLiteral("BooksChap.TXT"), index);
    const auto found = chapterCount(dir.path(), book);
    QCOMPARE(found.value_or(-1), count);
    QVERIFY(!chapterCount(dir.filePath(QStringLiteral("missing")), book));
    ChapterIndex kept;
    // The kept index must give the same answers as the free function, for the bad files too, and
    // must ignore the case of the book name.
    QCOMPARE(kept.chapterCount(dir.path(), book).value_or(-1), count);
    QCOMPARE(kept.chapterCount(dir.path(), book.toUpper()).value_or(-1), count);
}

void TestText::chapterIndexKeptUntilChanged()
{
    QTemporaryDir dir;
    QTemporaryDir other;
    const QString path = dir.filePath(QStringLiteral("bookschap.txt"));
    fixture::writeFile(dir.path(), QStringLiteral("bookschap.txt"), "\"Genesis\",50\r\n\"Exodus\",40\r\n");
    const QDateTime written = QDateTime::currentDateTime().addSecs(-60);
    // QVERIFY returns only from this lambda, so after a failure here the test is marked failed but
    // runs on.
    const auto setTime = [&](const QDateTime &time) {
        QFile file(path);
        // ReadWrite keeps the contents, where WriteOnly alone would truncate the file. The file
        // must be open for setFileTime to work.
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(time, QFileDevice::FileModificationTime));
    };
    setTime(written);
    ChapterIndex index;
    QCOMPARE(index.chapterCount(dir.path(), QStringLiteral("Genesis")), std::optional<int>(50));
    QCOMPARE(index.chapterCount(dir.path(), QStringLiteral("Exodus")), std::optional<int>(40));
    // Two books were asked for, but the file was parsed once: one parse serves the whole folder.
    QCOMPARE(index.parses(), 1);
    // Same size, same time: the file is not read again (so the kept counts are shown).
    {
        // The block closes the file before the time is put back; a write flushed later would move
        // the time again. The 12 bytes cover "Genesis",50 exactly, so the size stays the same and
        // only the last digit changes.
        QFile same(path);
        QVERIFY(same.open(QIODevice::ReadWrite));
        QCOMPARE(same.write("\"Genesis\",51"), qint64(12));
    }
    setTime(written);
    // The file now says 51, so an answer of 50 can only come from the kept counts.
    QCOMPARE(index.chapterCount(dir.path(), QStringLiteral("Genesis")), std::optional<int>(50));
    QCOMPARE(index.parses(), 1);
    // A new time alone is a change.
    setTime(written.addSecs(5));
    QCOMPARE(index.chapterCount(dir.path(), QStringLiteral("Genesis")), std::optional<int>(51));
    QCOMPARE(index.parses(), 2);
    // Gone: no count and the reason; back: read again.
    QVERIFY(QFile::remove(path));
    platform::FileError why{};
    QVERIFY(!index.chapterCount(dir.path(), QStringLiteral("Genesis"), &why));
    QCOMPARE(why, platform::FileError::NotFound);
    fixture::writeFile(dir.path(), QStringLiteral("BOOKSCHAP.TXT"), "\"Genesis\",7\r\n");
    QCOMPARE(index.chapterCount(dir.path(), QStringLiteral("genesis")), std::optional<int>(7));
    // One more than before the removal: the lookup that found no file did not count as a parse.
    QCOMPARE(index.parses(), 3);
    // Another folder has its own index.
    fixture::writeFile(other.path(), QStringLiteral("bookschap.txt"), "\"Genesis\",9\r\n");
    QCOMPARE(index.chapterCount(other.path(), QStringLiteral("Genesis")), std::optional<int>(9));
    QCOMPARE(index.chapterCount(dir.path(), QStringLiteral("Genesis")), std::optional<int>(7));
    // Two more parses: one for the other folder, and one for coming back to the first, whose
    // unchanged file is read again because the other index had taken its place.
    QCOMPARE(index.parses(), 5);
}

void TestText::chapterIndexBuilder()
{
    QTemporaryDir dir;
    // Two chapters are expected from this file: the title and the lower-case "chapter 3" do not
    // count.
    fixture::writeFile(dir.path(), QStringLiteral("Genesis.txt"), "Title\r\nChapter 1\r\n1 a\r\nChapter 2\r\nchapter 3\r\n");
    // This name and "Song of .txt" are the book names cut to eight characters, the trailing space
    // included. The builder must find such files and still write the full book name.
    fixture::writeFile(dir.path(), QStringLiteral("Deuteron.txt"), "Chapter 1\r\n");
    fixture::writeFile(dir.path(), QStringLiteral("Song of .txt"), "Chapter 1\r\nChapter 2\r\nChapter 3\r\n");
    const QStringList books{"Genesis", "Exodus", "Deuteronomy", "Song of Solomon"};
    // Exodus has no file and is left out of both the returned number and the index, instead of
    // being written with a count of zero.
    QCOMPARE(buildChapterIndex(dir.path(), books), 3);
    QCOMPARE(fixture::fileBytes(dir.filePath(QStringLiteral("bookschap.txt"))),
             QByteArray("\"Genesis\",2\r\n\"Deuteronomy\",1\r\n\"Song of Solomon\",3\r\n"));
    QCOMPARE(chapterCount(dir.path(), QStringLiteral("song of solomon")).value_or(-1), 3);
}

void TestText::storyTargetsAreBooks()
{
    QStringList names;
    for (const Story &story : stories()) {
        QVERIFY2(!bookTableName(QString::fromLatin1(story.book)).isEmpty(), story.book);
        const auto chapters = chapterCount(fixture::shippedDataFolder(), QString::fromLatin1(story.book));
        // The optional is tested before it is read, since reading an empty one is undefined. A
        // story must point to a chapter its book has.
        QVERIFY(chapters && story.chapter >= 1 && story.chapter <= *chapters);
        names.append(QString::fromLatin1(story.name));
    }
    // Duplicates go before the count, so two stories sharing a name would make the number fall
    // short.
    names.removeDuplicates();
    QCOMPARE(names.size(), 35);
}

void TestText::shippedTextsAreComplete_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<int>("version");
    QTest::newRow("KJV") << "KJV" << int(Version::Kjv);
    QTest::newRow("NEW") << "NEW" << int(Version::New);
}

void TestText::shippedTextsAreComplete()
{
    QFETCH(QString, folder);
    QFETCH(int, version);
    const QString texts = QDir(fixture::shippedDataFolder()).filePath(folder);
    int chapters = 0;
    int verses = 0;
    for (const QString &book : bookTable()) {
        const auto lines = readBookFile(texts, book, Version(version));
        QVERIFY2(lines, qPrintable(book));
        // An empty list is ruled out before first() is called, which needs at least one line.
        // Shipped books must start with a marker, with no title line before it.
        QVERIFY2(!lines->isEmpty() && isChapterMarker(lines->first()), qPrintable(book));
        int bookChapters = 0;
        for (const QString &line : *lines) {
            if (isChapterMarker(line))
                ++bookChapters;
            else if (isVerseLine(line))
                ++verses;
            else
                QFAIL(qPrintable(book + QStringLiteral(": a line that is neither marker nor verse: ") + line));
        }
        // Both versions are held to the same index, which lies in the data folder above their own
        // folders.
        QCOMPARE(bookChapters, chapterCount(fixture::shippedDataFolder(), book).value_or(-1));
        chapters += bookChapters;
    }
    QCOMPARE(chapters, 1189);
    // The total for the KJV is exact, while the other text only has to pass a lower bound.
    if (version == int(Version::Kjv))
        QCOMPARE(verses, 31102);
    else
        QVERIFY(verses > 31000);
    // The raw bytes are read here because the lines from readBookFile no longer carry their line
    // ends.
    const QByteArray genesis = fixture::fileBytes(platform::joinPath(texts, bookFileName(QStringLiteral("Genesis"), Version(version))));
    QVERIFY(genesis.contains("\r\n"));
    QVERIFY(!genesis.contains("\n\n"));
}

// The guiless main creates a QCoreApplication, so these tests run without a display.
QTEST_GUILESS_MAIN(TestText)
#include "tst_text.moc"
