/*
 * Exercises the file layer from bytes up: parsing and writing quoted records, splitting and
 * decoding text, finding names whatever their case, then reading, replacing, appending, removing
 * and locking files, and the font settings that rest on these. Functions ending in _data supply
 * rows, and the test of the same name runs once for each. Failure tests check the reported reason
 * and also that old bytes survive and no stray file remains. Tests that run out of space or hit a
 * size limit do their work in a forked child, which hands its verdict back as an exit status.
 */
#include "fixture.h"
#include "platform/filelock.h"
#include "platform/records.h"
#include "platform/textfile.h"
#include "fonts/settings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <functional>

#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace platform;

// Lets the error type be a data column, as the lock test's rows need; the macro has to stand at
// global scope.
Q_DECLARE_METATYPE(platform::FileError)

class TestPlatform : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void recordReader_data();
    void recordReader();
    void recordReaderStopsAtEnd();
    void recordLineRoundTrip();
    void recordCanHold_data();
    void recordCanHold();
    void lines_data();
    void lines();
    void decoding_data();
    void decoding();
    void namesIgnoreCase();
    void replaceKeepsOldFileOnFailure();
    void appendCreates();
    void readFailures_data();
    void readFailures();
    void failureNumbersAndTexts();
    void writesRefuseNonRegularFiles();
    void replaceReplacesTheLinkItself();
    void longNames_data();
    void longNames();
    void appendStaysInItsFolder_data();
    void appendStaysInItsFolder();
    void sizeLimitKeepsOldFiles();
    void fullDiskKeepsOldFiles();
    void settingsRefuseWhatTheRecordCannotHold_data();
    void settingsRefuseWhatTheRecordCannotHold();
    void settingsStayInTheDataFolder();
    void leadingNumbers_data();
    void leadingNumbers();
    void fileLockIsExclusiveAndLeavesNothing();
    void fileLockRefusesWhatIsNoLockFile_data();
    void fileLockRefusesWhatIsNoLockFile();
};

void TestPlatform::recordReader_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("fields");

    QTest::newRow("quoted record") << "\"Arial\",\"10\",\"Regular\"\r\n" << QStringList{"Arial", "10", "Regular"};
    QTest::newRow("quoted comma") << "\"Times, Roman\",\"12\"\r\n" << QStringList{"Times, Roman", "12"};
    // A line end closes a bare field just as a comma does, so two lines of two fields read as four
    // fields in a row; the reader itself keeps no notion of lines.
    QTest::newRow("bare number") << "\"Genesis\",50\r\n\"Exodus\",40\r\n" << QStringList{"Genesis", "50", "Exodus", "40"};
    // Line ends and blanks before a field are skipped and do not count as an empty field; only two
    // commas in a row make one, as in the "empty fields" row.
    QTest::newRow("leading blanks and line ends") << "\r\n  \"Arial\" , 10 ,x\n" << QStringList{"Arial", "10", "x"};
    QTest::newRow("junk after quote skipped") << "\"a\"junk,\"b\"\r\n" << QStringList{"a", "b"};
    QTest::newRow("empty fields") << "a,,c" << QStringList{"a", "", "c"};
    QTest::newRow("line end separates") << "\"a\"\r\n\"b\"\n\"c\"" << QStringList{"a", "b", "c"};
    QTest::newRow("unclosed quote runs to end") << "\"abc, def" << QStringList{"abc, def"};
    QTest::newRow("trailing blanks trimmed") << "abc   ,d" << QStringList{"abc", "d"};
    // Input of blanks and line ends holds no field at all, so the first read already fails.
    QTest::newRow("nothing") << "  \r\n" << QStringList{};
}

void TestPlatform::recordReader()
{
    QFETCH(QString, text);
    QFETCH(QStringList, fields);
    RecordReader reader(text);
    QStringList got;
    QString field;
    while (reader.read(field))
        got.append(field);
    QCOMPARE(got, fields);
    // A read that fails for lack of input must leave the reader at the end, not in front of unread
    // text.
    QVERIFY(reader.atEnd());
}

// The counted read is all or nothing. Three fields are asked for where two exist, so it fails and
// leaves the caller's list as it was, without the two it could have read.
void TestPlatform::recordReaderStopsAtEnd()
{
    RecordReader reader(QStringLiteral("\"Arial\",\"10\"\r\n"));
    QStringList fields{QStringLiteral("kept")};
    QVERIFY(!reader.read(3, fields));
    QCOMPARE(fields, QStringList{QStringLiteral("kept")});
}

void TestPlatform::recordLineRoundTrip()
{
    // Strings are quoted and numbers written bare, so the comma inside the last string does not
    // split it when the line is read back.
    const QByteArray line = recordLine({QStringLiteral("Song of Solomon"), qint64(8), QStringLiteral("a, b")});
    QCOMPARE(line, QByteArray("\"Song of Solomon\",8,\"a, b\"\r\n"));
    RecordReader reader(QString::fromUtf8(line));
    QStringList fields;
    QVERIFY(reader.read(3, fields));
    QCOMPARE(fields, (QStringList{"Song of Solomon", "8", "a, b"}));
}

