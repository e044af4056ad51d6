/*
 * Drives the whole main window as a user would and checks what it shows, what it reports and what
 * it leaves on disk. A test prepares a temporary data folder first, because the window reads or
 * creates its settings file while it is constructed. Window then ties that folder to a MainWindow
 * running on fake desktop services, and finds widgets and menu entries by object name to click,
 * trigger and inspect. Results are read from the widgets, from the messages the fakes recorded and
 * from the exact bytes of the settings file. Tests of saved settings build a second window on the
 * same folder to stand for a restart.
 */
#include "fakeservices.h"
#include "fixture.h"
#include "windowparts.h"
#include "platform/changelabel.h"
#include "concordance/builderframe.h"
#include "notes/bookmarkpanel.h"
#include "shell/errorreport.h"
#include "fonts/fontspanel.h"
#include "shell/mainwindow.h"
#include "fonts/settings.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <memory>

namespace {

// The complete settings file of a first start: font name, size and style, each in double quotes,
// ended by CR LF. Tests compare files with it byte for byte, so a change of quoting or line ending
// in the program shows up here.
const QByteArray defaultRecord = "\"Arial\",\"10\",\"Regular\"\r\n";

// One running program for one test. Member order matters: the window is built with pointers into
// fakes, so fakes must be constructed before it and destroyed after it, and ui needs the finished
// window. For the same reason an object of this type has to stay where it was built.
struct Window
{
    FakeServices fakes;
    std::unique_ptr<MainWindow> window;

    WindowParts ui;

    explicit Window(const QString &dataFolder)
        : window(std::make_unique<MainWindow>(fakes.services(), dataFolder)), ui(window.get())
    {
    }
    // Lets a test write w-> for the main window itself and w. for the helpers and fakes around it.
    MainWindow *operator->() const { return window.get(); }
    template <typename T> T *child(const char *name) const { return WindowParts::find<T>(window.get(), name); }
    void click(const char *name) const { QTest::mouseClick(child<QPushButton>(name), Qt::LeftButton); }
    void trigger(const char *name) const { child<QAction>(name)->trigger(); }
    // A panel not built yet has never been shown.
    bool shown(const char *name) const
    {
        // Uses isHidden() rather than isVisible(), because most tests never show the main window.
        // A child of an unshown window is not visible even when its panel is open, whereas
        // isHidden() tells only whether the panel itself was put away.
        const QWidget *found = window->findChild<QWidget *>(QString::fromLatin1(name));
        return found && !found->isHidden();
    }
    // The fonts panel is built when it first opens: open it once from its menu entry, then put
    // it away again without the closer (which would unlock the buttons).
    fonts::FontsPanel *fonts() const
    {
        // Later calls skip this block and only look the panel up, so a panel that a test has
        // opened itself stays open.
        if (!window->findChild<fonts::FontsPanel *>(QStringLiteral("Picture23"))) {
            trigger("oo11");
            child<fonts::FontsPanel>("Picture23")->hide();
        }
        return child<fonts::FontsPanel>("Picture23");
    }
    // Text before the first line break, or an empty string when nothing is loaded.
    QString firstLine() const { return ui.rtxt->toPlainText().section(u'\n', 0, 0); }
    // Chooses an entry of a font box from its list, as the user does.
    void choose(const char *combo, const QString &entry) const
    {
        // The font boxes belong to the fonts panel, so the panel has to be built before a box can
        // be looked up.
        fonts();
        QComboBox *box = child<QComboBox>(combo);
        const int index = box->findText(entry);
        // On failure this leaves the helper only; the calling test is marked as failed but runs
        // on.
        QVERIFY2(index >= 0, qPrintable(entry));
        box->setCurrentIndex(index);
        // Qt sends activated() for a choice made by the user, not for setCurrentIndex(), so it is
        // emitted by hand. Without it the box would show the entry but handlers of that signal
        // would not run.
        Q_EMIT box->activated(index);
    }
};

// The lower-case spelling is the one the program uses for a file it creates. Tests that start from
// ORVEX.CFG check that no file of this name appears beside it.
QString settingsPath(const QTemporaryDir &dir)
{
    return dir.filePath(QStringLiteral("orvex.cfg"));
}

} // namespace

