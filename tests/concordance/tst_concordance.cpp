/*
 * Runs the concordance functions, the caching Library and the tick-driven Builder on small files
 * in temporary folders, and compares the resulting bytes, counts and failure numbers with expected
 * ones. A slot ending in _data fills a table, and Qt Test runs the slot of the same name once for
 * every row. Tests that write make a QTemporaryDir of their own, so they share no state and can
 * run alone or in any order. Failure tests compare the old file's bytes before and after, because
 * a broken-off change must leave it as it was. Some tests fork child processes, to limit file
 * sizes or to let two writers compete. The last two compare the shipped data with a fresh build
 * and with the words of the Bible texts.
 */
#include "concordance/builder.h"
#include "concordance/concordancefile.h"
#include "concordance/shippedfiles.h"
#include "fixture.h"
#include "platform/textfile.h"

#include <QDir>
#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace concordance;
using text::Version;

namespace {
QString path(const QTemporaryDir &dir, const QString &name)
{
    return QDir(dir.path()).filePath(name);
}
} // namespace

// Q_OBJECT and the Q_SLOTS section are what let Qt Test find the tests by name. A new test needs
// its declaration here, and its table must carry the same name with _data added.
class TestConcordance : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void readingRules_data();
    void readingRules();
    void groupsBeyondTheCapStayInTheFile();
    void libraryReadsAgainOnlyWhenTheFileChanged();
    void appendResults_data();
    void appendResults();
    void addingToAnOldCodePageFile();
    void removeWord_data();
    void removeWord();
    void failuresKeepTheFileWhole();
    void aFullDiskLosesNothing_data();
    void aFullDiskLosesNothing();
    void twoProcessesAddingLoseNoRecord();
    void writesPastTheLimitAreRefused();
    void builder_data();
    void builder();
    void builderFailuresKeepTheOldFile_data();
    void builderFailuresKeepTheOldFile();
    void recordsAddedDuringABuildAreKept_data();
    void recordsAddedDuringABuildAreKept();
    void fourFieldBuilderWritesItsOwnFile();
    void copyNewConcordance_data();
    void copyNewConcordance();
    void bookmarkLookup_data();
    void bookmarkLookup();
    void shippedFilesEqualAFreshBuild();
    void wordListLeavesOutOnlyTheFunctionWords();
};

// One file per row: the word list, the verses of one word, and what removing a word keeps.
void TestConcordance::readingRules_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QStringList>("references");
    // The number of records left once the chosen word is taken out, not the number of words.
    QTest::addColumn<int>("keptAfterRemoval");

    // Two neighbouring Zion records form one group, so the list shows the word once while both
    // verses are found. Taking out zion leaves the grace record, hence 1.
    const QByteArray plain = "\"Zion\",\"Psalms 2 6\"\r\n\"Zion\",\"1 Peter 2 6\"\r\n\"grace\",\"John 1 14\"\r\n";
    QTest::newRow("groups in file order") << plain << QStringList{"ZION", "GRACE"} << "zion"
                                          << QStringList{"Psalms 2 6", "1 Peter 2 6"} << 1;
    // A list entry begins where the word differs from that of the record before it. The second
    // love follows hope and so gets an entry of its own, yet a lookup gathers the verses of both
    // groups.
    QTest::newRow("a word added twice gives two groups")
        << QByteArray("\"love\",\"John 3 16\"\r\n\"hope\",\"Romans 5 5\"\r\n\"love\",\"1 John 4 8\"\r\n")
        << QStringList{"LOVE", "HOPE", "LOVE"} << "LOVE" << QStringList{"John 3 16", "1 John 4 8"} << 1;
    // Lord and LORD differ as spelled and open two groups, though both are shown in capitals.
    // Lookup and removal ignore case, so both verses are found and no record is kept.
    QTest::newRow("case counts for groups, not for verses")
        << QByteArray("\"Lord\",\"Genesis 2 4\"\r\n\"LORD\",\"Exodus 3 2\"\r\n")
        << QStringList{"LORD", "LORD"} << "lord" << QStringList{"Genesis 2 4", "Exodus 3 2"} << 0;
    // An empty word in the first record does not count as a change of word, so the list starts
    // with FEAR. The later one differs from fear and does get an entry. Looking up the empty word
    // finds both records, and removing it keeps fear alone.
    QTest::newRow("empty word: no entry at the head, one after a word")
        << QByteArray("\"\",\"Genesis 1 1\"\r\n\"fear\",\"Job 1 1\"\r\n\"\",\"Job 1 2\"\r\n")
        << QStringList{"FEAR", ""} << "" << QStringList{"Genesis 1 1", "Job 1 2"} << 1;
    // Fields are taken two at a time whatever line they stand on. Three fields make one record,
    // and the third has no partner.
    QTest::newRow("odd field count drops the lone field")
        << QByteArray("\"mercy\",\"Luke 1 50\"\r\n\"mercy\"\r\n") << QStringList{"MERCY"} << "mercy"
        << QStringList{"Luke 1 50"} << 0;
    // The unclosed quote swallows the comma and the line end, so everything after it is one lone
    // field, and that is dropped as in the row above.
    QTest::newRow("open quote runs to the end")
        << QByteArray("\"peace\",\"John 14 27\"\r\n\"grace,John 1 14\r\n") << QStringList{"PEACE"} << "peace"
        << QStringList{"John 14 27"} << 0;
    // The pairs here are ZION with Psalms and 2 with 6, so the verse numbers turn up as a record
    // whose word is 2. The blank before ZION belongs to the word and must be in the lookup too.
    QTest::newRow("four-field form is read in pairs")
        << QByteArray("\" ZION\",\"Psalms\",2,6\r\n") << QStringList{" ZION", "2"} << " zion"
        << QStringList{"Psalms"} << 1;
    // The length 5 is given because fromUtf8 would otherwise stop at the NUL and yield only the
    // first two letters. The NUL must survive reading, upper-casing and comparing.
    QTest::newRow("NUL bytes")
        << QByteArray("\"ho") + '\0' + "ly\",\"Isaiah 6 3\"\r\n" << QStringList{QString::fromUtf8("HO\0LY", 5)}
        << QString::fromUtf8("ho\0ly", 5) << QStringList{"Isaiah 6 3"} << 0;
    // The byte e9 followed by a quote is not valid UTF-8, so this text can only be read in the
    // older encoding, where it is é. Upper-casing has to work beyond ASCII as well.
    QTest::newRow("Windows-1252") << QByteArray("\"caf\xe9\",\"Acts 1 1\"\r\n") << QStringList{QString::fromUtf8("CAFÉ")}
                                  << QString::fromUtf8("café") << QStringList{"Acts 1 1"} << 0;
    // Blanks around the quotes and the empty line between the records add nothing to the fields,
    // and the last record counts without a line end.
    QTest::newRow("bare LF and blanks") << QByteArray("  \"wine\" , \"John 2 3\"\n\n\"wine\",\"John 2 9\"")
                                        << QStringList{"WINE"} << "Wine" << QStringList{"John 2 3", "John 2 9"} << 0;
    QTest::newRow("empty file") << QByteArray() << QStringList{} << "x" << QStringList{} << 0;
    // The huge field is a reference, so the list stays short. The row shows that a very long line
    // is neither cut nor allowed to hide the record behind it.
    QTest::newRow("10 MB line")
        << QByteArray("\"long\",\"") + QByteArray(10 * 1024 * 1024, 'a') + "\"\r\n\"short\",\"Job 1 1\"\r\n"
        << QStringList{"LONG", "SHORT"} << "short" << QStringList{"Job 1 1"} << 1;
}

