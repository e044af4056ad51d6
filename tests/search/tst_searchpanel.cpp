/*
 * Drives the search panel inside a real MainWindow, built over a temporary data folder and fake
 * services, and checks what the panel, the pass and the reading view show. The data folder is made
 * once and shared, while init() gives each test a new window and panel. Tests work the controls by
 * object name and advance a whole-text pass by calling its timer handler directly, one book a
 * tick, so the state between two books can be checked. An open-book search needs no ticks: its
 * results are there when the click returns.
 */
#include "fakeservices.h"
#include "fixture.h"
#include "platform/textfile.h"
#include "search/searchpanel.h"
#include "shell/mainwindow.h"
#include "windowparts.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <memory>

namespace {

const QColor blue(0, 0, 255);

QByteArray lines(const QStringList &texts)
{
    QByteArray bytes;
    for (const QString &text : texts)
        bytes += platform::textLine(text);
    return bytes;
}

// Start positions of the view's text coloured blue, one per coloured run.
QList<int> blueStarts(QPlainTextEdit *view)
{
    QList<int> starts;
    for (QTextBlock block = view->document()->begin(); block.isValid(); block = block.next()) {
        // A fragment is a run of text in one character format, so a coloured term gives one start
        // however long it is. Positions count from the start of the document, with one for each
        // block break, which makes them comparable with indexes into toPlainText().
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().foreground().color() == blue)
                starts.append(it.fragment().position());
        }
    }
    return starts;
}

// Case-insensitive starts of the term, without overlaps because the next look-up begins after the
// whole match. In "1 And God said to Boaz, God bless thee" the term "god" gives 6 and 24. The term
// must not be empty: the position would then never advance.
QList<int> occurrences(const QString &text, const QString &term)
{
    QList<int> found;
    for (qsizetype pos = text.indexOf(term, 0, Qt::CaseInsensitive); pos >= 0;
         pos = text.indexOf(term, pos + term.size(), Qt::CaseInsensitive))
        found.append(int(pos));
    return found;
}

} // namespace

// QtTest runs the private slots in the order declared, with init() before and cleanup() after each
// test, so a test may leave a pass running or a panel open.
class TestSearchPanel : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void opensWithBibleSelected();
    void cancelAfterAFewBooks();
    void boxChangeStopsThePass();
    void passKeepsItsVersion();
    void closeStopsAndShowsChapterOne();
    void openBookResultOpensItsChapterInBlue();
    void secondTermAloneIsColoured();
    void missingOpenBookIsReported();
    void addToConcordance();
    void concordanceMakerRunsItsPass();
    void openBookSearchStopsThePass();

private:
    // Looks inside the panel that the pointer holds at the time of the call, so a test that builds
    // another window only has to renew the pointer.
    template <typename T>
    T *control(const char *name) const { return WindowParts::find<T>(panel, name); }
    void type(const char *box, const QString &text) { control<QLineEdit>(box)->setText(text); }
    void search() { control<QPushButton>("Command22")->click(); }
    // Calls the timer's handler directly instead of waiting for the event loop, which keeps the
    // number of books done exact.
    void step(int ticks)
    {
        for (int i = 0; i < ticks; ++i)
            panel->tmrbTimer();
    }
    void finish()
    {
        // The bound keeps a pass that never ends from hanging the test; at one book a tick, 100 is
        // more than the 66 books need. A failed check returns from this helper only, and the
        // calling test goes on.
        for (int i = 0; i < 100 && panel->pass().running(); ++i)
            panel->tmrbTimer();
        QVERIFY(!panel->pass().running());
    }
    void clickResult(int row)
    {
        auto *list = control<QListView>("lsts");
        const QModelIndex index = list->model()->index(row, 0);
        // The row's rectangle is in viewport coordinates, so the row has to be scrolled into view
        // first or the click could land outside the viewport.
        list->scrollTo(index);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
    }
    QString count() const { return control<QLabel>("text5")->text(); }

    QTemporaryDir m_data;
    FakeServices m_fakes;
    // Declared before the parts looked up in it, so that those are destroyed first.
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<WindowParts> ui;
    // Found in the current window; it has to be looked up again whenever that window is replaced.
    search::SearchPanel *panel = nullptr;
};