// Qt Test runs the private slots in the order declared here. A slot ending in _data is not a test:
// it fills the rows with which the slot of the same name is run, once per row.
class TestShell : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void firstStartInEmptyFolder();
    void panelsAreBuiltOnFirstOpening();
    void shortSettingsFileGetsDefault_data();
    void shortSettingsFileGetsDefault();
    void settingsApplied_data();
    void settingsApplied();
    void startsInAReadOnlyFolder();
    void failedSaveKeepsOldSettings();
    void startsWithoutDataFolder();
    void oddFolderNames();
    void windowLayout();
    void fontListSortedFromPrinter();
    void choosingFontsAppliesThem();
    void unknownStyleKeepsBoldAndItalic();
    void saveThenRestart();
    void fontNameWithCommaSurvives();
    void fontNameWithQuoteIsRefused();
    void exitSavesOnlyWhenChecked();
    void closeBoxNeverSaves();
    void panelsOpenAndClose();
    void menuPanelsLeaveButtonsAlone();
    void errorReports_data();
    void errorReports();
};

void TestShell::firstStartInEmptyFolder()
{
    QTemporaryDir dir;
    Window w(dir.path());
    // Checked straight after construction, with nothing clicked, so the record can only come from
    // start-up.
    QCOMPARE(fixture::fileBytes(settingsPath(dir)), defaultRecord);
    QCOMPARE(w.fonts()->choice(), fonts::defaultFontChoice());
    QCOMPARE(w.ui.rtxt->font().family(), QStringLiteral("Arial"));
    QCOMPARE(w->windowTitle(), QStringLiteral("Veltara 2"));
    QCOMPARE(w.ui.lst->count(), 66);
    QCOMPARE(w.ui.lblbk->text(), QStringLiteral("Genesis"));
    QCOMPARE(w.ui.lblc->text(), QStringLiteral("1"));
    QCOMPARE(w.ui.rtxt->toPlainText(), QString());
    QVERIFY(w.child<QAction>("oo12")->isChecked());
    // The bookmark panel must be built before its label can be looked up. With no bookmark set,
    // the label is blank.
    WindowParts::builtPanel<BookmarkPanel>(w.window.get(), "xb", "Picture1");
    QVERIFY(w.child<QLabel>("LBLMRK(0)")->text().isEmpty());
    // Nothing to read, and one word why, naming the folder and what it lacks.
    QCOMPARE(w.fakes.dialogs.messages.size(), 1);
    const QString why = w.fakes.dialogs.messages.first().text;
    QVERIFY2(why.contains(QDir::toNativeSeparators(dir.path())) && why.contains(QStringLiteral("\"KJV\""))
                 && why.contains(QStringLiteral("bookschap.txt")),
             qPrintable(why));
}

// Start-up builds no panel and no window of its own, nor the builder frame that nothing shows
// before the first paint; one built later gets the state kept for it meanwhile (a concordance
// build that runs keeps the search boxes waiting, a bookmark the builder looked up fills the
// bookmark panel).
void TestShell::panelsAreBuiltOnFirstOpening()
{
    QTemporaryDir dir;
    fixture::makeDataFolder(dir.path());
    fixture::writeFile(dir.path(), QStringLiteral("conc.txt"), "Genesis\r\n");
    Window w(dir.path());
    w->show();
    for (const char *name : {"frms", "frmc", "Picture1", "Frame2", "Picture17", "frmd", "frmhelp", "Picture23", "goToBox"})
        QVERIFY2(!w->findChild<QWidget *>(QString::fromLatin1(name)), name);
    // Form2 and Form3 are looked for among the top-level windows of the application, not among the
    // main window's children. The count therefore includes a window of that name left by another
    // test.
    const auto windows = [](const char *name) {
        int count = 0;
        for (const QWidget *top : QApplication::topLevelWidgets())
            count += top->objectName() == QLatin1String(name);
        return count;
    };
    QCOMPARE(windows("Form2"), 0);
    QCOMPARE(windows("Form3"), 0);

    auto *builder = WindowParts::builtAfterFirstPaint<concordance::BuilderFrame>(w.window.get(), "Frame2");
    // The frame counts as shown but lies at or beyond the window's right edge, so the user does
    // not see it.
    QVERIFY(builder->isVisibleTo(w.window.get()) && builder->x() >= w->width());
    // Emitted by hand in place of a real lookup. The first argument must arrive in LBLMRK(0) and
    // the third in LBLMRK(2), while the panel itself stays closed.
    Q_EMIT builder->bookmarkFound(QStringLiteral("Shepherd"), QStringLiteral("Psalms"), QStringLiteral("23"));
    QVERIFY(!w.shown("Picture1"));
    QCOMPARE(w.child<QLabel>("LBLMRK(0)")->text(), QStringLiteral("Shepherd"));
    QCOMPARE(w.child<QLabel>("LBLMRK(2)")->text(), QStringLiteral("23"));

    w.click("Command27"); // the builder runs until its timer ticks
    w.click("Command16");
    QVERIFY(w.shown("frms"));
    // The search panel is first built while the build is running, so its box has to start disabled
    // from the state kept for it. Cancelling must then reach the panel that now exists and enable
    // the box.
    QVERIFY(!w.child<QLineEdit>("txts")->isEnabled());
    w.click("Command23"); // the build is cancelled
    QVERIFY(w.child<QLineEdit>("txts")->isEnabled());
    QVERIFY(!w->findChild<QWidget *>(QStringLiteral("frmc")));

    w.click("Command30");
    QCOMPARE(windows("Form2"), 1);
    w.trigger("cc0");
    QCOMPARE(windows("Form3"), 1);
}