void TestConcordance::readingRules()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, chosen);
    QTemporaryDir dir;
    fixture::writeFile(dir.path(), "CONCORD.DAT", file);
    const QString name = path(dir, "CONCORD.DAT");

    // The same bytes go through the plain functions first and through Library afterwards. Both
    // must give the same list and the same verses.
    const QList<Record> records = parseRecords(platform::decodeText(file));
    QTEST(wordList(records), "words");
    QTEST(referencesOf(records, chosen), "references");
    // QTEST fetches the column by the type of the value it is given, so the size is cast to the
    // int declared in the table.
    QTEST(int(withoutWord(records, chosen).size()), "keptAfterRemoval");

    Library library;
    const auto contents = library.read(name);
    QVERIFY(contents);
    QTEST(contents->words, "words");
    QTEST(library.referencesOf(name, chosen), "references");
}

void TestConcordance::groupsBeyondTheCapStayInTheFile()
{
    QTemporaryDir dir;
    QByteArray file;
    // Writes two distinct words more than the list may hold, from w0 to the one numbered
    // maxEntries + 1. The single arg call fills both %1 places.
    for (int i = 0; i < maxEntries + 2; ++i)
        file += QStringLiteral("\"w%1\",\"Genesis 1 %1\"\r\n").arg(i).toUtf8();
    fixture::writeFile(dir.path(), "CONCORD.DAT", file);

    Library library;
    const QStringList words = library.read(path(dir, "CONCORD.DAT"))->words;
    QCOMPARE(words.size(), maxEntries);
    // Numbering starts at 0, so the last word that fits has the number maxEntries - 1.
    QCOMPARE(words.last(), QStringLiteral("W%1").arg(maxEntries - 1));
    // The very last record of the file, two places past the end of the list. A lookup must search
    // the records and not just the listed words.
    const QString beyond = QStringLiteral("w%1").arg(maxEntries + 1);
    QCOMPARE(library.referencesOf(path(dir, "CONCORD.DAT"), beyond), QStringList{QStringLiteral("Genesis 1 %1").arg(maxEntries + 1)});

    // Removal rewrites the file from its records. Were it to work from the capped list, the two
    // words beyond the cap would vanish here. W5 matches w5 alone and not w50, so exactly one
    // record goes.
    QVERIFY(concordance::removeWord(dir.path(), Version::Kjv, "W5").ok);
    const QList<Record> left = parseRecords(platform::decodeText(fixture::fileBytes(path(dir, "CONCORD.DAT"))));
    QCOMPARE(left.size(), maxEntries + 1);
    QCOMPARE(left.last(), (Record{beyond, QStringLiteral("Genesis 1 %1").arg(maxEntries + 1)}));
}

void TestConcordance::libraryReadsAgainOnlyWhenTheFileChanged()
{
    QTemporaryDir dir;
    const QString name = path(dir, "CONCORD.DAT");
    fixture::writeFile(dir.path(), "CONCORD.DAT", "\"a\",\"Job 1 1\"\r\n");
    {
        // A file just written is read again until it has settled; this one is older.
        QFile file(name);
        // ReadWrite keeps the contents, where WriteOnly would empty the file. It has to be open
        // for its time to be set.
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime));
    }
    Library library;
    Failure failure;
    const auto first = library.read(name, &failure);
    QVERIFY(first);
    // Comparing addresses shows that the second read handed out the very same object and did not
    // parse the file again.
    QCOMPARE(library.read(name).get(), first.get());

    fixture::writeFile(dir.path(), "CONCORD.DAT", "\"a\",\"Job 1 1\"\r\n\"b\",\"Job 1 2\"\r\n");
    const auto second = library.read(name);
    // The first contents are still held at this point, so a new object cannot have been given the
    // same address and the comparison means what it says.
    QVERIFY(second.get() != first.get());
    QCOMPARE(second->words, (QStringList{"A", "B"}));

    QVERIFY(QFile::remove(name));
    // Contents read earlier must not hide that the file is gone. The failure carries the number 53
    // and the full name that was asked for.
    QVERIFY(!library.read(name, &failure));
    QCOMPARE(failure.number, 53);
    QCOMPARE(failure.file, name);
}

