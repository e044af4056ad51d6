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

// What a reader cannot use without a name: the controls and the panels.
bool operable(const QAccessibleInterface *item)
{
    switch (item->role()) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::List:
    case QAccessible::ListItem:
    case QAccessible::EditableText:
    case QAccessible::ScrollBar:
    case QAccessible::Slider:
    case QAccessible::SpinBox:
    case QAccessible::PageTab:
    case QAccessible::MenuItem:
    case QAccessible::Pane:
        return true;
    default:
        return item->state().focusable;
    }
}

// What a reader says a control is: its name, or the label it is labelled by when its name is
// its value (a font box on Linux).
QString spokenName(QAccessibleInterface *item)
{
    const auto labels = item->relations(QAccessible::Label);
    if (!item->text(QAccessible::Name).isEmpty() && (labels.isEmpty() || item->role() != QAccessible::ComboBox))
        return item->text(QAccessible::Name);
    return labels.isEmpty() ? QString() : labels.first().first->text(QAccessible::Name);
}

// Walks the accessible tree under `item` and lists what a reader would find without a name.
// Compound controls (a font box, a view with its scroll bars) are named as a whole; what is
// not shown (a closed panel, a list a feature keeps hidden for its own use) or lies outside the
// window (the maintenance controls placed beyond its edge) cannot be reached and is not read.
void unnamedUnder(QAccessibleInterface *item, const QRect &window, QStringList &unnamed)
{
    if (!item || item->state().invisible || !item->rect().intersects(window))
        return;
    if (operable(item) && item->text(QAccessible::Name).trimmed().isEmpty()) {
        const QObject *object = item->object();
        unnamed << QStringLiteral("%1 %2 (role %3)")
                       .arg(object ? QString::fromLatin1(object->metaObject()->className()) : QStringLiteral("item"),
                            object ? object->objectName() : QString())
                       .arg(int(item->role()));
    }
    const QAccessible::Role role = item->role();
    if (role == QAccessible::ComboBox || role == QAccessible::EditableText)
        return;
    for (int i = 0; i < item->childCount(); ++i)
        unnamedUnder(item->child(i), window, unnamed);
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
    void controlTakesTheCaptionBeforeIt_data();
    void controlTakesTheCaptionBeforeIt();
    void everyControlIsNamed();
    void readingViewReadsAloud();
    void tabOrderFollowsTheLayout();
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

// A control without a caption of its own, in a panel built by a feature.
void TestInstall::controlTakesTheCaptionBeforeIt_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QRect>("label");
    QTest::addColumn<QRect>("control");
    QTest::addColumn<QString>("other"); // another control placed at `otherPlace`: "box", "button"
    QTest::addColumn<QRect>("otherPlace");
    QTest::addColumn<QString>("given"); // a name its owner set
    QTest::addColumn<QString>("expected");

    const QRect none;
    const QRect left(10, 10, 60, 20);
    const QRect right(80, 10, 100, 20);
    QTest::newRow("label on its left") << "edit" << "Find:" << left << right << "" << none << "" << "Find";
    QTest::newRow("font box labelled from the left") << "combo" << "Find:" << left << right << "" << none << "" << "Find:";
    QTest::newRow("label above it") << "combo" << "Find:" << QRect(10, 50, 60, 20) << QRect(10, 74, 80, 22) << "" << none << "" << "Find:";
    QTest::newRow("font box without a label says its value") << "combo" << "Find:" << QRect(300, 10, 60, 20) << right << "" << none << "" << "Genesis";
    QTest::newRow("label on its right is not its caption") << "edit" << "Find:" << QRect(200, 10, 60, 20) << right << "" << none << "" << "";
    QTest::newRow("label far off is not its caption") << "edit" << "Find:" << left << QRect(300, 200, 100, 20) << "" << none << "" << "";
    QTest::newRow("a figure is not a caption") << "edit" << "12" << left << right << "" << none << "" << "";
    QTest::newRow("a designer's default text is not a caption") << "edit" << "Label32" << left << right << "" << none << "" << "";
    QTest::newRow("a box between: the label is the box's")
        << "edit" << "Find:" << QRect(10, 10, 60, 20) << QRect(10, 60, 100, 20) << "box" << QRect(10, 34, 100, 20) << "" << "";
    QTest::newRow("a row caption does not caption the control below")
        << "edit" << "Find:" << QRect(10, 10, 60, 20) << QRect(10, 34, 100, 20) << "box" << QRect(80, 10, 100, 20) << "" << "";
    QTest::newRow("buttons between in the row: the row's caption")
        << "edit" << "Zoom" << QRect(10, 10, 40, 20) << QRect(110, 10, 40, 20) << "button" << QRect(55, 10, 50, 20) << "" << "Zoom";
    QTest::newRow("a name its owner gave is kept") << "edit" << "Find:" << left << right << "" << none << "Words" << "Words";
    QTest::newRow("a button without caption takes its tool tip") << "button" << "" << none << QRect(80, 10, 20, 20) << "" << none << "" << "Zoom in";
    QTest::newRow("an arrow button says where it goes") << "arrow" << "" << none << QRect(80, 10, 20, 20) << "" << none << "" << "Next";
    QTest::newRow("a button keeps its caption") << "captioned" << "Find:" << left << QRect(80, 10, 60, 20) << "" << none << "" << "Go";
}