void TestPlatform::recordCanHold_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("held");
    QTest::newRow("plain") << "Times New Roman" << true;
    QTest::newRow("comma and blanks") << "  a, b " << true;
    QTest::newRow("empty") << "" << true;
    QTest::newRow("apostrophe") << "Saint's" << true;
    QTest::newRow("megabyte") << QString(1 << 20, u'x') << true;
    // The reader takes the next quote as the end of the field, so a quote inside the text would
    // cut it short.
    QTest::newRow("quote") << "Times \"New\" Roman" << false;
    QTest::newRow("lone quote at end") << "a\"" << false;
    QTest::newRow("cr") << "a\rb" << false;
    QTest::newRow("lf") << "a\nb" << false;
    // A lone surrogate has no UTF-8 form, so writing it would change the text.
    QTest::newRow("broken utf-16") << QString(QChar(0xD800)) << false;
}

// The plain question and the checked writer must agree on every row. The text sits between two
// other fields, so one that spilled out of its quotes would upset its neighbours on reading back.
void TestPlatform::recordCanHold()
{
    QFETCH(QString, text);
    QFETCH(bool, held);
    QCOMPARE(platform::recordCanHold(text), held);
    const auto line = checkedRecordLine({QStringLiteral("x"), text, qint64(-7)});
    QCOMPARE(line.has_value(), held);
    if (!held)
        return;
    RecordReader reader(decodeText(*line));
    QStringList fields;
    QVERIFY(reader.read(3, fields));
    QCOMPARE(fields, (QStringList{"x", text, "-7"}));
    QVERIFY(reader.atEnd());
}

void TestPlatform::lines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("crlf") << "a\r\nb\r\n" << QStringList{"a", "b"};
    QTest::newRow("lf only") << "a\nb\n" << QStringList{"a", "b"};
    QTest::newRow("no final end") << "a\r\nb" << QStringList{"a", "b"};
    QTest::newRow("empty lines kept") << "a\r\n\r\nb\r\n" << QStringList{"a", "", "b"};
    QTest::newRow("empty text") << "" << QStringList{};
    QTest::newRow("bare cr") << "a\rb\r" << QStringList{"a", "b"};
    QTest::newRow("mixed ends") << "a\r\nb\rc\nd" << QStringList{"a", "b", "c", "d"};
    // The first CR is an end of its own and the CR LF after it is the second, which leaves an
    // empty line between "a" and "b".
    QTest::newRow("cr then crlf is two ends") << "a\r\r\nb" << QStringList{"a", "", "b"};
    // Only CR followed by LF makes a pair; in this order they are two ends.
    QTest::newRow("lf then cr is two ends") << "a\n\rb" << QStringList{"a", "", "b"};
}

void TestPlatform::lines()
{
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    QCOMPARE(splitLines(text), lines);
    // Writes the expected lines with the program's own line end and splits them again, so the
    // result must hold whichever ends the row began with.
    QString written;
    for (const QString &line : lines)
        written += QString::fromUtf8(textLine(line));
    QCOMPARE(splitLines(written), lines);
}

void TestPlatform::decoding_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("ascii") << QByteArray("In the beginning") << QStringLiteral("In the beginning");
    QTest::newRow("utf-8") << QByteArray("caf\xc3\xa9 \xe2\x80\x9cx\xe2\x80\x9d") << QStringLiteral("café “x”");
    // The literal is split because a hex escape takes every hex digit that follows, and "abc"
    // would become part of it.
    QTest::newRow("bom dropped") << QByteArray("\xef\xbb\xbf" "abc") << QStringLiteral("abc");
    QTest::newRow("only the first bom dropped") << QByteArray("\xef\xbb\xbf\xef\xbb\xbf" "abc") << QStringLiteral("\ufeffabc");
    // The bytes are a valid U+FFFD. A decoder that looked for this character in its output as a
    // sign of failure would wrongly fall back to Windows-1252 here.
    QTest::newRow("a replacement character of its own") << QByteArray("a\xef\xbf\xbdz") << QStringLiteral("a\ufffdz");
    QTest::newRow("windows-1252") << QByteArray("caf\xe9 \x93x\x94 \x80") << QStringLiteral("café “x” €");
    // Windows-1252 assigns no character to 0x81; the byte is kept as the code point of the same
    // value instead of being dropped.
    QTest::newRow("unassigned byte") << QByteArray("a\x81z") << QStringLiteral("a\u0081z");
    // A file valid UTF-8 up to its last bytes is Windows-1252 as a whole: no letter is lost.
    QTest::newRow("windows-1252 letter last") << QByteArray("caf\xe9") << QStringLiteral("café");
    // One bad byte at the end decides for the whole text, so the valid pair C3 AF before it comes
    // out as two letters.
    QTest::newRow("utf-8, then a windows-1252 letter last") << QByteArray("Mo\xc3\xafse caf\xe9") << QStringLiteral("MoÃ¯se café");
    QTest::newRow("utf-8 cut in its last letter")
        << QByteArray("caf\xc3\xa9 \xe2\x80") << QStringLiteral("cafÃ© â€");
    // C0 AF is a two-byte form of a character that fits in one, which UTF-8 forbids, so the bytes
    // are read as Windows-1252.
    QTest::newRow("overlong form") << QByteArray("a\xc0\xafz") << QStringLiteral("aÀ¯z");
    // ED A0 80 would encode U+D800, half of a surrogate pair, which UTF-8 does not allow either.
    QTest::newRow("surrogate half") << QByteArray("\xed\xa0\x80") << QStringLiteral("í\u00a0€");
}

void TestPlatform::decoding()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(decodeText(bytes), text);
}