void TestSearchPanel::initTestCase()
{
    // The general folder comes first, then this Ruth takes its place in it. None of its verses
    // holds "1:1", which is why a whole-text search for that term gives 65 hits and not 66. "God"
    // stands in 1:2, 2:1 and 2:3, and "Naomi" in 1:1 and 3:1.
    fixture::makeDataFolder(m_data.path());
    fixture::writeFile(m_data.path(), "KJV/Ruth.txt",
                       lines({"Chapter 1", "1 Naomi went out", "2 the God of Israel and godly men", "Chapter 2",
                              "1 And God said to Boaz, God bless thee", "2 a kinsman of Elimelech", "3 the LORD God", "Chapter 3",
                              "1 Then Naomi"}));
}

void TestSearchPanel::init()
{
    // Reset before the window is built, since the window takes its services from here; beeps and
    // messages therefore count from zero in each test.
    m_fakes = {};
    window = std::make_unique<MainWindow>(m_fakes.services(), m_data.path());
    ui = std::make_unique<WindowParts>(window.get());
    window->show();
    // The panel is otherwise built only when first opened. It comes back still hidden, so tests of
    // opening start from the closed state.
    panel = WindowParts::builtPanel<search::SearchPanel>(window.get(), "cc3", "frms");
    panel->pass().setTickBudget({}); // one book a tick
}

void TestSearchPanel::cleanup()
{
    // The parts refer to widgets of the window, so they go first.
    ui.reset();
    window.reset();
}

void TestSearchPanel::opensWithBibleSelected()
{
    QVERIFY(panel->isHidden());
    WindowParts::find<QPushButton>(window.get(), "Command16")->click();
    QVERIFY(panel->isVisible());
    QVERIFY(control<QRadioButton>("SSOption1")->isChecked());
    QVERIFY(!control<QRadioButton>("op1")->isChecked());
    QVERIFY(!control<QPushButton>("cmdadd")->isEnabled());
    QVERIFY(control<QWidget>("frmscale")->isHidden());
    // focusWidget() gives the panel's own focus child even when the window is not the active one,
    // so the check does not depend on the window system.
    QCOMPARE(panel->focusWidget(), control<QLineEdit>("txts"));
    QCOMPARE(count(), QString());
    QVERIFY(!WindowParts::find<QPushButton>(window.get(), "Command16")->isEnabled());
    // An interval of 0 makes the timer fire as soon as the event loop has nothing else to do, so a
    // pass advances without blocking the window.
    QCOMPARE(control<QTimer>("tmrb")->interval(), 0);

    // Search with both boxes empty does nothing.
    search();
    QVERIFY(!control<QTimer>("tmrb")->isActive());
    QVERIFY(control<QWidget>("frmscale")->isHidden());
}