void TestConcordance::appendResults_data()
{
    QTest::addColumn<QByteArray>("before"); // "-" for no file
    QTest::addColumn<QString>("word");
    QTest::addColumn<QStringList>("references");
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<int>("added");
    QTest::addColumn<int>("alreadyThere");

    // One record is written for each reference, in the order given, with the word repeated on
    // every line.
    QTest::newRow("creates the file") << QByteArray("-") << "Lord" << QStringList{"Genesis 2 4", "1 Samuel 3 4"}
                                      << QByteArray("\"Lord\",\"Genesis 2 4\"\r\n\"Lord\",\"1 Samuel 3 4\"\r\n") << 2
                                      << 0;
    // A double quote inside a field would end it on the next read. Two apostrophes look alike and
    // keep the record in one piece.
    QTest::newRow("a quote becomes two apostrophes")
        << QByteArray() << "say \"amen\"" << QStringList{"Psalms 106 48"}
        << QByteArray("\"say ''amen''\",\"Psalms 106 48\"\r\n") << 1 << 0;
    // The CR and LF together become a single blank, so a pasted word cannot split its record over
    // two lines.
    QTest::newRow("pasted line ends become blanks")
        << QByteArray() << "holy\r\nholy" << QStringList{"Isaiah 6 3"} << QByteArray("\"holy holy\",\"Isaiah 6 3\"\r\n")
        << 1 << 0;
    // Genesis 2 4 is already in the file under LORD, and the second Exodus 3 2 repeats one added
    // by this same call. That makes 1 added and 2 already there, and the old record keeps its
    // spelling.
    QTest::newRow("records already there, case aside, are not repeated")
        << QByteArray("\"LORD\",\"Genesis 2 4\"\r\n") << "Lord" << QStringList{"Genesis 2 4", "Exodus 3 2", "Exodus 3 2"}
        << QByteArray("\"LORD\",\"Genesis 2 4\"\r\n\"Lord\",\"Exodus 3 2\"\r\n") << 1 << 2;
    // The missing line end shows that nothing was written: adding a record would have supplied it,
    // as in the next row.
    QTest::newRow("everything there: file untouched")
        << QByteArray("\"x\",\"Job 1 1\"") << "X" << QStringList{"Job 1 1"} << QByteArray("\"x\",\"Job 1 1\"") << 0 << 1;
    QTest::newRow("a last line without its end")
        << QByteArray("\"x\",\"Job 1 1\"") << "y" << QStringList{"Job 1 2"}
        << QByteArray("\"x\",\"Job 1 1\"\r\n\"y\",\"Job 1 2\"\r\n") << 1 << 0;
    // The old record is converted along with the new one, from the single byte e9 to the two bytes
    // c3 a9, so the file never holds two encodings at once.
    QTest::newRow("a file in the old code page is written as UTF-8")
        << QByteArray("\"caf\xe9\",\"Acts 1 1\"\r\n") << "wine" << QStringList{"John 2 3"}
        << QByteArray("\"caf\xc3\xa9\",\"Acts 1 1\"\r\n\"wine\",\"John 2 3\"\r\n") << 1 << 0;
    // The mark is dropped on rewriting. Were it taken as text, it would become part of the first
    // word.
    QTest::newRow("a file with a byte-order mark") << QByteArray("\xef\xbb\xbf\"x\",\"Job 1 1\"\r\n") << "y"
                                                   << QStringList{"Job 1 2"}
                                                   << QByteArray("\"x\",\"Job 1 1\"\r\n\"y\",\"Job 1 2\"\r\n") << 1 << 0;
}

void TestConcordance::appendResults()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, word);
    QFETCH(QStringList, references);
    QTemporaryDir dir;
    // A dash means that no file is made, while an empty value still goes to writeFile. The two
    // starting states are tested apart.
    if (before != "-")
        fixture::writeFile(dir.path(), "CONCORD2.DAT", before);

    // Version::New works on CONCORD2.DAT. The last check makes sure that the KJV file was not
    // created on the way.
    const AppendResult result = concordance::appendResults(dir.path(), Version::New, word, references);
    QVERIFY(result.ok);
    QTEST(result.added, "added");
    QTEST(result.alreadyThere, "alreadyThere");
    QTEST(fixture::fileBytes(path(dir, "CONCORD2.DAT")), "after");
    QVERIFY(!QFile::exists(path(dir, "CONCORD.DAT")));
}

void TestConcordance::addingToAnOldCodePageFile()
{
    QTemporaryDir dir;
    fixture::writeFile(dir.path(), "CONCORD.DAT", "\"No\xebl\",\"Luke 2 14\"\r\n");
    const QString noel = QString::fromUtf8("Noël");

    // Luke 2 14 is found only if the byte eb is decoded to ë before the comparison. Otherwise the
    // verse would be added a second time and the count would be 2.
    const AppendResult first = concordance::appendResults(dir.path(), Version::Kjv, noel, {"Luke 2 14", "Luke 2 15"});
    QVERIFY(first.ok);
    QCOMPARE(first.added, 1);
    QCOMPARE(first.alreadyThere, 1);
    Library library;
    // By now the file has been rewritten as UTF-8. The old and the new record must still carry the
    // same spelling, or the list would show two entries.
    QCOMPARE(library.read(path(dir, "CONCORD.DAT"))->words, QStringList{QString::fromUtf8("NOËL")});

    // Ignoring case has to cover Ë and ë too, both here and in the removal below, which takes out
    // the old record together with the added one.
    const AppendResult again = concordance::appendResults(dir.path(), Version::Kjv, noel.toUpper(), {"Luke 2 15"});
    QCOMPARE(again.added, 0);
    QCOMPARE(again.alreadyThere, 1);
    QCOMPARE(concordance::removeWord(dir.path(), Version::Kjv, noel).removed, 2);
    QCOMPARE(fixture::fileBytes(path(dir, "CONCORD.DAT")), QByteArray());
}

void TestConcordance::removeWord_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<int>("removed");

    QTest::newRow("every case of the word, others kept in order")
        << QByteArray("\"Lord\",\"Genesis 2 4\"\r\n\"grace\",\"John 1 14\"\r\n\"LORD\",\"Exodus 3 2\"\r\n")
        << "LoRd" << QByteArray("\"grace\",\"John 1 14\"\r\n") << 2;
    // The blanks around the comma and the bare LF would be tidied by any rewrite, so equal bytes
    // prove that the file was left alone.
    QTest::newRow("no match: the file is not written")
        << QByteArray("\"x\" , \"Job 1 1\"\n") << "Genesis" << QByteArray("\"x\" , \"Job 1 1\"\n") << 0;
    QTest::newRow("the last word leaves an empty file") << QByteArray("\"x\",\"Job 1 1\"\r\n") << "X" << QByteArray()
                                                        << 1;
    // A quote in the middle of an unquoted field is part of its text. When another word is
    // removed, this record is written back in the standard form with quotes and CRLF.
    QTest::newRow("unquoted fields come back quoted, a stray quote as apostrophes")
        << QByteArray("a\"b,Job 1 1\r\n\"x\",\"Job 1 2\"\r\n") << "x" << QByteArray("\"a''b\",\"Job 1 1\"\r\n") << 1;
}