// The rows fix the limit at three bytes. Below it the default record is appended after what is
// there, so a file holding one LF becomes LF plus the record. From three bytes on the file stays
// as it is, even when it holds no usable record, such as abc.
void TestShell::shortSettingsFileGetsDefault_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    QTest::newRow("0 bytes") << QByteArray() << defaultRecord;
    QTest::newRow("1 byte") << QByteArray("\n") << QByteArray("\n") + defaultRecord;
    QTest::newRow("2 bytes") << QByteArray("\r\n") << QByteArray("\r\n") + defaultRecord;
    QTest::newRow("3 bytes untouched") << QByteArray("abc") << QByteArray("abc");
    QTest::newRow("many bytes untouched") << QByteArray("\"Liberation Serif\",\"14\",\"Bold\"\r\n")
                                          << QByteArray("\"Liberation Serif\",\"14\",\"Bold\"\r\n");
}

void TestShell::shortSettingsFileGetsDefault()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    QTemporaryDir dir;
    fixture::writeFile(dir.path(), QStringLiteral("orvex.cfg"), before);
    Window w(dir.path());
    QCOMPARE(fixture::fileBytes(settingsPath(dir)), after);
}

void TestShell::settingsApplied_data()
{
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QStringList>("boxes");   // empty: the initial texts stay
    QTest::addColumn<QString>("family");
    QTest::addColumn<double>("points");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");

    // A fresh text edit supplies the values expected wherever a record leaves a font property
    // alone, so the rows do not depend on the default font of the machine.
    const QFont initial = QTextEdit().font();
    QTest::newRow("bold italic") << QByteArray("\"Courier New\",\"14\",\"Bold Italic\"\r\n")
                                 << QStringList{"Courier New", "14", "Bold Italic"} << "Courier New" << 14.0 << true << true;
    QTest::newRow("fewer than three fields") << QByteArray("\"Courier New\",\"14\"\r\n") << QStringList{}
                                             << initial.family() << initial.pointSizeF() << initial.bold() << initial.italic();
    // The family is applied before the size is looked at. A size that is no number ends the work
    // there, so Bold is not applied either, though the boxes still show all three texts.
    QTest::newRow("size not a number") << QByteArray("\"Courier New\",\"big\",\"Bold\"\r\n")
                                       << QStringList{"Courier New", "big", "Bold"} << "Courier New" << initial.pointSizeF()
                                       << initial.bold() << initial.italic();
    // Style names are matched with their case: bold appears in the box, but unlike Bold it does
    // not change the weight. Family and size still apply.
    QTest::newRow("unknown style") << QByteArray("\"Arial\",\"12\",\"bold\"\r\n") << QStringList{"Arial", "12", "bold"} << "Arial"
                                   << 12.0 << initial.bold() << initial.italic();
    // An empty first line, a blank before the first quote and a bare LF at the end must not keep
    // the record from being read.
    QTest::newRow("lf only and blanks") << QByteArray("\n \"Arial\",\"8\",\"Italic\"\n") << QStringList{"Arial", "8", "Italic"}
                                        << "Arial" << 8.0 << false << true;
}

void TestShell::settingsApplied()
{
    QFETCH(QByteArray, record);
    QFETCH(QStringList, boxes);
    QTemporaryDir dir;
    // Written in upper case, while the program's own spelling is lower case. The file must be
    // found all the same, keep its bytes, and get no second settings file beside it.
    fixture::writeFile(dir.path(), QStringLiteral("ORVEX.CFG"), record);
    Window w(dir.path());
    const fonts::FontChoice shown = w.fonts()->choice();
    // A record with too few fields leaves the boxes at the texts they are built with, not at the
    // Arial of the default record.
    if (boxes.isEmpty())
        QCOMPARE(shown, (fonts::FontChoice{"p", "10", "Regular"}));
    else
        QCOMPARE(shown, (fonts::FontChoice{boxes[0], boxes[1], boxes[2]}));
    const QFont font = w.ui.rtxt->font();
    // QTEST compares with the named column of the current row, so these columns need no QFETCH.
    QTEST(font.family(), "family");
    QTEST(font.pointSizeF(), "points");
    QTEST(font.bold(), "bold");
    QTEST(font.italic(), "italic");
    QCOMPARE(fixture::fileBytes(dir.filePath(QStringLiteral("ORVEX.CFG"))), record);
    QVERIFY(!QFile::exists(settingsPath(dir)));
}

