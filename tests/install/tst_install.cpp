// The installed program: the seeding of the user's data copy, the desktop files, the installed
// tree and the Debian package starting on their own data; and the window as assistive
// technology sees it.
#include "fakeservices.h"
#include "fixture.h"
#include "platform/accessibility.h"
#include "platform/panelkit.h"
#include "shell/mainwindow.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QPushButton>
#include <QRadioButton>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTest>

namespace {

const QString sourceDir = QStringLiteral(VELTARA_SOURCE_DIR);
const QString binaryDir = QStringLiteral(VELTARA_BINARY_DIR);
const QString appId = QStringLiteral("org.veltara.Veltara2");
const QString manifestName = QStringLiteral(".veltara-shipped");

struct Run
{
    int exitCode = -1;
    QString errors;
};

QProcessEnvironment cleanEnvironment(const QString &home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("VELTARA_DATA_DIR"));
    env.remove(QStringLiteral("XDG_DATA_HOME"));
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return env;
}

// Runs the seeding script from the source tree on `shipped` into `user`, then `program`.
Run seed(const QString &shipped, const QString &user, const QStringList &program = {})
{
    QProcess process;
    QProcessEnvironment env = cleanEnvironment(QDir::tempPath());
    env.insert(QStringLiteral("VELTARA_DATA_DIR"), user);
    process.setProcessEnvironment(env);
    process.start(sourceDir + QStringLiteral("/scripts/seed-data"), QStringList{shipped} + program);
    if (!process.waitForFinished(60000))
        return {};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardError())};
}

bool run(const QString &program, const QStringList &arguments, QString *output = nullptr)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    const bool finished = process.waitForFinished(120000);
    const QString text = QString::fromUtf8(process.readAll());
    if (output)
        *output = text;
    if (!finished || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        qWarning().noquote() << program << arguments.join(QLatin1Char(' ')) << "failed:" << text;
        return false;
    }
    return true;
}

QString tool(const char *name)
{
    const QString found = QStandardPaths::findExecutable(QString::fromLatin1(name));
    if (found.isEmpty())
        qWarning("%s is missing: scripts/setup installs it", name);
    return found;
}

// Every file under `folder` (relative paths), leaving out the seeding manifest.
QStringList filesUnder(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
}

} // namespace

class TestInstall : public QObject
{
    Q_OBJECT

private slots:
    void seedingRule_data();
    void seedingRule();
    void oldCopyIsAdoptedThenUpdated();
    void concurrentStartsLeaveAWholeCopy();
    void folderThatCannotBeCreatedStartsNothing();
    void desktopFilesValidate();
    void installedProgramStarts_data();
    void installedProgramStarts();
};

// One shipped file, `KJV/book.txt`, through two releases installed in the same place. `before`
// is what the first held (null: not shipped then), `action` what the user did between the two
// starts, `now` the second release; `expected` is the user's file afterwards (null: absent).
void TestInstall::seedingRule_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<bool>("manifest"); // false: the first copy was made by a plain `cp -n`
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("now");
    QTest::addColumn<QString>("expected");

    const QString none;
    QTest::newRow("new file is copied") << none << true << "" << "v2" << "v2";
    QTest::newRow("unchanged shipped file is updated") << "v1" << true << "" << "v2" << "v2";
    QTest::newRow("file the user changed is kept") << "v1" << true << "change" << "v2" << "mine";
    QTest::newRow("file the user deleted stays deleted") << "v1" << true << "delete" << "v2" << none;
    QTest::newRow("deleted file comes back once its manifest line is gone") << "v1" << true << "forget" << "v1" << "v1";
    QTest::newRow("user's own file under a newly shipped name is kept") << none << true << "change" << "v2" << "mine";
    QTest::newRow("old copy: different file is kept") << "v1" << false << "" << "v2" << "v1";
    QTest::newRow("old copy: changed file is kept") << "v1" << false << "change" << "v2" << "mine";
    QTest::newRow("old copy: missing file is copied") << "v1" << false << "delete" << "v2" << "v2";
    QTest::newRow("a link in its place is left alone") << "v1" << true << "link" << "v2" << "outside";
}

