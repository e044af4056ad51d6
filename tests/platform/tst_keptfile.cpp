/*
 * Checks when content read from a file may be reused, first on platform::KeptFile itself and then
 * through six readers that keep what they read. The freshness tests set a file's modification time
 * by hand and ask isFresh with a clock of their choosing. The cache test is driven by a table: a
 * row names a file, a content pattern and a closure that reads through one long-lived cache. Its
 * body takes that file through an unsettled, a settled and a restamped state, and the order of the
 * reads matters because one read decides what the cache holds for the next.
 */
#include "concordance/concordancefile.h"
#include "dictionary/dictionaryfile.h"
#include "fakeservices.h"
#include "fixture.h"
#include "platform/keptfile.h"
#include "search/textpass.h"
#include "text/bookfile.h"
#include "text/chapterindex.h"
#include "trivia/questionfile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

// Every cache of a file keeps what it read by one rule: same stamp and settled.
class TestKeptFile : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void freshnessFollowsTheClock();
    void freshnessNeedsTheSameRegularFile();
    void cachesReadAgainARewriteAtTheSameStamp_data();
    void cachesReadAgainARewriteAtTheSameStamp();
};

namespace {

// Changes the time and leaves the content alone: ReadWrite opens without truncating, and
// setFileTime needs an open file.
void setModified(const QString &path, const QDateTime &time)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(time, QFileDevice::FileModificationTime));
}

// Writes the same number of bytes over the file in place and gives it back its time: a change
// that no stamp can show.
void rewriteInPlace(const QString &path, const QByteArray &bytes)
{
    // Taken before the write, because writing moves the modification time.
    const QDateTime modified = QFileInfo(path).lastModified();
    {
        // The inner block closes the file, and so flushes its buffer, before the time is put back.
        // A flush after that would move the time again.
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // The size is part of what isFresh compares, so a replacement of another length would
        // show. "alpha" and "bravo" both have five letters, which keeps the patterns below equal
        // in length.
        QCOMPARE(file.size(), bytes.size());
        QCOMPARE(file.write(bytes), bytes.size());
    }
    setModified(path, modified);
}

} // namespace

void TestKeptFile::freshnessFollowsTheClock()
{
    QTemporaryDir dir;
    fixture::writeFile(dir.path(), QStringLiteral("kept.txt"), "one");
    const QString path = dir.filePath(QStringLiteral("kept.txt"));
    const QDateTime written = QDateTime::currentDateTime().addSecs(-3600);
    setModified(path, written);
    // The stamp is taken at construction, so the file needs its final time before this line.
    const platform::KeptFile kept(path);
    FakeClock clock;
    // Half the settling time after the write the stamp still matches, yet the answer must be no:
    // another write could follow without changing the stamp.
    clock.nowMs = written.toMSecsSinceEpoch() + platform::settleMs / 2;
    QVERIFY(!kept.isFresh(path, &clock));
    // One second beyond the settling time, to stay off the exact boundary.
    clock.nowMs = written.toMSecsSinceEpoch() + platform::settleMs + 1000;
    QVERIFY(kept.isFresh(path, &clock));
    QVERIFY(kept.isFresh(path)); // the system clock: an hour later
}

void TestKeptFile::freshnessNeedsTheSameRegularFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kept.txt"));
    const QDateTime old = QDateTime::currentDateTime().addSecs(-3600);
    // Gives each version of the file the same old time, so that a later check can fail by size or
    // kind of file but not by time.
    const auto writeOld = [&](const QByteArray &bytes) {
        fixture::writeFile(dir.path(), QStringLiteral("kept.txt"), bytes);
        setModified(path, old);
    };
    writeOld("one");
    const platform::KeptFile kept(path);
    QVERIFY(kept.isFresh(path));
    QVERIFY(!kept.isFresh(dir.filePath(QStringLiteral("other.txt"))));
    // A default-constructed KeptFile has read nothing and so matches no file, not even a settled
    // one.
    QVERIFY(!platform::KeptFile().isFresh(path));
    // Five bytes in place of three, with the modification time unchanged.
    writeOld("three"); // another size
    QVERIFY(!kept.isFresh(path));
    QVERIFY(QFile::remove(path));
    QVERIFY(!kept.isFresh(path));
    // A folder now takes the name the file had.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("kept.txt")));
    // The folder was made just now and would be refused as unsettled. A clock one hour ahead
    // removes that reason, and the KeptFile below is made from the folder itself, so the stamps
    // agree too.
    FakeClock later;
    later.nowMs = QDateTime::currentMSecsSinceEpoch() + 3600 * 1000;
    QVERIFY(!platform::KeptFile(path).isFresh(path, &later)); // a settled folder is still no file
}

using ReadThrough = std::function<QString(const QString &folder)>;
// Lets the test table store the closure type as a column value.
Q_DECLARE_METATYPE(ReadThrough)