void TestShell::startsInAReadOnlyFolder()
{
    QTemporaryDir dir;
    fixture::makeDataFolder(dir.path());
    {
        // Lives between dir and the window. The window is thus destroyed while the guard still
        // holds, and the guard ends before the temporary folder is removed.
        fixture::ReadOnlyFolder readOnly(dir.path());
        // Some processes, such as one running as root, can write regardless of permissions. The
        // test would then prove nothing, so it is skipped.
        if (readOnly.writable())
            QSKIP("this process cannot make a folder read-only");
        Window w(dir.path());
        QVERIFY(!QFile::exists(settingsPath(dir)));
        // With no settings file present and none that could be created, there is no record to read
        // and the boxes keep their initial texts. Missing settings must not stop the chapter from
        // loading.
        QCOMPARE(w.fonts()->choice(), (fonts::FontChoice{"p", "10", "Regular"}));
        QCOMPARE(w.firstLine(), fixture::verseText(QStringLiteral("Genesis"), 1, 1).prepend(QStringLiteral("1 ")));
        w.fonts()->Combo1->setEditText(QStringLiteral("Arial"));
        // Save says it could not save; the exit still ends the program.
        w.click("Command36");
        QCOMPARE(w.fakes.dialogs.messages.size(), 1);
        QVERIFY(w.fakes.dialogs.messages.first().text.startsWith(QStringLiteral("The settings could not be saved")));
        QSignalSpy ended(w.window.get(), &MainWindow::programEnded);
        w.click("Command1");
        QCOMPARE(ended.count(), 1);
        QVERIFY(!QFile::exists(settingsPath(dir)));
    }
}

void TestShell::failedSaveKeepsOldSettings()
{
    QTemporaryDir dir;
    const QByteArray saved = "\"Courier New\",\"14\",\"Bold\"\r\n";
    fixture::writeFile(dir.path(), QStringLiteral("orvex.cfg"), saved);
    fixture::ReadOnlyFolder readOnly(dir.path());
    if (readOnly.writable())
        QSKIP("this process cannot make a folder read-only");
    Window w(dir.path());
    // Shows that the saved record was really read, so the Arial typed next differs from what is on
    // disk.
    QCOMPARE(w.fonts()->choice().name, QStringLiteral("Courier New"));
    w.fonts()->Combo1->setEditText(QStringLiteral("Arial"));
    w.click("Command36");
    w.click("Command1");
    QCOMPARE(fixture::fileBytes(settingsPath(dir)), saved);
    // A failed save must leave nothing behind: the folder still holds the old file alone, with no
    // partly written one next to it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("orvex.cfg")});
}

void TestShell::startsWithoutDataFolder()
{
    QTemporaryDir dir;
    Window w(dir.filePath(QStringLiteral("not here")));
    QCOMPARE(w.ui.lst->count(), 66);
    QCOMPARE(w.ui.rtxt->toPlainText(), QString());
    // Rows count from 0, so row 18 is the nineteenth book, Psalms. The list of books and the
    // selection must work although no text can be loaded.
    w.ui.lst->setCurrentRow(18);
    QCOMPARE(w.ui.lblbk->text(), QStringLiteral("Psalms"));
    w.click("Command1");
    QVERIFY(w->isHidden());
}

void TestShell::oddFolderNames()
{
    QTemporaryDir dir;
    // Accented letters, blanks and an apostrophe in the path. The first line proves reading from
    // such a folder, the settings file proves writing to it.
    const QString folder = dir.filePath(QStringLiteral("Données de l'Écriture"));
    fixture::makeDataFolder(folder);
    Window w(folder);
    QCOMPARE(w.firstLine(), QStringLiteral("1 ") + fixture::verseText(QStringLiteral("Genesis"), 1, 1));
    QCOMPARE(fixture::fileBytes(QDir(folder).filePath(QStringLiteral("orvex.cfg"))), defaultRecord);
}