void TestInstall::seedingRule()
{
    QFETCH(QString, before);
    QFETCH(bool, manifest);
    QFETCH(QString, action);
    QFETCH(QString, now);
    QFETCH(QString, expected);

    QTemporaryDir temp;
    const QString shipped = temp.filePath(QStringLiteral("shipped data"));
    const QString user = temp.filePath(QStringLiteral("user copy"));
    const QString outside = temp.filePath(QStringLiteral("outside.txt"));
    const QString book = user + QStringLiteral("/KJV/book.txt");
    fixture::writeFile(shipped, QStringLiteral("bookschap.txt"), "index");
    if (!before.isNull())
        fixture::writeFile(shipped, QStringLiteral("KJV/book.txt"), before.toUtf8());
    fixture::writeFile(temp.path(), QStringLiteral("outside.txt"), "outside");

    if (manifest) {
        QCOMPARE(seed(shipped, user).exitCode, 0);
        QVERIFY(QFileInfo::exists(QDir(user).filePath(manifestName)));
    } else {
        QVERIFY(run(QStringLiteral("cp"), {QStringLiteral("-R"), shipped, user}));
    }
    if (action == QLatin1String("change")) {
        fixture::writeFile(user, QStringLiteral("KJV/book.txt"), "mine");
    } else if (action == QLatin1String("delete")) {
        QFile::remove(book);
    } else if (action == QLatin1String("forget")) {
        // Deleted, a start that keeps it deleted, then its line taken out of the manifest.
        QFile::remove(book);
        QCOMPARE(seed(shipped, user).exitCode, 0);
        QVERIFY(!QFileInfo::exists(book));
        QList<QByteArray> lines = fixture::fileBytes(QDir(user).filePath(manifestName)).split('\n');
        lines.removeIf([](const QByteArray &line) { return line.endsWith("  KJV/book.txt"); });
        fixture::writeFile(user, manifestName, lines.join('\n'));
    } else if (action == QLatin1String("link")) {
        QFile::remove(book);
        QVERIFY(QFile::link(outside, book));
    }

    // The next release, installed over the first as a package upgrade does.
    if (now != before)
        fixture::writeFile(shipped, QStringLiteral("KJV/book.txt"), now.toUtf8());
    const Run second_run = seed(shipped, user);
    QCOMPARE(second_run.exitCode, 0);
    QVERIFY2(second_run.errors.isEmpty(), qPrintable(second_run.errors));
    if (action == QLatin1String("link"))
        QVERIFY(QFileInfo(book).isSymLink());
    if (expected.isNull())
        QVERIFY(!QFileInfo::exists(book));
    else
        QCOMPARE(QString::fromUtf8(fixture::fileBytes(book)), expected);
    QCOMPARE(fixture::fileBytes(outside), QByteArray("outside"));

    // A third start with nothing new changes nothing, and nothing is left lying about.
    const QStringList files = filesUnder(user);
    QCOMPARE(seed(shipped, user).exitCode, 0);
    QCOMPARE(filesUnder(user), files);
    if (!expected.isNull())
        QCOMPARE(QString::fromUtf8(fixture::fileBytes(book)), expected);
}

// A copy made before the manifest existed: files equal to the shipped ones become shipped files
// again, so the next update reaches them; the user's other files stay theirs. The update comes
// as a package upgrade does, in place and with files of the same size.
void TestInstall::oldCopyIsAdoptedThenUpdated()
{
    QTemporaryDir temp;
    const QString shipped = temp.filePath(QStringLiteral("shipped"));
    const QString user = temp.filePath(QStringLiteral("user"));
    fixture::writeFile(shipped, QStringLiteral("a.txt"), "a1");
    fixture::writeFile(shipped, QStringLiteral("b.txt"), "b1");
    QVERIFY(run(QStringLiteral("cp"), {QStringLiteral("-R"), shipped, user}));
    fixture::writeFile(user, QStringLiteral("b.txt"), "mine");

    QCOMPARE(seed(shipped, user).exitCode, 0);
    QCOMPARE(seed(shipped, user).exitCode, 0);
    fixture::writeFile(shipped, QStringLiteral("a.txt"), "a2");
    fixture::writeFile(shipped, QStringLiteral("b.txt"), "b2");
    QCOMPARE(seed(shipped, user).exitCode, 0);
    QCOMPARE(fixture::fileBytes(user + QStringLiteral("/a.txt")), QByteArray("a2"));
    QCOMPARE(fixture::fileBytes(user + QStringLiteral("/b.txt")), QByteArray("mine"));
}