void TestSearchPanel::cancelAfterAFewBooks()
{
    WindowParts::find<QPushButton>(window.get(), "Command16")->click();
    type("txts", "1:1"); // ends the first verse of every chapter 1: one hit a book
    search(); // the first tick runs in the click
    auto *tmrb = control<QTimer>("tmrb");
    QVERIFY(tmrb->isActive());
    QVERIFY(control<QWidget>("frmscale")->isVisible());
    // The label names the book that comes next, not the one just done: Genesis has given its hit
    // and Exodus is announced.
    QCOMPARE(control<QLabel>("text7")->text(), "Exodus");
    QCOMPARE(control<QProgressBar>("pbar")->maximum(), 66);
    QCOMPARE(panel->results(), QStringList{"Genesis 1 1"});

    // Two more ticks do Exodus and Leviticus. With the one from the click that makes three books,
    // hence the bar at 3 and Numbers as the next name.
    step(2);
    QCOMPARE(panel->results(), (QStringList{"Genesis 1 1", "Exodus 1 1", "Leviticus 1 1"}));
    QCOMPARE(control<QLabel>("text7")->text(), "Numbers");
    QCOMPARE(control<QProgressBar>("pbar")->value(), 3);
    QCOMPARE(count(), "3");
    QVERIFY(control<QPushButton>("cmdadd")->isEnabled());

    // Cancelling puts the book number back to 0 but keeps the hits and their count. The search
    // button stays enabled, so the same terms can be searched again.
    control<QPushButton>("Command25")->click();
    QVERIFY(!tmrb->isActive());
    QVERIFY(control<QWidget>("frmscale")->isHidden());
    QCOMPARE(panel->pass().bookno(), 0);
    QCOMPARE(panel->results().size(), 3);
    QCOMPARE(count(), "3");
    QVERIFY(control<QPushButton>("Command22")->isEnabled());

    // Search again: from Genesis, with the list and the count emptied.
    search();
    QCOMPARE(panel->results(), QStringList{"Genesis 1 1"});
    QCOMPARE(count(), "1");
    finish();
    QCOMPARE(panel->results().size(), 65); // Ruth is the fixture's own
    QCOMPARE(count(), "65");
    QVERIFY(!tmrb->isActive());
    QVERIFY(control<QWidget>("frmscale")->isHidden());
    // After a complete pass the button is disabled, unlike after a cancelled one.
    QVERIFY(!control<QPushButton>("Command22")->isEnabled());
    QCOMPARE(control<QProgressBar>("pbar")->value(), 66);
}

void TestSearchPanel::boxChangeStopsThePass()
{
    WindowParts::find<QAction>(window.get(), "cc3")->trigger();
    type("txts", "1:1");
    search();
    step(1);
    // The pass has done Genesis and Exodus by now. A new, non-empty text stops it and also throws
    // away both hits, as they belong to the old terms.
    type("txts2", "genesis");
    QVERIFY(!panel->pass().running());
    QVERIFY(!control<QTimer>("tmrb")->isActive());
    QVERIFY(control<QWidget>("frmscale")->isHidden());
    QCOMPARE(panel->results(), QStringList{});
    QCOMPARE(count(), QString());
    QVERIFY(control<QPushButton>("Command22")->isEnabled());

    // Emptying a box stops the pass too, and leaves the hits so far.
    search();
    type("txts2", "");
    QVERIFY(!panel->pass().running());
    QCOMPARE(panel->results(), QStringList{"Genesis 1 1"});
}

void TestSearchPanel::passKeepsItsVersion()
{
    WindowParts::find<QAction>(window.get(), "cc3")->trigger();
    // The version is changed after the first tick, with most books still to come. Had the pass
    // followed the change, the later books would have given hits.
    type("txts", "new"); // only the other version's verses say "New"
    search();
    ui->optn->click();
    finish();
    QCOMPARE(panel->results(), QStringList{});
    QCOMPARE(count(), QString());

    // Setting the same text again would be no change to the box, so it is emptied first to make
    // the panel see a new search.
    type("txts", "");
    type("txts", "new");
    search();
    finish();
    QVERIFY(!panel->results().isEmpty());
    QCOMPARE(panel->results().first(), "Genesis 1 1");
    QCOMPARE(panel->pass().version(), text::Version::New);
}

void TestSearchPanel::closeStopsAndShowsChapterOne()
{
    // Starts away from chapter 1, so that the jump to chapter 1 on closing can be seen.
    ui->reading->fullNavigation("Psalms", "5");
    WindowParts::find<QPushButton>(window.get(), "Command16")->click();
    // The spy is set before the search, so the one signal counted is the one that closing sends
    // for the running pass.
    QSignalSpy cancelled(panel, &search::SearchPanel::passCancelled);
    type("txts", "1:1");
    search();
    step(2);
    control<QPushButton>("Command20")->click();
    QVERIFY(!control<QTimer>("tmrb")->isActive());
    QVERIFY(panel->isHidden());
    QCOMPARE(cancelled.size(), 1);
    QCOMPARE(ui->lblbk->text(), "Psalms");
    QCOMPARE(ui->lblbook->text(), "Psalms");
    QCOMPARE(ui->lblc->text(), "1");
    QVERIFY(ui->rtxt->toPlainText().startsWith("1 Psalms 1:1"));
    QVERIFY(WindowParts::find<QPushButton>(window.get(), "Command16")->isEnabled());
    QCOMPARE(panel->results(), QStringList{});

    // A tick that still arrives changes nothing.
    QSignalSpy finished(panel, &search::SearchPanel::passFinished);
    step(1);
    QCOMPARE(finished.size(), 0);
    QCOMPARE(panel->results(), QStringList{});
}