// Both spellings get a file side by side further down, so this test needs a file system that tells
// upper from lower case.
void TestPlatform::namesIgnoreCase()
{
    QTemporaryDir dir;
    fixture::writeFile(dir.path(), QStringLiteral("ORVEX.CFG"), "x");
    QCOMPARE(resolvePath(dir.path(), QStringLiteral("orvex.cfg")), dir.filePath(QStringLiteral("ORVEX.CFG")));
    // A name found in no spelling comes back as asked for, so a writer can go on to create it.
    QCOMPARE(resolvePath(dir.path(), QStringLiteral("missing.txt")), dir.filePath(QStringLiteral("missing.txt")));
    // The exact name wins over a case variant.
    fixture::writeFile(dir.path(), QStringLiteral("orvex.cfg"), "y");
    QCOMPARE(resolvePath(dir.path(), QStringLiteral("orvex.cfg")), dir.filePath(QStringLiteral("orvex.cfg")));
    // A writer reuses the spelling on disk instead of making a second file.
    QTemporaryDir other;
    fixture::writeFile(other.path(), QStringLiteral("Genesis.TXT"), "old");
    QVERIFY(replaceFile(resolvePath(other.path(), QStringLiteral("genesis.txt")), "new"));
    QCOMPARE(QDir(other.path()).entryList(QDir::Files), QStringList{QStringLiteral("Genesis.TXT")});
    QCOMPARE(fixture::fileBytes(other.filePath(QStringLiteral("Genesis.TXT"))), QByteArray("new"));
}

void TestPlatform::replaceKeepsOldFileOnFailure()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("orvex.cfg"));
    fixture::writeFile(dir.path(), QStringLiteral("orvex.cfg"), "old");
    {
        // The folder stays read-only for this block. A process that can write all the same, such
        // as the superuser's, cannot provoke the failure, so the test is skipped.
        fixture::ReadOnlyFolder readOnly(dir.path());
        if (readOnly.writable())
            QSKIP("this process cannot make a folder read-only");
        FileError why{};
        QVERIFY(!replaceFile(path, "new", &why));
        QCOMPARE(why, FileError::NoAccess);
        QCOMPARE(fixture::fileBytes(path), QByteArray("old"));
        // Cleared so that the reason left by the first call cannot pass for the second one's.
        why = {};
        // This file does not exist yet, so appending has to create it, and the folder refuses
        // that.
        QVERIFY(!appendBytes(dir.filePath(QStringLiteral("new.txt")), "x", &why));
        QCOMPARE(why, FileError::NoAccess);
    }
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("orvex.cfg")});
}

void TestPlatform::appendCreates()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bookschap.txt"));
    QVERIFY(appendBytes(path, "a\r\n"));
    QVERIFY(appendBytes(path, "b\r\n"));
    QCOMPARE(fixture::fileBytes(path), QByteArray("a\r\nb\r\n"));
    // Appending creates a missing file but not the folders on the way to it.
    QVERIFY(!appendBytes(dir.filePath(QStringLiteral("no/such/folder/x.txt")), "a"));
    QVERIFY(removeFile(path));
    // Removing a file that is already gone counts as success, so callers need not check first.
    QVERIFY(removeFile(path));
    // A dangling link is removed itself; a folder is not a file to remove.
    QVERIFY(::symlink("nowhere.txt", QFile::encodeName(path).constData()) == 0);
    QVERIFY(removeFile(path));
    // Qt lists dangling links only when QDir::System is given; without it a link left behind would
    // go unnoticed.
    QVERIFY(QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot).isEmpty());
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    FileError why{};
    QVERIFY(!removeFile(dir.filePath(QStringLiteral("folder")), &why));
    QCOMPARE(why, FileError::NotRegular);
}

namespace {

// These two helpers end the whole program on failure, because without the pipe or link the test
// that asked for it would check nothing.
QString makeFifo(const QTemporaryDir &dir, const QString &name)
{
    const QString path = dir.filePath(name);
    if (::mkfifo(QFile::encodeName(path).constData(), 0600) != 0)
        qFatal("mkfifo failed");
    return path;
}

// The target is stored as given and need not exist. A relative one is resolved from the folder
// that holds the link, not from the working directory.
QString makeLink(const QString &target, const QString &link)
{
    if (::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()) != 0)
        qFatal("symlink failed");
    return link;
}

bool isLink(const QString &path)
{
    // lstat looks at the link itself where stat would follow it. A path that does not exist counts
    // as no link.
    struct stat info;
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISLNK(info.st_mode);
}

// Runs `work` in a child process that may write at most `limit` bytes to any file; returns the
// child's exit status (200 when it was killed, e.g. by SIGXFSZ). With `ignoreSignal` a write
// past the limit fails with EFBIG instead of raising the signal.
int withFileSizeLimit(rlim_t limit, const std::function<int()> &work, bool ignoreSignal = true)
{
    // The limit is set in a child because a lowered hard limit cannot be raised again without
    // special rights, and it would bind every later test and the test log as well.
    const pid_t child = ::fork();
    if (child == 0) {
        if (ignoreSignal)
            std::signal(SIGXFSZ, SIG_IGN);
        // Soft and hard limit are both lowered, and the limit applies to file size in bytes, not
        // to the amount written in one call.
        const rlimit cap{limit, limit};
        if (::setrlimit(RLIMIT_FSIZE, &cap) != 0)
            ::_exit(100);
        ::_exit(work());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // The verdict travels as an exit status, so `work` should return small numbers and keep off
    // 100, which means the limit could not be set, and 200.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 200;
}

// Runs `work` in a child process with a tmpfs of `bytes` mounted on `folder`, in a mount
// namespace of its own; returns the child's exit status, or -1 when the child could not mount
// (no right to: the caller skips).
int onTinyDisk(const QString &folder, int bytes, const std::function<int()> &work)
{
    const pid_t child = ::fork();
    if (child == 0) {
        // For 8192 bytes this gives the mount option "size=8192".
        const QByteArray options = "size=" + QByteArray::number(bytes);
        // The order matters: first a mount namespace of its own, then every mount in it made
        // private, then the tmpfs. Without the private step the new mount could spread to the
        // parent's namespace. The small disk vanishes with the child, so nothing has to be
        // unmounted.
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
            || ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, options.constData()) != 0)
            ::_exit(101);
        ::_exit(work());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // Status 101 is reserved for a failed setup, so `work` must not return it.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 101)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 200;
}

} // namespace