void TestShell::windowLayout()
{
    QTemporaryDir dir;
    Window w(dir.path());
    QCOMPARE(w->objectName(), QStringLiteral("Form1"));
    QCOMPARE(w->width(), 916);
    // Panels start hidden (most are built on their first opening) and open at their places.
    const struct
    {
        const char *name;
        const char *entry;
        QRect place;
    } panels[] = {{"picp", nullptr, {24, 16, 393, 481}},   {"frms", "cc3", {53, 120, 329, 353}},
                  {"frmc", "cc1", {53, 120, 329, 353}},    {"frmhelp", "xh2", {53, 24, 377, 473}},
                  {"Picture17", "cc4", {7, 7, 633, 545}},  {"Picture1", "xb", {53, 120, 329, 353}},
                  {"Picture23", "oo11", {53, 120, 329, 353}}, {"frmd", "cc2", {16, 24, 641, 481}}};
    // A loop of its own, so that each panel is found closed before any menu entry has been
    // triggered. The next loop leaves the panels open as it goes.
    for (const auto &panel : panels)
        QVERIFY2(!w.shown(panel.name), panel.name);
    for (const auto &panel : panels) {
        // picp has no menu entry, so it is not opened; its place is checked while it is hidden.
        if (panel.entry)
            w.trigger(panel.entry);
        QCOMPARE(w.child<QWidget>(panel.name)->geometry(), panel.place);
    }
    QCOMPARE(w.child<QWidget>("Picture2")->geometry(), QRect(53, 120, 161, 25));
    QCOMPARE(w.child<QWidget>("Picture6")->geometry(), QRect(16, 512, 417, 129));
    QCOMPARE(w.child<QWidget>("rtxt")->geometry(), QRect(504, 160, 369, 297));
    // Every menu entry the window promises is there.
    for (const char *entry : {"xb", "cc0", "ssss3", "cc1", "cc2", "cc3", "cc4", "ttt2", "uls2", "xx", "oo11", "oo12", "webb1", "webb2", "xh1", "xh2"})
        QVERIFY2(w->findChild<QAction *>(QString::fromLatin1(entry)), entry);
    QCOMPARE(w.child<QPushButton>("Command2")->text(), QStringLiteral("Tri&via"));
    // Either state passes: the button is hidden, or it lies at or beyond the right edge of the
    // window.
    QVERIFY(!w.child<QPushButton>("Command12")->isVisibleTo(w.window.get()) || w.child<QWidget>("Command12")->x() >= w->width());
}

void TestShell::fontListSortedFromPrinter()
{
    QTemporaryDir dir;
    Window w(dir.path());
    QComboBox *faces = w.fonts()->Combo1;
    QStringList listed;
    for (int i = 0; i < faces->count(); ++i)
        listed.append(faces->itemText(i));
    // The fake printer names Times New Roman, Arial and Courier New in that order, so this result
    // also needs the sorting.
    QCOMPARE(listed, (QStringList{"Arial", "Courier New", "Times New Roman"}));
    QCOMPARE(w.child<QComboBox>("Combo2")->count(), 5);
    QCOMPARE(w.child<QComboBox>("Combo3")->itemText(3), QStringLiteral("Bold Italic"));
    // One entry per family: foundry tags and blanks go, doubles merge.
    w.fonts()->setFaces({"C059 [UKWN]", "C059 [urw]", "Nimbus Sans [URW ]", " Arial ", "arial", "Nimbus Sans"});
    listed.clear();
    for (int i = 0; i < faces->count(); ++i)
        listed.append(faces->itemText(i));
    QCOMPARE(listed, (QStringList{"Arial", "C059", "Nimbus Sans"}));
}

void TestShell::choosingFontsAppliesThem()
{
    QTemporaryDir dir;
    Window w(dir.path());
    w.trigger("oo11");
    QVERIFY(w.shown("Picture23"));
    w.choose("Combo3", QStringLiteral("Bold Italic"));
    w.choose("Combo2", QStringLiteral("18"));
    w.choose("Combo1", QStringLiteral("Courier New"));
    for (const char *sample : {"lblf(0)", "lblf(1)"}) {
        const QFont font = w.child<QLabel>(sample)->font();
        QVERIFY(font.bold() && font.italic());
        QCOMPARE(font.pointSizeF(), 18.0);
        QCOMPARE(font.family(), QStringLiteral("Courier New"));
    }
    const QFont reading = w.ui.rtxt->font();
    QVERIFY(reading.bold() && reading.italic());
    QCOMPARE(reading.pointSizeF(), 18.0);
    QCOMPARE(reading.family(), QStringLiteral("Courier New"));
    // The font stays for every chapter loaded later.
    w.ui.lst->setCurrentRow(1);
    QCOMPARE(w.ui.rtxt->font().pointSizeF(), 18.0);
    // Nothing is saved until Save.
    QCOMPARE(fixture::fileBytes(settingsPath(dir)), defaultRecord);
}