// Starts that overlap (a double click on the menu entry) must not cut each other's copying short.
void TestInstall::concurrentStartsLeaveAWholeCopy()
{
    QTemporaryDir temp;
    const QString user = temp.filePath(QStringLiteral("user"));
    const QString shipped = fixture::shippedDataFolder();
    QList<QProcess *> starts;
    for (int i = 0; i < 4; ++i) {
        auto *process = new QProcess(this);
        QProcessEnvironment env = cleanEnvironment(temp.path());
        env.insert(QStringLiteral("VELTARA_DATA_DIR"), user);
        process->setProcessEnvironment(env);
        process->start(sourceDir + QStringLiteral("/scripts/seed-data"), {shipped});
        starts << process;
        QTest::qWait(50); // the next start comes while this one is copying
    }
    for (QProcess *process : std::as_const(starts)) {
        QVERIFY(process->state() == QProcess::NotRunning || process->waitForFinished(120000));
        QCOMPARE(process->exitStatus(), QProcess::NormalExit);
        QCOMPARE(process->exitCode(), 0);
        QCOMPARE(process->readAllStandardError(), QByteArray());
        delete process;
    }

    QStringList expected = filesUnder(shipped);
    expected << manifestName;
    expected.sort();
    QCOMPARE(filesUnder(user), expected);
    for (const QString &file : filesUnder(shipped))
        QVERIFY2(fixture::fileBytes(QDir(user).filePath(file)) == fixture::fileBytes(QDir(shipped).filePath(file)),
                 qPrintable(file));
}

void TestInstall::folderThatCannotBeCreatedStartsNothing()
{
    QTemporaryDir temp;
    fixture::writeFile(temp.path(), QStringLiteral("a file"), "x");
    fixture::writeFile(temp.path(), QStringLiteral("shipped/bookschap.txt"), "index");
    const QString user = temp.filePath(QStringLiteral("a file/veltara2"));
    const QString marker = temp.filePath(QStringLiteral("started"));

    const Run result = seed(temp.filePath(QStringLiteral("shipped")), user, {QStringLiteral("touch"), marker});
    QCOMPARE(result.exitCode, 1);
    QVERIFY2(result.errors.contains(user), qPrintable(result.errors));
    QVERIFY(!QFileInfo::exists(marker));

    // The same start with a folder that can be made runs the program in it.
    const QString good = temp.filePath(QStringLiteral("good"));
    QCOMPARE(seed(temp.filePath(QStringLiteral("shipped")), good, {QStringLiteral("touch"), QStringLiteral("started")}).exitCode, 0);
    QVERIFY(QFileInfo::exists(good + QStringLiteral("/started")));
}

void TestInstall::desktopFilesValidate()
{
    const QString desktopValidate = tool("desktop-file-validate");
    const QString appstream = tool("appstreamcli");
    QVERIFY(!desktopValidate.isEmpty() && !appstream.isEmpty());
    QString output;
    QVERIFY2(run(desktopValidate, {sourceDir + QStringLiteral("/packaging/") + appId + QStringLiteral(".desktop")}, &output),
             qPrintable(output));
    // Warnings fail too; the pedantic notes (an upper-case letter in the id) do not.
    QVERIFY2(run(appstream, {QStringLiteral("validate"), QStringLiteral("--no-net"), QStringLiteral("--no-color"),
                             binaryDir + QStringLiteral("/packaging/") + appId + QStringLiteral(".metainfo.xml")},
                 &output),
             qPrintable(output));
    QVERIFY2(!output.contains(QLatin1String("W: ")), qPrintable(output));
}