void TestPlatform::readFailures_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<qint64>("cap");
    QTest::addColumn<int>("reason"); // -1: read succeeds
    const qint64 cap = defaultReadCap;
    QTest::newRow("missing") << "missing" << cap << int(FileError::NotFound);
    QTest::newRow("missing folder on the way") << "missing folder" << cap << int(FileError::NotFound);
    QTest::newRow("folder") << "folder" << cap << int(FileError::NotRegular);
    // Opening a pipe for reading normally waits for a writer, so a reader that opened first and
    // asked later would hang on this row.
    QTest::newRow("named pipe, nobody writing") << "fifo" << cap << int(FileError::NotRegular);
    // The link is followed and its target judged; a device that never ends must be refused before
    // reading starts.
    QTest::newRow("/dev/zero through a link") << "zero link" << cap << int(FileError::NotRegular);
    QTest::newRow("/dev/null") << "null" << cap << int(FileError::NotRegular);
    QTest::newRow("200 MB sparse file") << "200 MB" << cap << int(FileError::TooLarge);
    QTest::newRow("one byte over a small cap") << "11 bytes" << qint64(10) << int(FileError::TooLarge);
    // The cap is inclusive: 11 bytes pass at a cap of 11 and are too large at 10.
    QTest::newRow("exactly at the cap") << "11 bytes" << qint64(11) << -1;
    // With the largest possible cap, a reader that added even one to it would overflow.
    QTest::newRow("no cap, a file that grows while read") << "proc" << std::numeric_limits<qint64>::max() << -1;
    // Files in /proc report size 0 yet have content, so the size cannot be taken as the amount to
    // read.
    QTest::newRow("a /proc file says it is empty") << "proc" << cap << -1;
    QTest::newRow("empty file") << "empty" << cap << -1;
    QTest::newRow("link to a file in another folder") << "outside link" << cap << -1;
    QTest::newRow("no permission") << "unreadable" << cap << int(FileError::NoAccess);
}

void TestPlatform::readFailures()
{
    QFETCH(QString, kind);
    QFETCH(qint64, cap);
    QFETCH(int, reason);
    QTemporaryDir dir;
    QTemporaryDir elsewhere;
    QString path = dir.filePath(QStringLiteral("file.txt"));
    QByteArray expected;
    // Filled only for the "unreadable" row, and kept out here so that it lasts until the test
    // ends.
    std::optional<fixture::ReadOnlyFolder> locked;
    if (kind == u"missing folder") {
        path = dir.filePath(QStringLiteral("no/such/file.txt"));
    } else if (kind == u"folder") {
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("file.txt")));
    } else if (kind == u"fifo") {
        path = makeFifo(dir, QStringLiteral("file.txt"));
    } else if (kind == u"zero link") {
        makeLink(QStringLiteral("/dev/zero"), path);
    } else if (kind == u"null") {
        path = QStringLiteral("/dev/null");
    } else if (kind == u"200 MB") {
        fixture::writeFile(dir.path(), QStringLiteral("file.txt"), "");
        // Growing the file by truncate gives it a length of 200 * 1048576 bytes with almost no
        // disk space used.
        QVERIFY(::truncate(QFile::encodeName(path).constData(), 200 << 20) == 0);
    } else if (kind == u"11 bytes") {
        // Nine characters plus CR and LF make the 11 bytes that the two cap rows count on.
        expected = "Chapter 1\r\n";
        fixture::writeFile(dir.path(), QStringLiteral("file.txt"), expected);
    } else if (kind == u"proc") {
        path = QStringLiteral("/proc/self/cmdline");
        // The kernel lists the arguments of the process with a zero byte after each, so the
        // expected content is built the same way.
        for (const QString &argument : QCoreApplication::arguments())
            expected += QFile::encodeName(argument) + '\0';
    } else if (kind == u"empty") {
        fixture::writeFile(dir.path(), QStringLiteral("file.txt"), "");
    } else if (kind == u"outside link") {
        expected = "\"Genesis\",50\r\n";
        fixture::writeFile(elsewhere.path(), QStringLiteral("real.txt"), expected);
        makeLink(elsewhere.filePath(QStringLiteral("real.txt")), path);
    } else if (kind == u"unreadable") {
        fixture::writeFile(dir.path(), QStringLiteral("file.txt"), "x");
        QFile::setPermissions(path, QFileDevice::Permissions());
        locked.emplace(dir.path());
        // A process that may write into a read-only folder also reads files without permission, so
        // NoAccess could not occur.
        if (locked->writable())
            QSKIP("this process cannot give up its right to read every file");
    }
    // No row expects CutShort, so a call that fails without setting a reason is caught.
    FileError why = FileError::CutShort;
    const auto bytes = readBytes(path, &why, cap);
    if (reason < 0) {
        QVERIFY(bytes);
        QCOMPARE(*bytes, expected);
        QCOMPARE(readText(path, nullptr, cap), std::optional<QString>(QString::fromUtf8(expected)));
        return;
    }
    QVERIFY(!bytes);
    QCOMPARE(int(why), reason);
    // The text and line readers pass the reason on.
    why = FileError::CutShort;
    QVERIFY(!readLines(path, &why, cap));
    QCOMPARE(int(why), reason);
}