void TestShell::unknownStyleKeepsBoldAndItalic()
{
    QTemporaryDir dir;
    Window w(dir.path());
    w.choose("Combo3", QStringLiteral("Bold"));
    // Two boxes now hold texts that cannot be applied. The choice in the third must still go
    // through: the family changes, the size stays at the 10 of the default record and bold stays
    // from the choice before. When 14 is chosen later the size applies, while the style box still
    // says Heavy and bold is kept again.
    w.fonts()->Combo3->setEditText(QStringLiteral("Heavy"));
    w.fonts()->Combo2->setEditText(QStringLiteral("twelve"));
    w.choose("Combo1", QStringLiteral("Times New Roman"));
    QCOMPARE(w.ui.rtxt->font().family(), QStringLiteral("Times New Roman"));
    QCOMPARE(w.ui.rtxt->font().pointSizeF(), 10.0);
    QVERIFY(w.ui.rtxt->font().bold());
    // The samples stop at the size they refuse: the face is shown, bold stays.
    QCOMPARE(w.child<QLabel>("lblf(0)")->font().family(), QStringLiteral("Times New Roman"));
    w.choose("Combo2", QStringLiteral("14"));
    QCOMPARE(w.ui.rtxt->font().pointSizeF(), 14.0);
    QVERIFY(w.ui.rtxt->font().bold() && !w.ui.rtxt->font().italic());
    QVERIFY(w.child<QLabel>("lblf(1)")->font().bold());
}

void TestShell::saveThenRestart()
{
    QTemporaryDir dir;
    fixture::writeFile(dir.path(), QStringLiteral("ORVEX.CFG"), defaultRecord);
    {
        // The inner scope destroys the first window before the second one reads the folder.
        Window w(dir.path());
        w.trigger("oo11");
        w.choose("Combo1", QStringLiteral("Courier New"));
        w.choose("Combo2", QStringLiteral("14"));
        w.choose("Combo3", QStringLiteral("Italic"));
        w.click("Command36");
        // The existing spelling is kept: still one settings file.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("ORVEX.CFG")});
        QCOMPARE(fixture::fileBytes(dir.filePath(QStringLiteral("ORVEX.CFG"))), QByteArray("\"Courier New\",\"14\",\"Italic\"\r\n"));
        w.click("Command24");
        QVERIFY(!w.shown("Picture23"));
        // Closing this way does not save, so whatever the second window finds was written by the
        // click on Save.
        w->close();
    }
    Window again(dir.path());
    QCOMPARE(again.fonts()->choice(), (fonts::FontChoice{"Courier New", "14", "Italic"}));
    QCOMPARE(again.ui.rtxt->font().family(), QStringLiteral("Courier New"));
    QCOMPARE(again.ui.rtxt->font().pointSizeF(), 14.0);
    QVERIFY(again.ui.rtxt->font().italic());
}

void TestShell::fontNameWithCommaSurvives()
{
    QTemporaryDir dir;
    {
        Window w(dir.path());
        // The comma stands inside the quotes and must not split the field. Cut at each comma, the
        // record would give four fields, with the name shortened to Serif. Size and style come
        // from the default record.
        w.fonts()->Combo1->setEditText(QStringLiteral("Serif, Old Style"));
        w.click("Command36");
        QCOMPARE(w.fonts()->choice().name, QStringLiteral("Serif, Old Style"));
    }
    Window again(dir.path());
    QCOMPARE(again.fonts()->choice(), (fonts::FontChoice{"Serif, Old Style", "10", "Regular"}));
}

void TestShell::fontNameWithQuoteIsRefused()
{
    QTemporaryDir dir;
    Window w(dir.path());
    // Start-up in an empty folder has already left a message, which would spoil the count below.
    w.fakes.dialogs.messages.clear();
    const QByteArray before = fixture::fileBytes(settingsPath(dir));
    w.fonts()->Combo1->setEditText(QStringLiteral("Times \"Roman\""));
    // A double quote ends a field in the settings file, so such a name has no place in it. The
    // save is refused as a whole and the file keeps its bytes.
    w.click("Command36");
    QCOMPARE(fixture::fileBytes(settingsPath(dir)), before);
    QCOMPARE(w.fakes.dialogs.messages.size(), 1);
    // Takes the message out of the list, so the count of one after the exit belongs to the exit
    // alone.
    QVERIFY(w.fakes.dialogs.messages.takeFirst().text.contains(QStringLiteral("double quote")));
    // Save reads the file back, so the boxes show the saved name again.
    QCOMPARE(w.fonts()->choice().name, QStringLiteral("Arial"));
    // Exit says so too, leaves the file as it was and still ends the program.
    w.fonts()->Combo1->setEditText(QStringLiteral("Times \"Roman\""));
    QSignalSpy ended(w.window.get(), &MainWindow::programEnded);
    w.click("Command1");
    QCOMPARE(fixture::fileBytes(settingsPath(dir)), before);
    QCOMPARE(w.fakes.dialogs.messages.size(), 1);
    QCOMPARE(ended.size(), 1);
}