void TestSearchPanel::openBookResultOpensItsChapterInBlue()
{
    ui->reading->fullNavigation("Ruth", "1");
    WindowParts::find<QPushButton>(window.get(), "Command16")->click();
    // Switches from the whole text to the open book, which is Ruth here.
    control<QRadioButton>("op1")->click();
    type("txts", "god");
    search();
    // The open book finds god inside godly too; every chapter's first word counts.
    QCOMPARE(panel->results(), (QStringList{"Ruth 1 2", "Ruth 2 1", "Ruth 2 3"}));
    QCOMPARE(count(), "3");
    QCOMPARE(m_fakes.beeper.beeps, 2);
    QVERIFY(!control<QPushButton>("Command22")->isEnabled());

    // Moves to another book first, so the click has to load both the book and the chapter. Row 1
    // is "Ruth 2 1".
    ui->reading->fullNavigation("Genesis", "1");
    clickResult(1);
    QCOMPARE(ui->lblbk->text(), "Ruth");
    QCOMPARE(ui->lblbook->text(), "Ruth");
    QCOMPARE(ui->lblc->text(), "2");
    // The Ruth written for these tests ends at Chapter 3, so the maximum is not the number of
    // chapters found in that file.
    QCOMPARE(ui->scr->maximum(), 4);
    const QString shown = ui->rtxt->toPlainText();
    QVERIFY(shown.startsWith("1 And God said to Boaz"));
    QCOMPARE(blueStarts(ui->rtxt), occurrences(shown, "god"));
    // Rules out two empty lists comparing equal: verse 1 holds the term twice and verse 3 once.
    QCOMPARE(blueStarts(ui->rtxt).size(), 3);

    // The next chapter load clears the colour.
    ui->reading->showChapter("3");
    QCOMPARE(blueStarts(ui->rtxt), QList<int>{});
}

void TestSearchPanel::secondTermAloneIsColoured()
{
    WindowParts::find<QPushButton>(window.get(), "Command16")->click();
    type("txts2", "boaz");
    search();
    finish();
    QCOMPARE(panel->results(), QStringList{"Ruth 2 1"});
    clickResult(0);
    QCOMPARE(ui->lblc->text(), "2");
    QCOMPARE(blueStarts(ui->rtxt), occurrences(ui->rtxt->toPlainText(), "boaz"));
}

void TestSearchPanel::missingOpenBookIsReported()
{
    // A folder of its own, because a book is deleted from it and the shared one serves the other
    // tests.
    QTemporaryDir data;
    fixture::makeDataFolder(data.path());
    // The parts in ui still belong to the window from init(), so this test uses only the new
    // window and its panel.
    window = std::make_unique<MainWindow>(m_fakes.services(), data.path());
    panel = WindowParts::builtPanel<search::SearchPanel>(window.get(), "cc3", "frms");
    // Removed after start-up, so the file is found missing by the search and not while the window
    // is being built.
    QVERIFY(QFile::remove(QDir(data.path()).filePath("KJV/Genesis.txt")));
    WindowParts::find<QPushButton>(window.get(), "Command16")->click();
    control<QRadioButton>("op1")->click();
    type("txts", "1:1");
    search();
    QCOMPARE(m_fakes.dialogs.messages.size(), 1);
    QCOMPARE(m_fakes.dialogs.messages.first().text, "KJV/Genesis.txt missing from " + data.path());
    QCOMPARE(panel->results(), QStringList{});
    QCOMPARE(m_fakes.beeper.beeps, 1); // the report's beep, not the search's two
}