void TestPlatform::failureNumbersAndTexts()
{
    const QList<std::pair<FileError, int>> classic{
        {FileError::NotFound, 53}, {FileError::NoAccess, 70}, {FileError::NotRegular, 75},
        {FileError::TooLarge, 7},  {FileError::CutShort, 62}, {FileError::WriteFailed, 61},
        {FileError::OutsideFolder, 75}, {FileError::NameTooLong, 75}};
    QSet<QString> texts;
    for (const auto &[why, number] : classic) {
        QCOMPARE(failureNumber(why), number);
        QVERIFY(describe(why).endsWith(u'.'));
        texts.insert(describe(why));
    }
    // A set drops duplicates, so equal sizes prove that every reason has its own text, even the
    // three that share the number 75.
    QCOMPARE(texts.size(), classic.size());
}

void TestPlatform::writesRefuseNonRegularFiles()
{
    QTemporaryDir dir;
    const QString fifo = makeFifo(dir, QStringLiteral("bookschap.txt"));
    FileError why = FileError::CutShort;
    // Must fail at once: opening a pipe for writing can wait for a reader, and none exists here.
    QVERIFY(!appendBytes(fifo, "x", &why));
    QCOMPARE(why, FileError::NotRegular);
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("orvex.cfg")));
    why = FileError::CutShort;
    QVERIFY(!replaceFile(dir.filePath(QStringLiteral("orvex.cfg")), "x", &why));
    QCOMPARE(why, FileError::NotRegular);
    // System makes the pipe show up and Hidden any dot file, so exactly these two entries means no
    // temporary file stayed behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
             (QStringList{"bookschap.txt", "orvex.cfg"}));
}

void TestPlatform::replaceReplacesTheLinkItself()
{
    QTemporaryDir dir;
    QTemporaryDir elsewhere;
    const QString outside = elsewhere.filePath(QStringLiteral("precious.txt"));
    fixture::writeFile(elsewhere.path(), QStringLiteral("precious.txt"), "keep me");
    const QString link = makeLink(outside, dir.filePath(QStringLiteral("orvex.cfg")));
    const QString dangling = makeLink(elsewhere.filePath(QStringLiteral("nothing.txt")), dir.filePath(QStringLiteral("b.txt")));
    // The new file takes the link's own place, so the target keeps its bytes, and for the dangling
    // link no target is created.
    QVERIFY(replaceFile(link, "new"));
    QVERIFY(replaceFile(dangling, "new too"));
    QCOMPARE(fixture::fileBytes(outside), QByteArray("keep me"));
    QCOMPARE(QDir(elsewhere.path()).entryList(QDir::Files), QStringList{QStringLiteral("precious.txt")});
    QVERIFY(!isLink(link));
    QCOMPARE(fixture::fileBytes(link), QByteArray("new"));
    QCOMPARE(fixture::fileBytes(dangling), QByteArray("new too"));
    // A replaced file keeps its permissions and leaves no temporary file behind.
    QVERIFY(QFile::setPermissions(link, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QVERIFY(replaceFile(link, "again"));
    // Qt also reports what the current user may do, in the 0x0700 bits. The mask leaves these out
    // and keeps owner, group and other, which are what was set.
    const QFile::Permissions ownerGroupOther(0x7077);
    QCOMPARE(QFile::permissions(link) & ownerGroupOther, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System), (QStringList{"b.txt", "orvex.cfg"}));
}

void TestPlatform::longNames_data()
{
    QTest::addColumn<QString>("name");
    const QString e = QString::fromUtf8("\u00e9");           // two bytes in UTF-8
    const QString dove = QString::fromUtf8("\U0001F54A");    // four bytes
    // The rows crowd around 255, a common limit for a name in bytes. Names that just fit are the
    // hard case: a temporary name made by adding a few letters to one of them would no longer fit.
    for (const int bytes : {200, 236, 240, 251, 255, 256, 300})
        QTest::addRow("%d ASCII bytes", bytes) << QString(bytes, u'n');
    QTest::newRow("254 bytes of two-byte letters") << e.repeated(127);
    QTest::newRow("256 bytes of two-byte letters") << e.repeated(128);
    QTest::newRow("252 bytes of four-byte letters") << dove.repeated(63);
    QTest::newRow("256 bytes of four-byte letters") << dove.repeated(64);
    // 251 single bytes and one letter of four give exactly 255.
    QTest::newRow("255 bytes, mixed") << QString(251, u'n') + dove;
}

// Every name the file system takes can be replaced, once created and over an old file; one it
// refuses is reported as too long, naming the limit, and leaves nothing behind.
void TestPlatform::longNames()
{
    QFETCH(QString, name);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    const int limit = nameLimit(dir.path());
    // The limit counts encoded bytes, not characters: 128 two-byte letters are 256 bytes and do
    // not fit in 255. Asking the file system for its limit keeps the expectation right where it
    // differs.
    const bool fits = QFile::encodeName(name).size() <= limit;
    FileError why = FileError::CutShort;
    QCOMPARE(replaceFile(path, "first", &why), fits);
    if (fits) {
        QVERIFY(replaceFile(path, "second", &why));
        QCOMPARE(readBytes(path).value_or(QByteArray()), QByteArray("second"));
        QVERIFY(appendBytes(path, "!", &why));
        // After two replaces and an append the folder holds just this name, so no temporary file
        // remains.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{name});
        return;
    }
    QCOMPARE(int(why), int(FileError::NameTooLong));
    QVERIFY2(describe(why, path).contains(QString::number(limit) + " bytes"), qPrintable(describe(why, path)));
    QVERIFY(!appendBytes(path, "x", &why));
    QCOMPARE(int(why), int(FileError::NameTooLong));
    // Reading reports the long name as such too, and not as a file that was not found.
    QVERIFY(!readBytes(path, &why));
    QCOMPARE(int(why), int(FileError::NameTooLong));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{});
}