void TestShell::exitSavesOnlyWhenChecked()
{
    for (const bool checked : {true, false}) {
        QTemporaryDir dir;
        Window w(dir.path());
        QSignalSpy ended(w.window.get(), &MainWindow::programEnded);
        // The entry is checked at start-up, so a single trigger clears it.
        if (!checked)
            w.trigger("oo12");
        QCOMPARE(w.child<QAction>("oo12")->isChecked(), checked);
        w.fonts()->Combo2->setEditText(QStringLiteral("12"));
        // The two rounds also leave by different ways, the button and the menu entry. Both must
        // end the program exactly once and hide the window. The size 12 reaches the file only in
        // the checked round.
        if (checked)
            w.click("Command1");
        else
            w.trigger("xx");
        QCOMPARE(ended.count(), 1);
        QVERIFY(w->isHidden());
        QCOMPARE(fixture::fileBytes(settingsPath(dir)), checked ? QByteArray("\"Arial\",\"12\",\"Regular\"\r\n") : defaultRecord);
    }
}

void TestShell::closeBoxNeverSaves()
{
    QTemporaryDir dir;
    Window w(dir.path());
    QSignalSpy ended(w.window.get(), &MainWindow::programEnded);
    w->show();
    w.fonts()->Combo2->setEditText(QStringLiteral("18"));
    // Saving on exit is switched on here, so the unchanged file shows that the close box passes it
    // by.
    QVERIFY(w.child<QAction>("oo12")->isChecked());
    w->close();
    QCOMPARE(ended.count(), 1);
    QCOMPARE(fixture::fileBytes(settingsPath(dir)), defaultRecord);
}

void TestShell::panelsOpenAndClose()
{
    QTemporaryDir dir;
    // The dictionary needs its file: without it, Command17 leads to an error report, as
    // errorReports() shows.
    fixture::writeFile(dir.path(), QStringLiteral("bbldic.dat"), "\"word\",\"meaning\",\"verse\",\"Genesis 1 1\"\r\n");
    Window w(dir.path());
    // These buttons are locked together while a panel opened from one of them is in use, and its
    // closer frees them again. Command14 is locked with the others but missing from the features,
    // because it opens a window of its own.
    const char *buttons[] = {"Command3", "Command16", "Command8", "Command2", "Command14", "Command17"};
    const struct
    {
        const char *button;
        const char *panel;
        const char *closer;
    } features[] = {{"Command3", "Picture1", "Command7"}, {"Command16", "frms", "Command20"}, {"Command8", "frmc", "Command9"},
                    {"Command2", "Picture17", "Command28"}, {"Command17", "frmd", "Command19"}};
    for (const auto &feature : features) {
        // Shown anew in each round, since opening a feature has to close it; otherwise the check
        // below would pass without proving that.
        w.child<QWidget>("picp")->show();
        w.click(feature.button);
        QVERIFY2(w.shown(feature.panel), feature.panel);
        QVERIFY(!w.shown("picp"));
        for (const char *button : buttons)
            QVERIFY2(!w.child<QPushButton>(button)->isEnabled(), button);
        w.click(feature.closer);
        QVERIFY(!w.shown(feature.panel));
        for (const char *button : buttons)
            QVERIFY2(w.child<QPushButton>(button)->isEnabled(), button);
    }
    // The bookmark panel shows the current position.
    w.click("Command3");
    QCOMPARE(w.child<QLabel>("LBLMRK(1)")->text(), QStringLiteral("Genesis"));
    QCOMPARE(w.child<QLabel>("LBLMRK(2)")->text(), QStringLiteral("1"));
    w.click("Command7");
    // Notes opens its own window without locking; the picture viewer closes only itself.
    w.child<QWidget>("picp")->show();
    w.click("Command14");
    QVERIFY(!w.shown("picp"));
    QWidget *notes = nullptr;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top->objectName() == QLatin1String("Form3"))
            notes = top;
    QVERIFY(notes && notes->isVisible());
    QVERIFY(w.child<QPushButton>("Command3")->isEnabled());
    w.child<QWidget>("picp")->show();
    w.click("Command17");
    w.child<QWidget>("picp")->show();
    // The viewer now lies over a panel that holds the lock. Its closer must hide the viewer and
    // leave the buttons locked, because the dictionary is still open.
    w.click("Command37");
    QVERIFY(!w.shown("picp"));
    QVERIFY(!w.child<QPushButton>("Command3")->isEnabled());
    // Ending the program takes its other windows along.
    w.click("Command1");
    // The pointer is used after the exit, so the notes window has to be hidden by then but not yet
    // deleted.
    QVERIFY(!notes->isVisible());
}