void TestSearchPanel::addToConcordance()
{
    QSignalSpy added(panel, &search::SearchPanel::addToConcordance);
    WindowParts::find<QPushButton>(window.get(), "Command16")->click();
    type("txts", "1:1");
    search();
    finish();
    // The version and the box change afterwards; what is added is the search that filled the list.
    ui->optn->click();
    type("txts", "");
    control<QPushButton>("cmdadd")->click();
    QCOMPARE(added.size(), 1);
    QCOMPARE(added.at(0).at(0).toString(), "1:1");
    // The version button was clicked after the pass, yet the signal carries the version, the term
    // and the hits of the search that was run.
    QCOMPARE(added.at(0).at(1).value<text::Version>(), text::Version::Kjv);
    QCOMPARE(added.at(0).at(2).toStringList(), panel->results());
    QCOMPARE(added.at(0).at(2).toStringList().size(), 65);
    // The main window hands them to the concordance, which says so.
    QCOMPARE(m_fakes.dialogs.messages.size(), 1);
    QCOMPARE(m_fakes.dialogs.messages.first().text, "1:1 has been added to the Concordance");
    m_fakes.dialogs.messages.clear();

    // An emptied list: said so, nothing emitted.
    type("txts", "other");
    // The button stays enabled with an empty list; it is the click that answers with a message,
    // and the signal count stays at 1.
    QVERIFY(control<QPushButton>("cmdadd")->isEnabled());
    control<QPushButton>("cmdadd")->click();
    QCOMPARE(added.size(), 1);
    QCOMPARE(m_fakes.dialogs.messages.size(), 1);
    QCOMPARE(m_fakes.dialogs.messages.first().title, "ORVEX");
}

void TestSearchPanel::concordanceMakerRunsItsPass()
{
    QSignalSpy finished(panel, &search::SearchPanel::passFinished);
    QSignalSpy cancelled(panel, &search::SearchPanel::passCancelled);
    // While building is set, the panel takes its terms from runPass() and the user's box, search
    // button and add button are locked, even after a pass has finished.
    panel->setBuilding(true);
    panel->runPass("naomi");
    QCOMPARE(control<QLineEdit>("txts")->text(), "naomi");
    QVERIFY(!control<QLineEdit>("txts")->isEnabled());
    QVERIFY(!control<QPushButton>("Command22")->isEnabled());
    finish();
    QCOMPARE(finished.size(), 1);
    QCOMPARE(panel->results(), (QStringList{"Ruth 1 1", "Ruth 3 1"}));
    QVERIFY(!control<QPushButton>("cmdadd")->isEnabled());

    panel->runPass("god");
    step(1);
    // Cancelling works although the other controls are locked, and it is reported as
    // passCancelled. Only setBuilding(false) gives the box and the add button back.
    control<QPushButton>("Command25")->click();
    QCOMPARE(cancelled.size(), 1);
    panel->setBuilding(false);
    QVERIFY(control<QLineEdit>("txts")->isEnabled());
    QVERIFY(control<QPushButton>("cmdadd")->isEnabled());
}

void TestSearchPanel::openBookSearchStopsThePass()
{
    WindowParts::find<QPushButton>(window.get(), "Command16")->click();
    type("txts", "1:1");
    search(); // the whole text, Genesis done, still running
    QVERIFY(panel->pass().running());
    control<QRadioButton>("op1")->click();
    search(); // the open book, Genesis, with the same boxes
    QVERIFY(!panel->pass().running());
    QVERIFY(!control<QTimer>("tmrb")->isActive());
    // Had the first pass survived, this tick would add "Exodus 1 1" to the open book's single hit.
    step(1);
    QCOMPARE(panel->results(), QStringList{"Genesis 1 1"});
}

// Makes the QApplication that widgets need. The moc file is included below because the Q_OBJECT
// class is defined in this source file.
QTEST_MAIN(TestSearchPanel)
#include "tst_searchpanel.moc"