void TestPlatform::appendStaysInItsFolder_data()
{
    QTest::addColumn<QString>("target");  // where the link points, relative to the folder; "@" = the other folder
    QTest::addColumn<bool>("written");
    // What decides is where the link finally ends: inside the folder the append goes through,
    // whether or not the target exists yet; outside it is refused.
    QTest::newRow("link to a file elsewhere") << "@/precious.txt" << false;
    QTest::newRow("dangling link elsewhere") << "@/new.txt" << false;
    QTest::newRow("relative link out") << "../out.txt" << false;
    QTest::newRow("chain of links ending elsewhere") << "chain" << false;
    QTest::newRow("link to a file beside it") << "real.txt" << true;
    QTest::newRow("dangling link beside it") << "later.txt" << true;
}

void TestPlatform::appendStaysInItsFolder()
{
    QFETCH(QString, target);
    QFETCH(bool, written);
    QTemporaryDir top;
    const QString folder = top.filePath(QStringLiteral("data"));
    const QString elsewhere = top.filePath(QStringLiteral("other"));
    fixture::writeFile(folder, QStringLiteral("real.txt"), "a\r\n");
    fixture::writeFile(elsewhere, QStringLiteral("precious.txt"), "keep me");
    // Here bookschap.txt points to "hop" in the same folder, and "hop" points out of it. Checking
    // only the first step would let this through.
    if (target == u"chain") {
        makeLink(elsewhere + QStringLiteral("/precious.txt"), folder + QStringLiteral("/hop"));
        target = QStringLiteral("hop");
    }
    // Only targets with "@" change; the others stay relative and are resolved from the data
    // folder, so "../out.txt" means a file directly in `top`.
    target.replace(u'@', elsewhere);
    const QString link = makeLink(target, folder + QStringLiteral("/bookschap.txt"));
    // Lists name and content of every file directly in `top` and in the other folder, so both a
    // changed file and a newly created one show up as a difference.
    const auto snapshot = [&] {
        QStringList seen;
        for (const QString &where : {top.path(), elsewhere}) {
            for (const QFileInfo &file : QDir(where).entryInfoList(QDir::Files))
                seen << file.filePath() + u'=' + QString::fromUtf8(fixture::fileBytes(file.filePath()));
        }
        return seen;
    };
    const QStringList before = snapshot();
    FileError why = FileError::CutShort;
    QCOMPARE(appendBytes(link, "b\r\n", &why), written);
    if (!written) {
        QCOMPARE(why, FileError::OutsideFolder);
        QCOMPARE(snapshot(), before);
    } else {
        // Reads through the link. The existing file ends as "a" and "b" lines and the new one
        // holds "b" alone, so only the ending is compared.
        QVERIFY(fixture::fileBytes(link).endsWith("b\r\n"));
    }
}

void TestPlatform::sizeLimitKeepsOldFiles()
{
    QTemporaryDir dir;
    const QByteArray saved = "\"Courier New\",\"14\",\"Bold\"\r\n";
    fixture::writeFile(dir.path(), QStringLiteral("orvex.cfg"), saved);
    fixture::writeFile(dir.path(), QStringLiteral("bookschap.txt"), "\"Genesis\",50\r\n");
    // The 200-letter name makes a record of 219 bytes, far over the 64 allowed below but well
    // under the megabyte allowed later.
    const fonts::FontChoice longer{QString(200, u'x'), QStringLiteral("12"), QStringLiteral("Regular")};
    // Each child leaves its verdict in its exit status: 0 when the call said it failed.
    const int save = withFileSizeLimit(64, [&] {
        QString message;
        if (fonts::writeSettings(dir.path(), longer, &message))
            return 1;
        return message.contains(QStringLiteral("disk may be full")) ? 0 : 2;
    });
    QCOMPARE(save, 0);
    // 65 bytes are one more than the limit.
    const int replace = withFileSizeLimit(64, [&] {
        FileError why{};
        return !replaceFile(dir.filePath(QStringLiteral("orvex.cfg")), QByteArray(65, 'x'), &why)
                && why == FileError::WriteFailed ? 0 : 1;
    });
    QCOMPARE(replace, 0);
    const int append = withFileSizeLimit(20, [&] {
        FileError why{};
        return !appendBytes(dir.filePath(QStringLiteral("bookschap.txt")), "\"Exodus\",40\r\n", &why)
                && why == FileError::WriteFailed ? 0 : 1;
    });
    QCOMPARE(append, 0);
    // The writers check the limit first, so a program that does not ignore the signal lives on.
    const int unguarded = withFileSizeLimit(20, [&] {
        return !fonts::writeSettings(dir.path(), longer)
                && !appendBytes(dir.filePath(QStringLiteral("bookschap.txt")), "\"Exodus\",40\r\n") ? 0 : 1;
    }, false);
    QCOMPARE(unguarded, 0);
    // Under the limit the same calls succeed in a child too.
    QCOMPARE(withFileSizeLimit(1 << 20, [&] { return fonts::writeSettings(dir.path(), longer) ? 0 : 1; }), 0);
    // Read in the parent, which has no limit; the child's write is on the shared disk.
    QCOMPARE(fonts::readSettings(dir.path()), std::optional<fonts::FontChoice>(longer));
    QVERIFY(fonts::writeSettings(dir.path(), fonts::FontChoice{QStringLiteral("Courier New"), QStringLiteral("14"), QStringLiteral("Bold")}));
    QCOMPARE(fixture::fileBytes(dir.filePath(QStringLiteral("orvex.cfg"))), saved);
    // The earlier appends failed in their children, so the file must still hold its first line and
    // nothing else.
    QCOMPARE(fixture::fileBytes(dir.filePath(QStringLiteral("bookschap.txt"))), QByteArray("\"Genesis\",50\r\n"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"bookschap.txt", "orvex.cfg"}));
}