void TestConcordance::removeWord()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, word);
    QTemporaryDir dir;
    // The name is in small letters on purpose. On a case-sensitive file system the removal must
    // find this file and replace it under its own name, and not leave a second one in capitals
    // beside it.
    fixture::writeFile(dir.path(), "concord.dat", before);
    // A scratch file left by an old broken-off removal is never taken into the concordance.
    fixture::writeFile(dir.path(), "concord1.dat", "\"left\",\"Job 9 9\"\r\n");

    const RemoveResult result = concordance::removeWord(dir.path(), Version::Kjv, word);
    QVERIFY(result.ok);
    QTEST(result.removed, "removed");
    QTEST(fixture::fileBytes(path(dir, "concord.dat")), "after");
    QVERIFY(!QFile::exists(path(dir, "CONCORD.DAT")));
}

void TestConcordance::failuresKeepTheFileWhole()
{
    QTemporaryDir dir;
    const QByteArray before = "\"grace\",\"John 1 14\"\r\n\"faith\",\"Hebrews 11 1\"\r\n";
    fixture::writeFile(dir.path(), "CONCORD.DAT", before);

    // Nothing to add: no success, nothing written.
    const AppendResult empty = concordance::appendResults(dir.path(), Version::Kjv, "grace", {});
    // The reason text is what tells the user why nothing happened, so a refusal without one counts
    // as an error as well.
    QVERIFY(!empty.ok);
    QVERIFY(!empty.reason.isEmpty());

    // A missing file cannot lose a word.
    const RemoveResult missing = concordance::removeWord(dir.path(), Version::New, "grace");
    QVERIFY(!missing.ok);
    QCOMPARE(missing.failure.number, 53);

    {
        // The folder stays locked while this object lives. The block ends before the folder is
        // examined and before the temporary folder has to be deleted.
        fixture::ReadOnlyFolder readOnly(dir.path());
        // Root may write in a read-only folder, so there the failure cannot be brought about.
        if (readOnly.writable())
            QSKIP("cannot make a folder read-only here");
        const AppendResult added = concordance::appendResults(dir.path(), Version::Kjv, "hope", {"Romans 5 5"});
        QVERIFY(!added.ok);
        // A folder that refuses the write gives 70, distinct from the 53 of a missing file.
        QCOMPARE(added.failure.number, 70);
        QVERIFY(!added.reason.isEmpty());
        const RemoveResult removed = concordance::removeWord(dir.path(), Version::Kjv, "grace");
        QVERIFY(!removed.ok);
        QCOMPARE(removed.failure.number, 70);
    }
    QCOMPARE(fixture::fileBytes(path(dir, "CONCORD.DAT")), before);
    // No scratch file may stay behind after a failed write, and the failed removal from the other
    // version must not have created its file.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"CONCORD.DAT"});
}