void TestInstall::controlTakesTheCaptionBeforeIt()
{
    QFETCH(QString, kind);
    QFETCH(QString, caption);
    QFETCH(QRect, label);
    QFETCH(QRect, control);
    QFETCH(QString, other);
    QFETCH(QRect, otherPlace);
    QFETCH(QString, given);
    QFETCH(QString, expected);

    QWidget window;
    window.resize(500, 400);
    auto *panel = new FeaturePanel(QStringLiteral("panel"), QRect(0, 0, 500, 400), Qt::white, Qt::white, &window);
    (new QLabel(QStringLiteral("SEARCH"), panel))->setGeometry(200, 0, 100, 20); // the title
    if (label.isValid())
        (new QLabel(caption, panel))->setGeometry(label);
    if (other == QLatin1String("box"))
        (new QLineEdit(panel))->setGeometry(otherPlace);
    else if (other == QLatin1String("button"))
        (new QPushButton(QStringLiteral("+"), panel))->setGeometry(otherPlace);
    QWidget *made = nullptr;
    if (kind == QLatin1String("edit")) {
        made = new QLineEdit(panel);
    } else if (kind == QLatin1String("combo")) {
        auto *box = new QComboBox(panel);
        box->addItem(QStringLiteral("Genesis"));
        made = box;
    } else if (kind == QLatin1String("arrow")) {
        auto *button = new QToolButton(panel);
        button->setArrowType(Qt::RightArrow);
        made = button;
    } else {
        auto *button = new QPushButton(kind == QLatin1String("captioned") ? QStringLiteral("&Go") : QString(), panel);
        button->setToolTip(QStringLiteral("Zoom in"));
        made = button;
    }
    made->setGeometry(control);
    if (!given.isEmpty())
        made->setAccessibleName(given);

    platform::nameForAssistiveTechnology(&window);
    QCOMPARE(spokenName(QAccessible::queryAccessibleInterface(made)), expected);
    QAccessibleInterface *pane = QAccessible::queryAccessibleInterface(panel);
    QCOMPARE(pane->role(), QAccessible::Pane);
    QCOMPARE(pane->text(QAccessible::Name), QStringLiteral("SEARCH"));
}