// The installed tree, put where a user or dpkg puts it, starts on its own data: the launcher
// seeds the user's copy, the program reaches its event loop there and writes its settings file.
void TestInstall::installedProgramStarts_data()
{
    QTest::addColumn<bool>("package");
    QTest::newRow("cmake --install into a prefix with spaces") << false;
    QTest::newRow("Debian package unpacked with dpkg -x") << true;
}

void TestInstall::installedProgramStarts()
{
    QFETCH(bool, package);
    QTemporaryDir temp;
    const QString root = temp.filePath(QStringLiteral("install root"));
    QString prefix;
    if (package) {
        const QString cpack = QStringLiteral(VELTARA_CPACK_COMMAND);
        const QString dpkgDeb = tool("dpkg-deb");
        QVERIFY(!dpkgDeb.isEmpty());
        QString output;
        QVERIFY(run(cpack, {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("-B"), temp.path(),
                            QStringLiteral("--config"), binaryDir + QStringLiteral("/CPackConfig.cmake")}));
        const QStringList debs = QDir(temp.path()).entryList({QStringLiteral("*.deb")});
        QCOMPARE(debs.size(), 1);
        const QString deb = temp.filePath(debs.first());
        QVERIFY(run(dpkgDeb, {QStringLiteral("-f"), deb, QStringLiteral("Depends")}, &output));
        for (const char *needed : {"libqt6widgets6", "libqt6gui6", "libqt6printsupport6", "fonts-liberation"})
            QVERIFY2(output.contains(QLatin1String(needed)), qPrintable(output));
        QVERIFY(run(dpkgDeb, {QStringLiteral("-x"), deb, root}));
        prefix = root + QStringLiteral("/usr");
    } else {
        prefix = root + QStringLiteral("/my programs");
        QVERIFY(run(QStringLiteral(VELTARA_CMAKE_COMMAND), {QStringLiteral("--install"), binaryDir, QStringLiteral("--prefix"), prefix}));
    }

    // What the desktop entry names is installed.
    const QString share = prefix + QStringLiteral("/share/");
    QVERIFY(QFileInfo::exists(share + QStringLiteral("applications/") + appId + QStringLiteral(".desktop")));
    QVERIFY(QFileInfo::exists(share + QStringLiteral("metainfo/") + appId + QStringLiteral(".metainfo.xml")));
    for (const char *size : {"16x16", "32x32", "48x48", "256x256", "scalable"}) {
        const QString icon = share + QStringLiteral("icons/hicolor/%1/apps/").arg(QLatin1String(size)) + appId;
        QVERIFY2(QFileInfo::exists(icon + QStringLiteral(".png")) || QFileInfo::exists(icon + QStringLiteral(".svg")),
                 qPrintable(icon));
    }
    const QFileInfo launcher(prefix + QStringLiteral("/bin/veltara2"));
    QVERIFY(launcher.isExecutable());

    // Started as from the menu: no data folder chosen, a fresh home.
    const QString home = temp.filePath(QStringLiteral("home"));
    QVERIFY(QDir().mkpath(home));
    const QString userData = home + QStringLiteral("/.local/share/veltara2");
    QProcess program;
    program.setProcessEnvironment(cleanEnvironment(home));
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(launcher.filePath(), {});
    QVERIFY(program.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(userData + QStringLiteral("/orvex.cfg")), 30000);
    QTest::qWait(1000);
    QCOMPARE(program.state(), QProcess::Running);
    program.kill();
    program.waitForFinished();

    QCOMPARE(fixture::fileBytes(userData + QStringLiteral("/KJV/Genesis.txt")),
             fixture::fileBytes(fixture::shippedDataFolder() + QStringLiteral("/KJV/Genesis.txt")));
    QVERIFY(QFileInfo::exists(userData + QLatin1Char('/') + manifestName));
}

QTEST_MAIN(TestInstall)
#include "tst_install.moc"