void TestShell::menuPanelsLeaveButtonsAlone()
{
    QTemporaryDir dir;
    fixture::writeFile(dir.path(), "CONCORD.DAT", QByteArray()); // the concordance opens without a report
    fixture::writeFile(dir.path(), QStringLiteral("bbldic.dat"), "\"word\",\"meaning\",\"verse\",\"Genesis 1 1\"\r\n");
    Window w(dir.path());
    w.fakes.dialogs.messages.clear(); // the word that the empty folder holds nothing to read
    // Opens the search panel from its button, which locks the buttons. The dictionary then comes
    // from the menu, and unlike its button the menu must leave both the search panel and the
    // viewer open.
    w.click("Command16");
    w.child<QWidget>("picp")->show();
    w.trigger("cc2");
    QVERIFY(w.shown("frms") && w.shown("frmd") && w.shown("picp"));
    QVERIFY(!w.child<QPushButton>("Command17")->isEnabled());
    w.click("Command19");
    QVERIFY(w.shown("frms"));
    // Closing the dictionary frees the buttons even though the search panel, which locked them, is
    // still open.
    QVERIFY(w.child<QPushButton>("Command17")->isEnabled());
    // Fonts from the menu over a locked panel: Close unlocks.
    w.click("Command2");
    w.trigger("oo11");
    QVERIFY(!w.child<QPushButton>("Command3")->isEnabled());
    w.click("Command24");
    QVERIFY(w.child<QPushButton>("Command3")->isEnabled());
    QVERIFY(w.shown("Picture17"));
    for (const char *entry : {"cc1", "cc3", "cc4", "xb", "xh2"})
        w.trigger(entry);
    for (const char *panel : {"frmc", "frms", "Picture17", "Picture1", "frmhelp"})
        QVERIFY2(w.shown(panel), panel);
    // Five panels are open, yet the buttons stay free, because panels opened from the menu do not
    // lock them.
    QVERIFY(w.child<QPushButton>("Command3")->isEnabled());
    w.trigger("xh1");
    // The list was emptied after start-up, so a count of one also shows that none of the panels
    // opened above reported an error.
    QCOMPARE(w.fakes.dialogs.messages.size(), 1);
    QCOMPARE(w.fakes.dialogs.messages.first().title, QStringLiteral("ORVEX"));
    QVERIFY(w.fakes.dialogs.messages.first().text.contains(QStringLiteral("Internet")));
}

void TestShell::errorReports_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("message");
    // Without a file name, error 53 speaks of CONCORD.DAT; with one, it names that file. Another
    // number, here 76, gives the general text, which does not mention the folder. Texts are
    // compared character by character, including the blank at the end.
    QTest::newRow("file not found") << 53 << QString() << "CONCORD.DAT missing from /data/here";
    QTest::newRow("named file not found") << 53 << "bbldic.dat" << "bbldic.dat missing from /data/here";
    QTest::newRow("path not found")
        << 76 << QString() << "An error (76 ) has occured during proccessing your request. Click HELP, for information on possible sources causing the error. ";
}

void TestShell::errorReports()
{
    QFETCH(int, number);
    QFETCH(QString, file);
    QFETCH(QString, message);
    QCOMPARE(shell::errorReportText(number, QStringLiteral("/data/here"), file), message);
    // A feature's failure reaches the window's box, with its title and a beep: the dictionary
    // in a folder without its file.
    QTemporaryDir dir;
    Window w(dir.path());
    w.fakes.dialogs.messages.clear(); // the word that the empty folder holds nothing to read
    w.click("Command17");
    QCOMPARE(w.fakes.dialogs.messages.size(), 1);
    QCOMPARE(w.fakes.dialogs.messages.first().title, QStringLiteral("ORVEX"));
    // The dictionary must report number 53 with its own file name and the folder exactly as the
    // window was given it. This part does not use the row's data and runs the same way for each
    // row.
    QCOMPARE(w.fakes.dialogs.messages.first().text, shell::errorReportText(53, dir.path(), QStringLiteral("bbldic.dat")));
    // The beeper is not reset after start-up, so this also requires that the start-up message came
    // without a beep.
    QCOMPARE(w.fakes.beeper.beeps, 1);
}

// Supplies main() with a QApplication, which widgets need. The moc file is included after it
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestShell)
#include "tst_shell.moc"