namespace {
// Runs `operation` in a child process that may write files of at most `limit` bytes, as on a
// full disk; its exit status tells whether the operation said it succeeded.
template <typename Operation> bool succeedsWithFileLimit(rlim_t limit, Operation operation)
{
    // The limit cannot be raised again by an ordinary process, so it is set in a child. The test
    // process itself stays able to write.
    const pid_t child = fork();
    if (child == 0) {
        // By default this signal kills a process that writes past its limit. Once ignored, the
        // write fails with an error instead, which is what the tested code has to handle.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit size{limit, limit};
        setrlimit(RLIMIT_FSIZE, &size);
        // Leaves at once. Returning would run the rest of the test in the child and delete the
        // temporary folder under the parent, and a normal exit could print buffered output twice.
        _exit(operation() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // Only a normal exit with status 0 is a success. The status has no exit code to read when a
    // signal ended the child.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
} // namespace

void TestConcordance::aFullDiskLosesNothing_data()
{
    QTest::addColumn<QString>("operation");
    QTest::newRow("add") << "add";
    QTest::newRow("remove") << "remove";
    QTest::newRow("make") << "make";
}

void TestConcordance::aFullDiskLosesNothing()
{
    QFETCH(QString, operation);
    QTemporaryDir dir;
    // The 200 records use the words w0 to w6 in turn. Removing w3 takes out 29 and leaves 171, so
    // the rewritten file is still far above the limit.
    QByteArray before;
    for (int i = 0; i < 200; ++i)
        before += QStringLiteral("\"w%1\",\"Genesis 1 %1\"\r\n").arg(i % 7).toUtf8();
    fixture::writeFile(dir.path(), "CONCORD.DAT", before);
    fixture::writeFile(dir.path(), "KJV/Genesis.txt", "Chapter 1\r\n1 In the beginning God created the heaven.\r\n");
    fixture::writeFile(dir.path(), "conc.txt", "God\r\n");
    const QString folder = dir.path();

    // Every new file is larger than the limit.
    const bool succeeded = succeedsWithFileLimit(16, [&] {
        if (operation == "add")
            return concordance::appendResults(folder, Version::Kjv, "grace", {"John 1 14"}).ok;
        if (operation == "remove")
            return concordance::removeWord(folder, Version::Kjv, "w3").ok;
        search::BookLibrary library;
        Builder builder(library);
        // A start that fails leaves the state other than Done, so it needs no branch of its own
        // here.
        if (builder.start(folder, QDir(folder).filePath("KJV"), Version::Kjv)) {
            while (builder.tick()) {
            }
        }
        return builder.state() == Builder::State::Done;
    });
    QVERIFY(!succeeded);
    QCOMPARE(fixture::fileBytes(path(dir, "CONCORD.DAT")), before);
    // Sorting by name puts capitals before small letters, which fixes the order expected here. A
    // half-written new file would show up as a third name.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files, QDir::Name), (QStringList{"CONCORD.DAT", "conc.txt"}));
}

void TestConcordance::twoProcessesAddingLoseNoRecord()
{
    QTemporaryDir dir;
    fixture::writeFile(dir.path(), "CONCORD.DAT", "\"grace\",\"John 1 14\"\r\n");
    const QString folder = dir.path();
    // Adding means reading the file and writing it back longer. Without a lock around both steps,
    // one process would overwrite what the other had just added, and 40 rounds give that many
    // chances to collide.
    constexpr int adds = 40;
    // Each process adds its own word, one record a time, while the other does the same.
    std::vector<pid_t> children;
    for (const char *word : {"alpha", "omega"}) {
        const pid_t child = fork();
        if (child == 0) {
            bool ok = true;
            // The call stands before the && ok so that it is made even after an earlier failure.
            // The other way round, the first failure would stop the remaining adds.
            for (int i = 1; i <= adds; ++i)
                ok = concordance::appendResults(folder, Version::Kjv, word, {QStringLiteral("Psalms %1 1").arg(i)}).ok && ok;
            // Ends the child inside the loop. Otherwise the first child would go on to fork a
            // second one itself.
            _exit(ok ? 0 : 1);
        }
        children.push_back(child);
    }
    // Both writers must have finished before the file is read, or the counts below would depend on
    // timing.
    for (const pid_t child : children) {
        int status = 0;
        QCOMPARE(waitpid(child, &status, 0), child);
        QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const QList<Record> records = parseRecords(platform::decodeText(fixture::fileBytes(path(dir, "CONCORD.DAT"))));
    // The record from the start plus 40 from each process makes 81.
    QCOMPARE(records.size(), 1 + 2 * adds);
    QCOMPARE(referencesOf(records, "alpha").size(), adds);
    QCOMPARE(referencesOf(records, "omega").size(), adds);
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{"CONCORD.DAT"});
}

void TestConcordance::writesPastTheLimitAreRefused()
{
    QTemporaryDir dir;
    const QByteArray before = "\"grace\",\"John 1 14\"\r\n";
    fixture::writeFile(dir.path(), "CONCORD.DAT", before);

    // The old file has 21 bytes, which makes the limit 31. The new record needs another 21, and 42
    // is too much.
    const AppendResult added = concordance::appendResults(dir.path(), Version::Kjv, "hope", {"Romans 5 5"}, before.size() + 10);
    QVERIFY(!added.ok);
    // The refusal comes from the size rule and not from the file system, so there is no failure
    // number and the reason text has to explain it.
    QCOMPARE(added.failure.number, 0);
    QVERIFY2(added.reason.contains("CONCORD.DAT") && added.reason.contains("nothing has been written"), qPrintable(added.reason));
    QCOMPARE(added.added, 0);

    fixture::writeFile(dir.path(), "KJV/Genesis.txt", "Chapter 1\r\n1 In the beginning God created the heaven.\r\n");
    fixture::writeFile(dir.path(), "conc.txt", "God\r\nheaven\r\n");
    search::BookLibrary library;
    Builder builder(library);
    // The record for God takes 21 bytes and fits, but the one for heaven adds 24, and 45 passes
    // the limit. The start therefore succeeds and the build fails later, during its ticks.
    builder.setFileLimit(30);
    QVERIFY(builder.start(dir.path(), path(dir, "KJV"), Version::Kjv));
    while (builder.tick()) {
    }
    QCOMPARE(builder.state(), Builder::State::Failed);
    QVERIFY2(builder.reason().contains("MiB"), qPrintable(builder.reason()));
    QCOMPARE(fixture::fileBytes(path(dir, "CONCORD.DAT")), before);

    // A file past the limit is not read at all (a sparse file: no disk is used).
    QFile huge(path(dir, "CONCORD2.DAT"));
    QVERIFY(huge.open(QIODevice::WriteOnly));
    QVERIFY(huge.resize(fileLimit + 1));
    huge.close();
    Failure failure;
    QVERIFY(!Library().read(huge.fileName(), &failure));
    QCOMPARE(failure.number, platform::failureNumber(platform::FileError::TooLarge));
    // Adding has to read the file first, so it meets the same failure. The unchanged size
    // afterwards shows that the unread file was not replaced by a short new one.
    QCOMPARE(concordance::appendResults(dir.path(), Version::New, "hope", {"Romans 5 5"}).failure.number, failure.number);
    QCOMPARE(QFileInfo(huge.fileName()).size(), fileLimit + 1);
}

namespace {
// Two books of each version, enough to show the word rules; the other books are missing and
// give nothing.
void makeSmallBible(const QString &folder)
{
    // God stands in Genesis 1 1, 1 2 and 2 2. The heavens of 2 1 is there to show that a search
    // for heaven takes whole words, and Jesus opens a verse so that a first word is tried too.
    fixture::writeFile(folder, "KJV/Genesis.txt",
                       "Chapter 1\r\n1 In the beginning God created the heaven.\r\n2 And the godly "
                       "spirit of God moved.\r\n"
                       "Chapter 2\r\n1 Thus the heavens were finished.\r\n2 And God said, Let there be "
                       "light.\r\n");
    fixture::writeFile(folder, "KJV/John.txt",
                       "Chapter 1\r\n1 Now a man was sick.\r\n2 Jesus wept.\r\n3 Then said the "
                       "Jews, Behold how he loved him!\r\n");
    fixture::writeFile(folder, "NEW/NGenesis.txt",
                       "Chapter 1\r\n1 In the beginning, God created the heavens.\r\n");
    // A record that no build from these verses can produce. Its presence later tells whether the
    // file was kept or replaced.
    fixture::writeFile(folder, "CONCORD.DAT", "\"old\",\"Job 1 1\"\r\n");
}

// Returns nothing on success and a message otherwise, so that comparing the result with an empty
// array prints the reason when a test fails.
QByteArray runBuild(const QString &folder, Version version, Builder::Form form = Builder::Form::Pairs,
                    const QString &second = QString())
{
    search::BookLibrary library;
    Builder builder(library);
    const QString textFolder = QDir(folder).filePath(version == Version::Kjv ? "KJV" : "NEW");
    if (!builder.start(folder, textFolder, version, form, second))
        return "not started: " + builder.reason().toUtf8();
    int ticks = 0;
    while (builder.tick()) {
        // Turns a build that never ends into a failed comparison, where the test program would
        // otherwise hang.
        if (++ticks > 100000)
            return "endless";
    }
    return builder.state() == Builder::State::Done ? QByteArray() : "failed: " + builder.reason().toUtf8();
}
} // namespace

void TestConcordance::builder_data()
{
    QTest::addColumn<QByteArray>("wordList");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QByteArray>("concordance");

    // Jesus comes first because it is first in the list, although God appears earlier in the text.
    // Within a word the verses follow the order of the books.
    QTest::newRow("words in list order, spelled as listed, first word of a verse found")
        << QByteArray("Jesus\r\nGod\r\n") << QString()
        << QByteArray("\"Jesus\",\"John 1 2\"\r\n\"God\",\"Genesis 1 1\"\r\n\"God\",\"Genesis 1 2\"\r\n"
                      "\"God\",\"Genesis 2 2\"\r\n");
    // The blanks-only line must not become a search term, and zebra, which occurs nowhere, leaves
    // no trace in the result.
    QTest::newRow("blank lines skipped, no hits no records")
        << QByteArray("\r\n  \r\nheaven\r\n\r\nzebra\n") << QString() << QByteArray("\"heaven\",\"Genesis 1 1\"\r\n");
    // Of the three verses with God, only Genesis 2 2 also has light. The word is written as
    // listed, with a small g, though the text has a capital.
    QTest::newRow("a second term narrows every word") << QByteArray("god\r\n") << "light"
                                                       << QByteArray("\"god\",\"Genesis 2 2\"\r\n");
    QTest::newRow("a phrase") << QByteArray("he loved\r\n") << QString() << QByteArray("\"he loved\",\"John 1 3\"\r\n");
}

void TestConcordance::builder()
{
    QFETCH(QByteArray, wordList);
    QFETCH(QString, second);
    QTemporaryDir dir;
    makeSmallBible(dir.path());
    fixture::writeFile(dir.path(), "conc.txt", wordList);

    QCOMPARE(runBuild(dir.path(), Version::Kjv, Builder::Form::Pairs, second), QByteArray());
    QTEST(fixture::fileBytes(path(dir, "CONCORD.DAT")), "concordance");
    QVERIFY(!QFile::exists(path(dir, "CONCORD2.DAT")));

    // The other version writes its own file and leaves this one alone.
    const QByteArray kjv = fixture::fileBytes(path(dir, "CONCORD.DAT"));
    QCOMPARE(runBuild(dir.path(), Version::New, Builder::Form::Pairs, second), QByteArray());
    // Most of the rows find nothing in the single verse of the NEW text. The file must be written
    // even then, as a build without hits is still a finished one.
    QVERIFY(QFile::exists(path(dir, "CONCORD2.DAT")));
    QCOMPARE(fixture::fileBytes(path(dir, "CONCORD.DAT")), kjv);
}

void TestConcordance::builderFailuresKeepTheOldFile_data()
{
    QTest::addColumn<QByteArray>("wordList"); // "-": no word list
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<int>("cancelAfterTicks"); // -1: run to the end
    QTest::addColumn<int>("failure");

    // A missing word list is a file failure and carries 53. An empty one is readable but useless,
    // so it fails with number 0 and a reason.
    QTest::newRow("no word list") << QByteArray("-") << false << -1 << 53;
    QTest::newRow("empty word list") << QByteArray() << false << -1 << 0;
    QTest::newRow("only blank lines") << QByteArray("\r\n \r\n\n") << false << -1 << 0;
    QTest::newRow("cancelled") << QByteArray("God\r\nJesus\r\n") << false << 1 << 0;
    QTest::newRow("read-only data folder") << QByteArray("God\r\n") << true << -1 << 70;
}

void TestConcordance::builderFailuresKeepTheOldFile()
{
    QFETCH(QByteArray, wordList);
    QFETCH(bool, readOnly);
    QFETCH(int, cancelAfterTicks);
    QTemporaryDir dir;
    makeSmallBible(dir.path());
    if (wordList != "-")
        fixture::writeFile(dir.path(), "conc.txt", wordList);
    const QByteArray before = fixture::fileBytes(path(dir, "CONCORD.DAT"));

    search::BookLibrary library;
    Builder builder(library);
    // An empty budget keeps the ticks short, so the build is still under way when the cancel row
    // stops it.
    builder.pass().setTickBudget({});
    // Optional, so that the folder is locked in one row only, after the files are in place, and
    // can be unlocked by hand before the checks.
    std::optional<fixture::ReadOnlyFolder> locked;
    if (readOnly) {
        locked.emplace(dir.path());
        if (locked->writable())
            QSKIP("cannot make a folder read-only here");
    }
    if (builder.start(dir.path(), path(dir, "KJV"), Version::Kjv)) {
        // The counter goes up after the body, so the value 1 cancels once the second tick has
        // returned true. No tick has the number -1, and those rows run to their end.
        for (int ticks = 0; builder.tick(); ++ticks) {
            if (ticks == cancelAfterTicks)
                builder.cancel();
        }
    }
    QVERIFY(builder.state() == Builder::State::Failed || builder.state() == Builder::State::Cancelled);
    // A cancelled build is no file failure and reports 0. Nor does it need a reason, which is why
    // the next check is for failed builds only.
    QTEST(builder.failure().number, "failure");
    if (builder.state() == Builder::State::Failed)
        QVERIFY(!builder.reason().isEmpty());
    locked.reset();
    QCOMPARE(fixture::fileBytes(path(dir, "CONCORD.DAT")), before);
    QVERIFY(!QFile::exists(path(dir, "CONCORD2.DAT")));
}

void TestConcordance::recordsAddedDuringABuildAreKept_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("reference");
    QTest::addColumn<QByteArray>("after");

    const QByteArray built = "\"God\",\"Genesis 1 1\"\r\n\"God\",\"Genesis 1 2\"\r\n\"God\",\"Genesis 2 2\"\r\n";
    // The build replaces what the file held when it began, so the old record is gone, while the
    // one added meanwhile is put after the built ones.
    QTest::newRow("kept behind the build") << "hope" << "Romans 5 5" << built + "\"hope\",\"Romans 5 5\"\r\n";
    // GOD and God count as the same word here, so the added record is a duplicate of a built one
    // and the built spelling stays.
    QTest::newRow("one the build holds is not repeated") << "GOD" << "Genesis 1 2" << built;
}

void TestConcordance::recordsAddedDuringABuildAreKept()
{
    QFETCH(QString, word);
    QFETCH(QString, reference);
    QTemporaryDir dir;
    makeSmallBible(dir.path());
    fixture::writeFile(dir.path(), "conc.txt", "God\r\n");

    search::BookLibrary library;
    Builder builder(library);
    builder.pass().setTickBudget({});
    QVERIFY(builder.start(dir.path(), path(dir, "KJV"), Version::Kjv));
    // The tick must return true: it proves that the build has begun and is not yet finished, so
    // the record below really arrives in the middle.
    QVERIFY(builder.tick());
    // Another copy of the program adds a word while this one builds.
    QVERIFY(concordance::appendResults(dir.path(), Version::Kjv, word, {reference}).ok);
    while (builder.tick()) {
    }
    QCOMPARE(builder.state(), Builder::State::Done);
    QTEST(fixture::fileBytes(path(dir, "CONCORD.DAT")), "after");
}

void TestConcordance::fourFieldBuilderWritesItsOwnFile()
{
    QTemporaryDir dir;
    makeSmallBible(dir.path());
    fixture::writeFile(dir.path(), "conc.txt", "heaven\r\nwept\r\n");
    // Whatever version is being read, the one-go builder reads the KJV.
    QCOMPARE(runBuild(dir.path(), Version::New, Builder::Form::FourField), QByteArray());
    QCOMPARE(fixture::fileBytes(path(dir, fourFieldFileName)),
             QByteArray("\" HEAVEN\",\"Genesis\",1,1\r\n\" WEPT\",\"John\",1,2\r\n"));
    QCOMPARE(fixture::fileBytes(path(dir, "CONCORD.DAT")), QByteArray("\"old\",\"Job 1 1\"\r\n"));
    QVERIFY(!QFile::exists(path(dir, "CONCORD2.DAT")));
}

void TestConcordance::copyNewConcordance_data()
{
    QTest::addColumn<QByteArray>("source"); // "-": no CONCORD2.DAT
    QTest::addColumn<int>("copied");        // -1: failure
    QTest::addColumn<QByteArray>("copy");

    // The record for Zion in 1 Peter 2 6 ends the copy and is itself included, so Revelation is
    // left out and the count is 2.
    QTest::newRow("up to and including Zion in 1 Peter")
        << QByteArray("\"Zion\",\"Psalms 2 6\"\r\n\"Zion\",\"1 Peter 2 6\"\r\n\"Zion\",\"Revelation 14 1\"\r\n") << 2
        << QByteArray("\"Zion\",\"Psalms 2 6\"\r\n\"Zion\",\"1 Peter 2 6\"\r\n");
    // The stopping record is matched with case. Here zion has a small z, so the copy runs on past
    // it to the end of the file.
    QTest::newRow("without it the whole file")
        << QByteArray("\"zion\",\"1 Peter 2 6\"\r\n\"grace\",\"John 1 14\"\r\n") << 2
        << QByteArray("\"zion\",\"1 Peter 2 6\"\r\n\"grace\",\"John 1 14\"\r\n");
    QTest::newRow("no source: the old copy stays") << QByteArray("-") << -1 << QByteArray("\"earlier\",\"Job 1 1\"\r\n");
}

void TestConcordance::copyNewConcordance()
{
    QFETCH(QByteArray, source);
    QFETCH(int, copied);
    QTemporaryDir dir;
    if (source != "-")
        fixture::writeFile(dir.path(), "CONCORD2.DAT", source);
    fixture::writeFile(dir.path(), "CONCORD22.DAT", "\"earlier\",\"Job 1 1\"\r\n");

    // Twice: the copy is made anew each time, never appended.
    for (int run = 0; run < 2; ++run) {
        Failure failure;
        const auto count = concordance::copyNewConcordance(dir.path(), &failure);
        QCOMPARE(count.value_or(-1), copied);
        // A failed copy gives no count at all, which value_or turns into the -1 of the table. A
        // count of 0 would mean something else.
        if (!count)
            QCOMPARE(failure.number, 53);
    }
    QTEST(fixture::fileBytes(path(dir, "CONCORD22.DAT")), "copy");
}

void TestConcordance::bookmarkLookup_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("book"); // empty: no match
    QTest::addColumn<QString>("chapter");

    // The name is spelled as the bookmark file has it and must not be corrected here, since names
    // are compared as they stand.
    QTest::newRow("the first record of the name") << "God's Covenent" << "Genesis" << "15";
    QTest::newRow("a book with a digit") << "And Goliath" << "1 Samuel" << "17";
    QTest::newRow("names match exactly") << "the flood" << QString() << QString();
    QTest::newRow("no name") << QString() << QString() << QString();
}

void TestConcordance::bookmarkLookup()
{
    QFETCH(QString, name);
    QFETCH(QString, book);
    QTemporaryDir dir;
    fixture::writeFile(dir.path(), "bkmk.dat", storyBookmarks());
    QCOMPARE(bookmarkNames(dir.path()).size(), 35);

    const auto mark = findBookmark(dir.path(), name);
    // The table marks a name without a match by an empty book, so the two sides must agree on
    // whether there is a result.
    QCOMPARE(mark.has_value(), !book.isEmpty());
    if (mark) {
        QCOMPARE(mark->name, name);
        QCOMPARE(mark->book, book);
        QTEST(mark->chapter, "chapter");
    }

    // An unknown name and a missing file both give no bookmark. The failure number is what tells
    // them apart.
    QVERIFY(QFile::remove(path(dir, "bkmk.dat")));
    Failure failure;
    QVERIFY(!findBookmark(dir.path(), name, &failure));
    QCOMPARE(failure.number, 53);
}

void TestConcordance::shippedFilesEqualAFreshBuild()
{
    QTemporaryDir dir;
    const QDir shipped(fixture::shippedDataFolder());
    // Only the texts and the word list are copied. The finished files are not, so what is compared
    // below can only have been made by this run.
    for (const QString &version : {QStringLiteral("KJV"), QStringLiteral("NEW")}) {
        QDir().mkpath(QDir(dir.path()).filePath(version));
        for (const QString &name : QDir(shipped.filePath(version)).entryList(QDir::Files))
            QVERIFY(QFile::copy(shipped.filePath(version + "/" + name), QDir(dir.path()).filePath(version + "/" + name)));
    }
    QVERIFY(QFile::copy(shipped.filePath("conc.txt"), path(dir, "conc.txt")));

    QString reason;
    QVERIFY2(makeShippedFiles(dir.path(), &reason), qPrintable(reason));
    for (const char *name : {"CONCORD.DAT", "CONCORD2.DAT", "BKMK.DAT"}) {
        const QByteArray fresh = fixture::fileBytes(path(dir, name));
        // Two empty results would be equal as well, so the fresh file must first be shown to have
        // contents.
        QVERIFY(!fresh.isEmpty());
        // A plain comparison with the name as its message says which file differs, without
        // printing parts of a large file.
        QVERIFY2(fresh == fixture::fileBytes(shipped.filePath(name)), name);
    }
    // Each version holds the words people look up first, in its own spelling only.
    Library library;
    const auto kjv = library.read(path(dir, "CONCORD.DAT"));
    const auto web = library.read(path(dir, "CONCORD2.DAT"));
    QVERIFY(kjv && web);
    // The index is keyed by the words in capitals, so the spellings here and below must be in
    // capitals too.
    for (const char *word : {"GOD", "LORD", "JESUS", "CHRIST", "ISRAEL", "DAVID", "MOSES", "JERUSALEM", "SIN"}) {
        QVERIFY2(kjv->index.contains(word), word);
        QVERIFY2(web->index.contains(word), word);
    }
    QVERIFY(kjv->index.contains("BETH-LEHEM") && !web->index.contains("BETH-LEHEM"));
    QVERIFY(kjv->index.contains("SAVIOUR") && !kjv->index.contains("SAVIOR"));
    QVERIFY(web->index.contains("SAVIOR") && !web->index.contains("SAVIOUR"));
    // Words right after a quotation mark are found: the second version quotes speech.
    const QStringList peace = library.referencesOf(path(dir, "CONCORD2.DAT"), "peace");
    for (const char *verse : {"Mark 4 39", "John 20 19", "John 20 21", "John 20 26"})
        QVERIFY2(peace.contains(verse), verse);

    // The word list itself follows its rule.
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    // This check stands last because skipping leaves the function. Without Python the files
    // themselves have still been compared.
    if (python.isEmpty())
        QSKIP("python3 is not installed: the word list was not checked");
    QProcess check;
    check.start(python, {QStringLiteral(VELTARA_SOURCE_DIR "/tools/makeconc"), QStringLiteral("--check"), QStringLiteral("--data"),
                         fixture::shippedDataFolder()});
    // Also false when the tool could not be started, so the exit code below is read only from a
    // finished run.
    QVERIFY(check.waitForFinished(120000));
    QVERIFY2(check.exitCode() == 0, check.readAllStandardError().constData());
}

void TestConcordance::wordListLeavesOutOnlyTheFunctionWords()
{
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty())
        QSKIP("python3 is not installed: the function words cannot be asked for");
    QProcess tool;
    tool.start(python, {QStringLiteral(VELTARA_SOURCE_DIR "/tools/makeconc"), QStringLiteral("--function-words")});
    QVERIFY(tool.waitForFinished(60000));
    QCOMPARE(tool.exitCode(), 0);
    const QStringList functionWords = QString::fromUtf8(tool.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    // A rough bound, so that a tool printing nothing or far too much is reported as such and not
    // as a long difference between word sets.
    QVERIFY2(functionWords.size() > 100 && functionWords.size() < 200, "a short list of function words");

    // Words as the search compares them: letters, joined by hyphens or apostrophes inside.
    const auto key = [](QString word) { return word.toLower().replace(QChar(0x2019), u'\''); };
    // The class means word characters without digits and underscore, which leaves letters.
    // Beth-lehem is one word, while an apostrophe at the end of a word is not taken in. The
    // Unicode option makes letters outside ASCII count.
    const QRegularExpression wordPattern(QStringLiteral("[^\\W\\d_]+(?:[-'\u2019][^\\W\\d_]+)*"),
                                         QRegularExpression::UseUnicodePropertiesOption);
    const QDir shipped(fixture::shippedDataFolder());
    QSet<QString> inText;
    for (const QString &version : {QStringLiteral("KJV"), QStringLiteral("NEW")}) {
        const QDir folder(shipped.filePath(version));
        for (const QString &name : folder.entryList({QStringLiteral("*.txt")}, QDir::Files)) {
            if (name == QLatin1String("caption.txt"))
                continue;
            for (const QString &line : platform::readLines(folder.filePath(name)).value_or(QStringList{})) {
                // Verses begin with their number, so chapter headings and empty lines are passed
                // over, as are lines with a hyphen straight after the first digit.
                if (line.isEmpty() || !line.at(0).isDigit() || (line.size() > 1 && line.at(1) == u'-'))
                    continue;
                // The number ends at the first blank and the words follow it. A line with a number
                // alone has no text to take.
                const qsizetype blank = line.indexOf(u' ');
                if (blank < 0)
                    continue;
                for (const QRegularExpressionMatch &match : wordPattern.globalMatch(QStringView(line).sliced(blank + 1)))
                    inText.insert(key(match.captured()));
            }
        }
    }
    QSet<QString> listed;
    for (const QString &word : platform::readLines(shipped.filePath("conc.txt")).value_or(QStringList{})) {
        // Spellings that differ only in case or apostrophe have the same key and count as listed
        // twice, since a search would treat them alike.
        QVERIFY2(!listed.contains(key(word)), qPrintable(word + " is listed twice"));
        listed.insert(key(word));
    }

    // The words that occur but are not listed must be exactly the function words. One left out by
    // mistake shows up here, and so does a function word that was listed or never occurs.
    QSet<QString> leftOut = inText - listed;
    QCOMPARE(leftOut, QSet<QString>(functionWords.begin(), functionWords.end()));
    // The other direction: a listed word that stands nowhere in either text could never give a
    // record.
    QCOMPARE(listed - inText, QSet<QString>{});
}

// Starts without a graphical application object, so the tests need no display. The include after
// it is required because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestConcordance)
#include "tst_concordance.moc"
