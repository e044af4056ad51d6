#include "fixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>
#include <vector>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString lockName = QStringLiteral(".veltara.lock");

// One started copy of the helper (or of the program) and what it printed.
class Copy
{
public:
    explicit Copy(const QString &folder, const QStringList &more = {})
    {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral(INSTANCE_HELPER), QStringList{folder} + more);
    }
    ~Copy()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    // Waits until the copy printed `line` (true), or ended or took too long (false).
    bool waitFor(const QString &line, int ms = 10000)
    {
        QDeadlineTimer deadline(ms);
        while (!lines().contains(line)) {
            if (m_process.state() == QProcess::NotRunning || deadline.hasExpired())
                return false;
            m_process.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
            m_output += m_process.readAllStandardOutput();
        }
        return true;
    }
    // Waits for the copy to end; its exit status, -1 when it did not end in time or crashed.
    int exitStatus(int ms = 10000)
    {
        if (m_process.state() != QProcess::NotRunning && !m_process.waitForFinished(ms))
            return -1;
        if (m_process.exitStatus() != QProcess::NormalExit)
            return -1;
        m_output += m_process.readAllStandardOutput();
        return m_process.exitCode();
    }
    QStringList lines()
    {
        m_output += m_process.readAllStandardOutput();
        return QString::fromUtf8(m_output).split(u'\n', Qt::SkipEmptyParts);
    }
    int raises() { return int(lines().count(QStringLiteral("raised 0 1"))); }
    QProcess &process() { return m_process; }

private:
    QProcess m_process;
    QByteArray m_output;
};

} // namespace

class TestInstance : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void secondStartRaisesTheFirst_data();
    void secondStartRaisesTheFirst();
    void otherFolderRunsOnItsOwn();
    void killedCopyDoesNotBlock();
    void startsAtOnce();
    void unansweringCopy();
    void oddLockFiles_data();
    void oddLockFiles();
    void theProgramHandsOver();
};

void TestInstance::secondStartRaisesTheFirst_data()
{
    QTest::addColumn<QString>("second"); // how the second start names the folder
    QTest::newRow("the same path") << "";
    QTest::newRow("with dots and a slash") << "/sub/../.";
    QTest::newRow("through a link") << "link";
}

void TestInstance::secondStartRaisesTheFirst()
{
    QFETCH(QString, second);
    QTemporaryDir top;
    const QString folder = top.filePath("data");
    QVERIFY(QDir().mkpath(folder + "/sub"));
    QVERIFY(QFile::link(folder, top.filePath("link")));
    Copy first(folder);
    QVERIFY(first.waitFor("ready"));
    Copy later(second == "link" ? top.filePath("link") : folder + second);
    QCOMPARE(later.exitStatus(), 0);
    QCOMPARE(later.lines(), QStringList{});
    QVERIFY(first.waitFor("raised 0 1"));
    // It keeps serving: a third start raises it again.
    Copy third(folder);
    QCOMPARE(third.exitStatus(), 0);
    QVERIFY(first.waitFor("raised 0 1"));
    QTRY_COMPARE(first.raises(), 2);
}

void TestInstance::otherFolderRunsOnItsOwn()
{
    QTemporaryDir one;
    QTemporaryDir two;
    Copy first(one.path());
    QVERIFY(first.waitFor("ready"));
    Copy other(two.path());
    QVERIFY(other.waitFor("ready"));
    QCOMPARE(first.raises(), 0);
}

// The lock goes with the process, and the socket it left is taken over.
void TestInstance::killedCopyDoesNotBlock()
{
    QTemporaryDir dir;
    {
        Copy first(dir.path());
        QVERIFY(first.waitFor("ready"));
        first.process().kill();
        QVERIFY(first.process().waitForFinished(5000));
    }
    QVERIFY(QFile::exists(dir.filePath(lockName)));
    Copy next(dir.path());
    QVERIFY(next.waitFor("ready"));
    Copy later(dir.path());
    QCOMPARE(later.exitStatus(), 0);
    QVERIFY(next.waitFor("raised 0 1"));
}