void TestKeptFile::cachesReadAgainARewriteAtTheSameStamp_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("pattern"); // %1: alpha or bravo
    QTest::addColumn<ReadThrough>("read"); // through one kept cache, made once per row

    // The closure holds a shared pointer by value. std::function copies its target when the table
    // stores and fetches it, and all those copies must reach the same cache.
    auto books = std::make_shared<text::BookFileCache>();
    QTest::newRow("book cache") << "KJV/Genesis.txt" << "Chapter 1\r\n1 In the beginning %1\r\n"
                                << ReadThrough([books](const QString &folder) {
                                       return books->read(QDir(folder).filePath(QStringLiteral("KJV")), QStringLiteral("Genesis"), text::Version::Kjv)
                                           .value_or(QStringList())
                                           .join(u' ');
                                   });
    // The index gives chapter counts and no text, so the closure asks for both names and returns
    // the one that has a count. With "bravo",7 in the file the first question yields nothing and
    // the second yields "bravo".
    auto index = std::make_shared<text::ChapterIndex>();
    QTest::newRow("chapter index") << "bookschap.txt" << "\"%1\",7\r\n"
                                   << ReadThrough([index](const QString &folder) {
                                          return index->chapterCount(folder, QStringLiteral("alpha")) ? QStringLiteral("alpha")
                                               : index->chapterCount(folder, QStringLiteral("bravo")) ? QStringLiteral("bravo")
                                                                                                     : QString();
                                      });
    // A missing book becomes an empty string, so a failed read shows up as a missing word in the
    // test body.
    auto library = std::make_shared<search::BookLibrary>();
    QTest::newRow("search library") << "KJV/Genesis.txt" << "Chapter 1\r\n1 In the beginning %1\r\n"
                                    << ReadThrough([library](const QString &folder) {
                                           const auto *book = library->book(QDir(folder).filePath(QStringLiteral("KJV")), text::Version::Kjv, 0);
                                           return book ? QString::fromUtf8(book->text) : QString();
                                       });
    // Lower case makes the comparison independent of the case in which the library returns its
    // words.
    auto concordance = std::make_shared<concordance::Library>();
    QTest::newRow("concordance library") << "CONCORD.DAT" << "\"%1\",\"Job 1 1\"\r\n"
                                         << ReadThrough([concordance](const QString &folder) {
                                                const auto contents = concordance->read(QDir(folder).filePath(QStringLiteral("CONCORD.DAT")));
                                                return contents ? contents->words.join(u' ').toLower() : QString();
                                            });
    // The folder is a constructor argument here, and it does not exist until the row runs. The
    // outer pointer is shared by the copies of the closure; the inner one stays empty until the
    // first read builds the dictionary, which later reads use again.
    auto words = std::make_shared<std::unique_ptr<dictionary::Dictionary>>();
    QTest::newRow("dictionary") << "bbldic.dat" << "\"%1\",\"d\",\"v\",\"Job 1:1\"\r\n"
                                << ReadThrough([words](const QString &folder) {
                                       if (!*words)
                                           *words = std::make_unique<dictionary::Dictionary>(folder);
                                       return (*words)->words().words.join(u' ');
                                   });
    // Built on the first read for the same reason as the dictionary. The emptiness check comes
    // before question(0), which needs at least one question.
    auto bank = std::make_shared<std::unique_ptr<trivia::QuestionBank>>();
    QTest::newRow("questions") << "bible.trv" << "\"%1\",\"a Job 1:1\"\r\n"
                               << ReadThrough([bank](const QString &folder) {
                                      if (!*bank)
                                          *bank = std::make_unique<trivia::QuestionBank>(folder);
                                      const trivia::QuestionFile &file = (*bank)->questions();
                                      return file.isEmpty() ? QString() : file.question(0);
                                  });
}

void TestKeptFile::cachesReadAgainARewriteAtTheSameStamp()
{
    QFETCH(QString, file);
    QFETCH(QString, pattern);
    QFETCH(ReadThrough, read);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("KJV")));
    const QString path = dir.filePath(file);
    const auto content = [&](const char *word) { return pattern.arg(QLatin1String(word)).toUtf8(); };
    fixture::writeFile(QFileInfo(path).absolutePath(), QFileInfo(path).fileName(), content("alpha"));

    // Just written: a rewrite within the same tick shows no new stamp, so nothing is kept yet.
    QVERIFY(read(dir.path()).contains(QStringLiteral("alpha")));
    // Had the first read been kept, the next one would still give "alpha", as size and time are
    // the same.
    rewriteInPlace(path, content("bravo"));
    QVERIFY2(read(dir.path()).contains(QStringLiteral("bravo")), "an unsettled file was kept");

    // Settled: kept, so a change no stamp shows is not seen, and a real change is.
    setModified(path, QDateTime::currentDateTime().addSecs(-3600));
    // This read fills the cache: from here on it holds "bravo" under the settled stamp.
    QVERIFY(read(dir.path()).contains(QStringLiteral("bravo")));
    // The disk now says "alpha" and the cache "bravo", so the next answer tells which of the two
    // was used.
    rewriteInPlace(path, content("alpha"));
    QVERIFY2(read(dir.path()).contains(QStringLiteral("bravo")), "a settled, unchanged file was read again");
    // Half an hour ago is settled as well, which leaves the changed stamp as the reason to read
    // again.
    setModified(path, QDateTime::currentDateTime().addSecs(-1800));
    QVERIFY(read(dir.path()).contains(QStringLiteral("alpha")));
}

QTEST_GUILESS_MAIN(TestKeptFile)
#include "tst_keptfile.moc"