void TestInstall::everyControlIsNamed()
{
    QTemporaryDir temp;
    fixture::makeDataFolder(temp.path());
    FakeServices fakes;
    MainWindow window(fakes.services(), temp.path());
    window.show();
    // Panels and windows are built when first opened: open each from its menu entry.
    for (const char *entry : {"xb", "cc0", "cc1", "cc2", "cc3", "cc4", "oo11", "xh2"}) {
        auto *action = window.findChild<QAction *>(QString::fromLatin1(entry));
        QVERIFY2(action, entry);
        action->trigger();
    }
    // The picture viewer opens from the picture strip, and the Paint window from the viewer.
    auto *viewer = window.findChild<QWidget *>(QStringLiteral("picp"));
    QVERIFY(viewer);
    viewer->show();
    QTest::mouseClick(viewer->findChild<QPushButton *>(QStringLiteral("Command32")), Qt::LeftButton);

    QStringList unnamed;
    QStringList walked;
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (top->isVisible())
            walked << top->objectName();
        if (top == &window || (top->isVisible() && !top->findChild<QWidget *>(QStringLiteral("Form1"))))
            unnamedUnder(QAccessible::queryAccessibleInterface(top), top->frameGeometry(), unnamed);
    }
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral("; "))));
    for (const char *windowName : {"Form1", "Form3", "Form4"})
        QVERIFY2(walked.contains(QLatin1String(windowName)), windowName);

    // The painted labels read as text, with the text they show.
    QAccessibleInterface *book = QAccessible::queryAccessibleInterface(window.findChild<QWidget *>(QStringLiteral("lblbk")));
    QVERIFY(book);
    QCOMPARE(book->role(), QAccessible::StaticText);
    QCOMPARE(book->text(QAccessible::Name), QStringLiteral("Genesis"));
}

void TestInstall::readingViewReadsAloud()
{
    QTemporaryDir temp;
    fixture::makeDataFolder(temp.path());
    FakeServices fakes;
    MainWindow window(fakes.services(), temp.path());
    window.show();
    QAccessibleInterface *view = QAccessible::queryAccessibleInterface(window.findChild<QWidget *>(QStringLiteral("rtxt")));
    QVERIFY(view && view->textInterface());
    QCOMPARE(view->text(QAccessible::Name), QStringLiteral("Reading view"));
    auto wholeText = [view] { return view->textInterface()->text(0, view->textInterface()->characterCount()); };
    QVERIFY2(wholeText().contains(fixture::verseText(QStringLiteral("Genesis"), 1, 1)), qPrintable(wholeText()));

    window.findChild<QScrollBar *>(QStringLiteral("scr"))->setValue(2);
    QVERIFY2(wholeText().contains(fixture::verseText(QStringLiteral("Genesis"), 2, 3)), qPrintable(wholeText()));
}

// Tab walks the window as it is laid out: the version (the chosen one of the pair; the arrows
// move between them), the book list, the chapter, the reading view and Print Page under it,
// then the button area row by row; every visible control is reached, and nothing placed outside
// the window is.
void TestInstall::tabOrderFollowsTheLayout()
{
    QTemporaryDir temp;
    fixture::makeDataFolder(temp.path());
    FakeServices fakes;
    MainWindow window(fakes.services(), temp.path());
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    window.findChild<QWidget *>(QStringLiteral("Command30"))->setEnabled(true); // as once a page can print
    QWidget *first = window.findChild<QWidget *>(QStringLiteral("optk"));
    first->setFocus(Qt::TabFocusReason);
    QCOMPARE(QApplication::focusWidget(), first);

    QStringList visited;
    for (int presses = 0; presses < 200; ++presses) {
        visited << QApplication::focusWidget()->objectName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        if (QApplication::focusWidget() == first)
            break;
    }
    QCOMPARE(QApplication::focusWidget(), first);

    const QStringList layout{"optk", "lst", "scr", "rtxt", "Command30", "Command3", "Command14",
                             "Command16", "Command2", "Command8", "Command17", "Command1"};
    qsizetype at = 0;
    for (const QString &name : std::as_const(visited)) {
        if (at < layout.size() && name == layout.at(at))
            ++at;
    }
    QVERIFY2(at == layout.size(), qPrintable(visited.join(u' ')));
    QVERIFY2(!visited.contains(QStringLiteral("Command12")), qPrintable(visited.join(u' ')));
    for (QWidget *control : window.findChildren<QWidget *>()) {
        if (control->isVisible() && (control->focusPolicy() & Qt::TabFocus) && control->isEnabled()
            && !qobject_cast<QAbstractScrollArea *>(control->parentWidget()) && !control->focusProxy()
            && !(qobject_cast<QRadioButton *>(control) && !static_cast<QRadioButton *>(control)->isChecked()))
            QVERIFY2(visited.contains(control->objectName()), qPrintable(control->objectName()));
    }
}

QTEST_MAIN(TestInstall)
#include "tst_install.moc"