void TestPlatform::fullDiskKeepsOldFiles()
{
    QTemporaryDir dir;
    // Everything happens on the small disk, so the child checks the files itself.
    const int verdict = onTinyDisk(dir.path(), 8192, [&] {
        const QByteArray saved = "\"Courier New\",\"14\",\"Bold\"\r\n";
        if (!replaceFile(dir.filePath(QStringLiteral("orvex.cfg")), saved)
            || !appendBytes(dir.filePath(QStringLiteral("bookschap.txt")), "\"Genesis\",50\r\n"))
            return 1;
        QString message;
        // A name of 65536 letters cannot fit on a disk of 8192 bytes.
        if (fonts::writeSettings(dir.path(), {QString(65536, u'x'), QStringLiteral("10"), QStringLiteral("Bold")}, &message))
            return 2;
        FileError why{};
        if (appendBytes(dir.filePath(QStringLiteral("bookschap.txt")), QByteArray(65536, 'x'), &why) || why != FileError::WriteFailed)
            return 3;
        // A file that has gone missing gives an empty optional, which is also unequal, so loss and
        // damage both end in 4.
        if (readBytes(dir.filePath(QStringLiteral("orvex.cfg"))) != saved
            || readBytes(dir.filePath(QStringLiteral("bookschap.txt"))) != QByteArray("\"Genesis\",50\r\n"))
            return 4;
        if (QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size() != 2)
            return 5;
        return message.contains(QStringLiteral("disk may be full")) ? 0 : 6;
    });
    if (verdict < 0)
        QSKIP("this process cannot mount a small disk");
    QCOMPARE(verdict, 0);
}

void TestPlatform::settingsRefuseWhatTheRecordCannotHold_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("style");
    QTest::addColumn<QString>("mentioned"); // empty: saved and read back whole
    // A quote or a line end would break the record, so the save is refused; a comma is harmless
    // inside quotes, and length alone is no reason to refuse.
    QTest::newRow("quote in the name") << "Times\" Bold" << "Regular" << "font name";
    QTest::newRow("line end in the style") << "Arial" << "Bold\r\nItalic" << "font style";
    QTest::newRow("comma in the name") << "Times, Roman" << "Italic" << "";
    QTest::newRow("megabyte name") << QString(1 << 20, u'n') << "Bold" << "";
}

void TestPlatform::settingsRefuseWhatTheRecordCannotHold()
{
    QFETCH(QString, name);
    QFETCH(QString, style);
    QFETCH(QString, mentioned);
    QTemporaryDir dir;
    const QByteArray saved = "\"Courier New\",\"14\",\"Bold\"\r\n";
    fixture::writeFile(dir.path(), QStringLiteral("orvex.cfg"), saved);
    const fonts::FontChoice choice{name, QStringLiteral("12"), style};
    QString message;
    const bool written = fonts::writeSettings(dir.path(), choice, &message);
    // A row that mentions nothing must be saved and any other must not.
    QCOMPARE(written, mentioned.isEmpty());
    if (written) {
        QCOMPARE(fonts::readSettings(dir.path()), std::optional<fonts::FontChoice>(choice));
        return;
    }
    QVERIFY2(message.contains(mentioned) && message.contains(u'"'), qPrintable(message));
    // The same text can be had without trying to write, so a caller can ask beforehand and show
    // what saving would have said.
    QCOMPARE(fonts::settingsRefusal(choice), std::optional<QString>(message));
    QCOMPARE(fixture::fileBytes(dir.filePath(QStringLiteral("orvex.cfg"))), saved);
}