// Many starts at one moment on two folders: one copy per folder, raised by all the others.
void TestInstance::startsAtOnce()
{
    QTemporaryDir one;
    QTemporaryDir two;
    std::vector<std::unique_ptr<Copy>> copies;
    for (int i = 0; i < 6; ++i)
        copies.push_back(std::make_unique<Copy>(i % 2 ? two.path() : one.path()));
    for (int side = 0; side < 2; ++side) {
        QList<Copy *> mine;
        for (std::size_t i = side; i < copies.size(); i += 2)
            mine.append(copies[i].get());
        const auto ended = [&mine] {
            return std::count_if(mine.begin(), mine.end(), [](Copy *copy) { return copy->process().state() == QProcess::NotRunning; });
        };
        QTRY_COMPARE_WITH_TIMEOUT(ended(), 2, 15000);
        for (Copy *copy : mine) {
            if (copy->process().state() == QProcess::NotRunning) {
                QCOMPARE(copy->exitStatus(), 0);
                continue;
            }
            QVERIFY(copy->waitFor("ready"));
            QTRY_COMPARE(copy->raises(), 2);
        }
    }
}

// A copy that holds the folder but does not answer (stopped here) is not taken for a handover.
void TestInstance::unansweringCopy()
{
    QTemporaryDir dir;
    Copy first(dir.path());
    QVERIFY(first.waitFor("ready"));
    ::kill(pid_t(first.process().processId()), SIGSTOP);
    Copy later(dir.path(), {"300"});
    const int status = later.exitStatus();
    ::kill(pid_t(first.process().processId()), SIGCONT);
    QCOMPARE(status, 1);
    QCOMPARE(later.lines(), QStringList{"no answer"});
}

void TestInstance::oddLockFiles_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("protects"); // else both copies run, each saying it is unprotected
    QTest::newRow("a folder") << "folder" << true;
    QTest::newRow("read-only") << "read-only" << true;
    QTest::newRow("a pipe") << "pipe" << false;
    QTest::newRow("a link") << "link" << false;
    QTest::newRow("a read-only data folder") << "read-only folder" << false;
}

// Whatever stands at the lock file's name, a start neither hangs nor crashes.
void TestInstance::oddLockFiles()
{
    QFETCH(QString, kind);
    QFETCH(bool, protects);
    QTemporaryDir dir;
    const QString lock = dir.filePath(lockName);
    if (kind == "folder") {
        QVERIFY(QDir().mkdir(lock));
    } else if (kind == "read-only") {
        fixture::writeFile(dir.path(), lockName, "");
        QVERIFY(::chmod(QFile::encodeName(lock).constData(), 0444) == 0);
    } else if (kind == "pipe") {
        QVERIFY(::mkfifo(QFile::encodeName(lock).constData(), 0600) == 0);
    } else if (kind == "link") {
        QVERIFY(QFile::link(dir.filePath("elsewhere"), lock));
    } else {
        QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0555) == 0);
        if (::geteuid() == 0) {
            ::chmod(QFile::encodeName(dir.path()).constData(), 0755);
            QSKIP("the superuser writes into read-only folders");
        }
    }
    Copy first(dir.path());
    QVERIFY(first.waitFor("ready"));
    Copy later(dir.path());
    if (protects) {
        QCOMPARE(later.exitStatus(), 0);
        QVERIFY(first.waitFor("raised 0 1"));
    } else {
        QVERIFY(later.waitFor("ready"));
        QCOMPARE(first.lines().first(), QStringLiteral("unprotected"));
        QCOMPARE(later.lines().first(), QStringLiteral("unprotected"));
    }
    ::chmod(QFile::encodeName(dir.path()).constData(), 0755);
}

// The program itself: started twice at once on one data folder, one start ends with status 0
// once the other (still starting then) has taken its request, and the other one runs on.
void TestInstance::theProgramHandsOver()
{
    QTemporaryDir dir;
    fixture::makeDataFolder(dir.path());
    QProcess copies[2];
    for (QProcess &program : copies) {
        program.setWorkingDirectory(dir.path());
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(QStringLiteral(VELTARA_PROGRAM), {});
    }
    const auto ended = [&copies] {
        return int(copies[0].state() == QProcess::NotRunning) + int(copies[1].state() == QProcess::NotRunning);
    };
    QTRY_COMPARE_WITH_TIMEOUT(ended(), 1, 20000);
    QProcess &later = copies[0].state() == QProcess::NotRunning ? copies[0] : copies[1];
    QCOMPARE(later.exitStatus(), QProcess::NormalExit);
    QCOMPARE(later.exitCode(), 0);
    QTest::qWait(200);
    QCOMPARE(ended(), 1);
    for (QProcess &program : copies) {
        program.kill();
        program.waitForFinished(5000);
    }
}

QTEST_GUILESS_MAIN(TestInstance)
#include "tst_instance.moc"