void TestPlatform::settingsStayInTheDataFolder()
{
    QTemporaryDir dataFolder;
    QTemporaryDir elsewhere;
    const QString outside = elsewhere.filePath(QStringLiteral("precious.cfg"));
    const QString settings = dataFolder.filePath(QStringLiteral("orvex.cfg"));
    // Start-up through a dangling link out of the folder creates nothing anywhere.
    makeLink(outside, settings);
    FileError why{};
    // Creating the file through the link would put it in the other folder, so the call fails and
    // names the reason.
    QVERIFY(!fonts::ensureSettingsFile(dataFolder.path(), &why));
    QCOMPARE(why, FileError::OutsideFolder);
    QVERIFY(!QFile::exists(outside));
    // A link to a settings file elsewhere is read as the file, and Save replaces the link.
    const QByteArray theirs = "\"Georgia\",\"18\",\"Italic\"\r\n";
    fixture::writeFile(elsewhere.path(), QStringLiteral("precious.cfg"), theirs);
    // The link is unchanged but its target now exists. Nothing has to be created, so the same call
    // succeeds.
    QVERIFY(fonts::ensureSettingsFile(dataFolder.path()));
    const auto read = fonts::readSettings(dataFolder.path());
    QVERIFY(read);
    QCOMPARE(read->name, QStringLiteral("Georgia"));
    // Saving puts a real file where the link was; writing through it would have overwritten the
    // settings in the other folder.
    QVERIFY(fonts::writeSettings(dataFolder.path(), fonts::defaultFontChoice()));
    QCOMPARE(fixture::fileBytes(outside), theirs);
    QVERIFY(!isLink(settings));
    QCOMPARE(fixture::fileBytes(settings), QByteArray("\"Arial\",\"10\",\"Regular\"\r\n"));
    // A short record is cut short.
    fixture::writeFile(dataFolder.path(), QStringLiteral("orvex.cfg"), "\"Arial\",\"10\"\r\n");
    // The record has two of its three fields. `why` still holds OutsideFolder from above, so the
    // check below also proves that it is set anew.
    QVERIFY(!fonts::readSettings(dataFolder.path(), &why));
    QCOMPARE(why, FileError::CutShort);
}

void TestPlatform::leadingNumbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("number");
    QTest::newRow("plain") << "17" << 17;
    QTest::newRow("empty") << "" << 0;
    // Text without a number gives 0, so a caller cannot tell it from a written "0".
    QTest::newRow("text") << "abc" << 0;
    // Leading blanks are skipped and reading stops at the first character that is no digit.
    QTest::newRow("number then text") << " 12abc" << 12;
    // A number too large for an int stops at the greatest int and does not wrap around.
    QTest::newRow("huge") << "99999999999999" << std::numeric_limits<int>::max();
}

void TestPlatform::leadingNumbers()
{
    QFETCH(QString, text);
    QFETCH(int, number);
    QCOMPARE(leadingNumber(text), number);
}

void TestPlatform::fileLockIsExclusiveAndLeavesNothing()
{
    QTemporaryDir dir;
    const QString lockPath = platform::lockPathFor(dir.filePath("CONCORD.DAT"));
    QCOMPARE(lockPath, dir.filePath("CONCORD.DAT.lock"));
    {
        // The lock lasts as long as the object, so the block sets how long the file is locked.
        const platform::FileLock first(lockPath);
        QVERIFY(first.held());
        // Another open of the lock file (as another process has) waits, then gives up.
        const platform::FileLock second(lockPath, std::chrono::milliseconds(30));
        QVERIFY(!second.held());
        // busy() tells a lock held by someone else, which is worth another try, from a file that
        // cannot be locked at all.
        QVERIFY(second.busy());
    }
    // The lock file is gone once the holder ends, and the attempt that failed has left none behind
    // either.
    QVERIFY(!QFile::exists(lockPath));
    // A wait of zero is enough when nobody holds the lock. The temporary object gives it up again
    // at the end of this line.
    QVERIFY(platform::FileLock(lockPath, {}).held());

    // A lock file that may only be read still locks.
    fixture::writeFile(dir.path(), "CONCORD.DAT.lock", "");
    QVERIFY(QFile::setPermissions(lockPath, QFile::ReadOwner));
    const platform::FileLock readOnly(lockPath);
    QVERIFY(readOnly.held());
}

void TestPlatform::fileLockRefusesWhatIsNoLockFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<platform::FileError>("error");
    QTest::newRow("a folder") << "folder" << platform::FileError::NotRegular;
    QTest::newRow("a link") << "link" << platform::FileError::NotRegular;
    QTest::newRow("a read-only folder") << "read-only folder" << platform::FileError::NoAccess;
}

void TestPlatform::fileLockRefusesWhatIsNoLockFile()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    const QString lockPath = dir.filePath("x.lock");
    // Optional, because only one row needs it and because it is ended by hand before the last
    // check.
    std::optional<fixture::ReadOnlyFolder> readOnly;
    if (kind == "folder")
        QVERIFY(QDir().mkpath(lockPath));
    if (kind == "link")
        QVERIFY(QFile::link(dir.filePath("elsewhere"), lockPath));
    if (kind == "read-only folder") {
        readOnly.emplace(dir.path());
        if (readOnly->writable())
            QSKIP("cannot make a folder read-only here");
    }
    const platform::FileLock lock(lockPath, {});
    // Neither held nor busy: waiting longer would not help, and error() says why. With a wait of
    // zero the answer comes at once.
    QVERIFY(!lock.held());
    QVERIFY(!lock.busy());
    // QTEST compares with this row's "error" column directly, so no QFETCH is needed for it.
    QTEST(lock.error(), "error");
    readOnly.reset();
    // Opening the link to create a lock file would have made its target; the target's absence
    // shows that the link was not followed.
    QVERIFY(!QFile::exists(dir.filePath("elsewhere")));
}

// Runs with a QCoreApplication and no GUI; the "proc" rows take their expected arguments from that
// application object.
QTEST_GUILESS_MAIN(TestPlatform)
#include "tst_platform.moc"
