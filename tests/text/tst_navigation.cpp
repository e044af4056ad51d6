/*
 * Drives the main window by clicks, keys, menu entries and the scroll bar, and by direct calls on
 * its reading area, then checks that labels, text, book list and scroll bar agree on the place
 * shown. One folder of generated books is written at the start, while a new window and its
 * looked-up controls are built before each test row and dropped after it. Tests that need other
 * files or a restart make their own temporary folder and windows. Signal spies count chapter loads
 * and book refreshes, so a move that reaches the right place by loading twice still fails.
 */
#include "fakeservices.h"
#include "fixture.h"
#include "windowparts.h"
#include "platform/textfile.h"
#include "platform/changelabel.h"
#include "shell/mainwindow.h"
#include "notes/bookmarkpanel.h"
#include "platform/panelkit.h"
#include "text/chapterindex.h"
#include "text/gomenu.h"
#include "text/stories.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QCompleter>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QMouseEvent>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QPlainTextEdit>
#include <memory>

namespace {

// Builds a line as the reading view shows it in the King James text: the verse number, a space,
// then the generated verse. verseLine("Ruth", 2) gives "1 Ruth 2:1". It does not fit the NEW
// files, whose verses start with "New ".
QString verseLine(const char *book, int chapter, int verse = 1)
{
    return QStringLiteral("%1 %2").arg(verse).arg(fixture::verseText(QString::fromLatin1(book), chapter, verse));
}

} // namespace

class TestNavigation : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void startsAtGenesisOne();
    void bookListWithSearchPanelOpen();
    void scrollBarMovesChapters();
    void stripAdvancesOnePerMove();
    void chapterIndexCommand();
    // Qt Test pairs a slot with the one of the same name ending in _data and runs it once per row,
    // with init() and cleanup() around each row. A row therefore starts from a new window and
    // inherits no position or history from the row before.
    void stories_data();
    void stories();
    void shippedData();
    void chainRunsOncePerNavigation_data();
    void chainRunsOncePerNavigation();
    void stripStopsAtTheLargestChapter();
    void historyWalksBackAndForward();
    void goToReference();
    void reopenWhereILeftOff();
    void reopenFallsBackToGenesis_data();
    void reopenFallsBackToGenesis();
private:
    QString nameOf(const char *row) const { return QString::fromLatin1(row); }
    void clickBook(const QString &book);
    // The text up to the first line break, which is verse 1 of the chapter shown. It reads the
    // view of the shared window, not that of a second window a test has made.
    QString firstLine() const { return ui->rtxt->toPlainText().section(u'\n', 0, 0); }

    // The folder and the services are declared before the window, so they are destroyed after it.
    // A window is given both and must not outlive them.
    QTemporaryDir m_data;
    FakeServices m_fakes;
    std::unique_ptr<MainWindow> window;
    // Holds plain pointers to controls owned by the window, so it is valid only as long as that
    // window is.
    std::unique_ptr<WindowParts> ui;
};

// Runs once before all tests. Writing 66 books in two versions for every row would be slow, so the
// rows share this folder; a test that needs different contents must make its own.
void TestNavigation::initTestCase()
{
    fixture::makeDataFolder(m_data.path());
}

void TestNavigation::init()
{
    window = std::make_unique<MainWindow>(m_fakes.services(), m_data.path());
    // The lookup ends the program with qFatal when a control is missing, so a renamed control
    // shows up here and not as a null pointer inside some test.
    ui = std::make_unique<WindowParts>(window.get());
    window->show();
}

void TestNavigation::cleanup()
{
    // The control pointers are dropped first, so that ui never points into a window already
    // destroyed.
    ui.reset();
    window.reset();
}

// Selects a book with a real mouse click, so the list's own signal handling is part of what is
// tested. The name must match one item exactly; "John" must not also find "1 John".
void TestNavigation::clickBook(const QString &book)
{
    const QList<QListWidgetItem *> items = ui->lst->findItems(book, Qt::MatchExactly);
    QCOMPARE(items.size(), 1);
    // The rectangle below is in viewport coordinates, and for a row scrolled out of sight it lies
    // outside the viewport. Without this scroll the click on a later book would miss its row.
    ui->lst->scrollToItem(items.first());
    QTest::mouseClick(ui->lst->viewport(), Qt::LeftButton, {}, ui->lst->visualItemRect(items.first()).center());
}

void TestNavigation::startsAtGenesisOne()
{
    QCOMPARE(ui->lblbk->text(), QStringLiteral("Genesis"));
    QCOMPARE(ui->lblbook->text(), QStringLiteral("Genesis"));
    QCOMPARE(ui->lblc->text(), QStringLiteral("1"));
    // A chapter's text ends with the marker line of the chapter after it, so Genesis 1 shows its
    // three generated verses and then "Chapter 2".
    QCOMPARE(ui->rtxt->toPlainText(), QStringList({verseLine("Genesis", 1), verseLine("Genesis", 1, 2), verseLine("Genesis", 1, 3), "Chapter 2"}).join(u'\n'));
    QCOMPARE(ui->scr->maximum(), 50);
    QCOMPARE(ui->scr->value(), 1);
    // The panel is built on its first opening, so the chapter label looked up next does not exist
    // before this call.
    WindowParts::builtPanel<BookmarkPanel>(window.get(), "xb", "Picture1");
    QCOMPARE(window->findChild<QLabel *>(QStringLiteral("LBLMRK(2)"))->text(), QStringLiteral("1"));
    QCOMPARE(ui->LBLVR->text(), QStringLiteral("King James Version"));
    QVERIFY(ui->optk->isChecked());
}

void TestNavigation::bookListWithSearchPanelOpen()
{
    // Chapter 40 lies beyond Ruth's 4 chapters on purpose. Lowering the maximum to 4 clamps the
    // value from 40 to 4 and emits that first; chapter 1 is set afterwards. Starting from a
    // chapter of 4 or less would not show this order.
    ui->scr->setValue(40);
    window->findChild<QPushButton *>(QStringLiteral("Command16"))->click();
    // isHidden() asks whether the panel itself was hidden, whatever the state of its parents, so
    // this confirms that the button really opened it before the book is clicked.
    QVERIFY(!window->findChild<QWidget *>(QStringLiteral("frms"))->isHidden());
    // The spy is made after the move to 40, so its first entry belongs to the click on Ruth.
    QSignalSpy values(ui->scr, &QScrollBar::valueChanged);
    clickBook(QStringLiteral("Ruth"));
    // The range follows the book; the old chapter is not reset to 1 first.
    QVERIFY(!values.isEmpty());
    QCOMPARE(values.first().first().toInt(), 4);
    QCOMPARE(ui->scr->maximum(), 4);
    QCOMPARE(ui->lblc->text(), QStringLiteral("1"));
    QCOMPARE(firstLine(), verseLine("Ruth", 1));
}

void TestNavigation::scrollBarMovesChapters()
{
    WindowParts::builtPanel<BookmarkPanel>(window.get(), "xb", "Picture1"); // its chapter label follows while hidden
    // One single step, as a click on the bar's arrow gives, takes chapter 1 to 2.
    ui->scr->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    QCOMPARE(ui->lblc->text(), QStringLiteral("2"));
    QCOMPARE(firstLine(), verseLine("Genesis", 2));
    ui->scr->setValue(50);
    QCOMPARE(window->findChild<QLabel *>(QStringLiteral("LBLMRK(2)"))->text(), QStringLiteral("50"));
    QCOMPARE(firstLine(), verseLine("Genesis", 50));
    // The bar already stands at its maximum of 50, so a further step must change nothing: no
    // chapter 51 and no wrap to the start.
    ui->scr->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    QCOMPARE(ui->lblc->text(), QStringLiteral("50"));
}

void TestNavigation::stripAdvancesOnePerMove()
{
    // The strip belongs to the bookmark panel, so the panel has to be opened before the strip can
    // be found.
    window->findChild<QAction *>(QStringLiteral("xb"))->trigger();
    // Two moves from 47 reach 49, one short of the last chapter. The first loop thus tests plain
    // counting and the second one tests the stop.
    ui->scr->setValue(47);
    QWidget *strip = window->findChild<QWidget *>(QStringLiteral("Picture2"));
    QVERIFY(strip->toolTip().contains(QStringLiteral("next chapter")));
    for (int move = 0; move < 2; ++move) {
        // The event is made by hand with no button pressed, since moving the pointer alone must
        // advance the chapter. sendEvent() delivers it before returning, so the labels can be
        // checked without running the event loop.
        QMouseEvent event(QEvent::MouseMove, QPointF(10 + move, 5), QPointF(10 + move, 5), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(strip, &event);
    }
    QCOMPARE(ui->lblc->text(), QStringLiteral("49"));
    QCOMPARE(firstLine(), verseLine("Genesis", 49));
    // The strip stops at the book's last chapter.
    for (int move = 0; move < 3; ++move) {
        // Three moves from 49 would give 52 if they were merely added up. The first reaches 50 and
        // the other two must leave it there.
        QMouseEvent event(QEvent::MouseMove, QPointF(20 + move, 5), QPointF(20 + move, 5), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(strip, &event);
    }
    QCOMPARE(ui->lblc->text(), QStringLiteral("50"));
    QCOMPARE(firstLine(), verseLine("Genesis", 50));
    QCOMPARE(ui->scr->value(), 50);
    QCOMPARE(window->findChild<QLabel *>(QStringLiteral("LBLMRK(2)"))->text(), QStringLiteral("50"));
}

void TestNavigation::chapterIndexCommand()
{
    // Starts from a folder with one book and no chapter index, so the index checked below can only
    // come from the command.
    QTemporaryDir data;
    fixture::writeFile(data.path(), QStringLiteral("Genesis.txt"), "Chapter 1\r\n1 a\r\nChapter 2\r\n1 b\r\n");
    MainWindow other(m_fakes.services(), data.path());
    WindowParts otherUi(&other);
    other.findChild<QPushButton *>(QStringLiteral("Command12"))->click();
    // The count comes from the book file: two "Chapter" markers give the entry "Genesis",2. The
    // comparison is byte for byte, including the quotes and the CR LF line end.
    QCOMPARE(fixture::fileBytes(data.filePath(QStringLiteral("bookschap.txt"))), QByteArray("\"Genesis\",2\r\n"));
    // The scroll range is compared after an explicit refresh of the book, which makes it follow
    // the new count of 2.
    otherUi.reading->refreshBook();
    QCOMPARE(otherUi.scr->maximum(), 2);
}

// One row per story entry, with the submenu it must sit in, its caption and the place it opens.
// The object name serves as the row's tag because captions repeat: ss1 and ss2 carry the same one
// but lead to Genesis 15 and Genesis 9.
void TestNavigation::stories_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("submenu");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("book");
    QTest::addColumn<int>("chapter");
    const struct
    {
        // Captions are compared letter for letter with the menu text, so a change of wording in
        // the menu has to be made here too.
        const char *entry, *submenu, *caption, *book;
        int chapter;
    } rows[] = {
        {"ss3", "dd2", "Adam and Eve", "Genesis", 2}, {"sss4", "dd2", "Cain and Abel", "Genesis", 4},
        {"ss4", "dd2", "The Tower of Babel", "Genesis", 11}, {"ss1", "dd3", "God's Covenent", "Genesis", 15},
        {"ss5", "dd3", "Three Visitors", "Genesis", 18}, {"ss6", "dd3", "Tested", "Genesis", 22},
        {"ss7", "dd4", "The Flood", "Genesis", 6}, {"sss8", "dd4", "Noah's Ark", "Genesis", 6},
        {"ss2", "dd4", "God's Covenent", "Genesis", 9}, {"jj8", "ddd8", "The Ten Commandments", "Exodus", 20},
        {"ss8", "ddd8", "The Burning Bush", "Exodus", 3}, {"ss9", "ddd8", "Crossing the Sea", "Exodus", 13},
        {"sss1", "ddd8", "At Sinia", "Exodus", 19}, {"aaa3", "dd5", "And Samuel", "1 Samuel", 16},
        {"sss3", "dd5", "And Goliath", "1 Samuel", 17}, {"aaa4", "dd5", "And Saul", "1 Samuel", 19},
        {"aaa5", "dd5", "Becomes a King", "2 Samuel", 5}, {"ddd1", "dd6", "Disowns Jesus", "Matthew", 26},
        {"aaa9", "dd6", "Reinstated", "John", 21}, {"aaa8", "dd6", "Heals a Beggar", "Acts", 3},
        {"sss7", "dd6", "Escaping from Prison", "Acts", 12}, {"dddd5", "dd7", "First Journey", "Acts", 13},
        {"ddd4", "dd7", "In Prison", "Acts", 16}, {"ddd3", "dd7", "Shiprecked", "Acts", 27},
        {"ddd2", "dd7", "Preaches in Rome", "Acts", 28}, {"gg5", "dd8", "His Birth", "Luke", 2},
        {"gg1", "dd8", "Changing Water to Wine", "John", 2}, {"ff9", "dd8", "Healing the Sick", "Mark", 1},
        {"ff8", "dd8", "Walking on Water", "Matthew", 14}, {"ff6", "dd8", "At the Temple", "Mark", 11},
        {"ff5", "dd8", "The Last Supper", "John", 13}, {"ff4", "dd8", "On Trial", "Matthew", 27},
        {"ff3", "dd8", "Crusifiction", "Matthew", 27}, {"ff2", "dd8", "After his Death", "John", 20},
        {"ff1", "dd8", "Return to Heaven", "Luke", 24},
    };
    for (const auto &row : rows)
        QTest::newRow(row.entry) << nameOf(row.entry) << nameOf(row.submenu) << QString::fromUtf8(row.caption) << nameOf(row.book) << row.chapter;
}

void TestNavigation::stories()
{
    QFETCH(QString, entry);
    QFETCH(QString, submenu);
    QFETCH(QString, caption);
    QFETCH(QString, book);
    QFETCH(int, chapter);
    QMenu *menu = window->findChild<QMenu *>(submenu);
    QVERIFY(menu);
    QAction *action = menu->findChild<QAction *>(entry);
    // findChild() also searches deeper levels and proves only who owns the action. Looking in
    // actions() as well proves that the entry is listed in this very submenu.
    QVERIFY(action && menu->actions().contains(action));
    QCOMPARE(action->text(), caption);
    // No story opens chapter 7, so after this move each entry has to change the chapter, even
    // where the book stays Genesis.
    ui->scr->setValue(7);
    action->trigger();
    QCOMPARE(ui->lblbk->text(), book);
    QCOMPARE(ui->lblbook->text(), book);
    QCOMPARE(ui->lblc->text(), QString::number(chapter));
    QCOMPARE(firstLine(), QStringLiteral("1 ") + fixture::verseText(book, chapter, 1));
    // The range, the value and the book list follow the book jumped to.
    QCOMPARE(ui->scr->maximum(), text::chapterCount(m_data.path(), book).value());
    // The bar must end on the story's chapter and not on a value clamped while the range changed.
    // From Genesis 7 to John 2, for example, the range becomes 21 and the value 2.
    QCOMPARE(ui->scr->value(), chapter);
    QCOMPARE(ui->lst->currentItem()->text(), book);
    // The same entry again reloads the chapter.
    ui->rtxt->clear();
    // The view was emptied by hand while book and chapter stayed the same, so the text can return
    // only if the entry loads again instead of skipping a place already shown.
    action->trigger();
    QCOMPARE(firstLine(), QStringLiteral("1 ") + fixture::verseText(book, chapter, 1));
    QCOMPARE(window->findChild<QMenu *>(QStringLiteral("dd1"))->title(), QStringLiteral("Bible &Stories"));
}

// Checks the real texts, whose verse counts and lengths differ from the generated three verses a
// chapter. The needed files are copied to a temporary folder because a window must not be started
// in the shipped one.
void TestNavigation::shippedData()
{
    QTemporaryDir data;
    const QString shipped = fixture::shippedDataFolder();
    for (const char *name : {"bookschap.txt", "KJV/Genesis.txt", "KJV/Psalms.txt", "NEW/NGenesis.txt", "NEW/caption.txt"})
        fixture::writeFile(data.path(), nameOf(name), fixture::fileBytes(QDir(shipped).filePath(nameOf(name))));
    MainWindow shippedWindow(m_fakes.services(), data.path());
    WindowParts shippedUi(&shippedWindow);
    QCOMPARE(shippedUi.rtxt->toPlainText().section(u'\n', 0, 0), QStringLiteral("1 In the beginning God created the heaven and the earth."));
    QCOMPARE(shippedUi.rtxt->toPlainText().section(u'\n', -1), QStringLiteral("Chapter 2"));
    shippedUi.reading->fullNavigation(QStringLiteral("Psalms"), QStringLiteral("119"));
    QCOMPARE(shippedUi.scr->maximum(), 150);
    QVERIFY(shippedUi.rtxt->toPlainText().startsWith(QStringLiteral("1 Blessed are the undefiled in the way")));
    // Psalm 119 has 176 verses. With the marker of the next chapter that makes 177 lines, and so
    // 176 line breaks.
    QCOMPARE(shippedUi.rtxt->toPlainText().count(u'\n'), 176);
    // A chapter shows from its top, wherever the last one was scrolled to.
    shippedWindow.show();
    // The line scroll bar gets a usable range from the laid-out view, which is why the window is
    // shown first. The next check makes sure there is something to scroll, or the later test for 0
    // would prove nothing.
    QScrollBar *lines = shippedUi.rtxt->verticalScrollBar();
    QVERIFY(lines->maximum() > 0);
    lines->setValue(lines->maximum());
    shippedUi.scr->setValue(118);
    QCOMPARE(lines->value(), 0);
    shippedUi.optn->click();
    QCOMPARE(shippedUi.LBLVR->text(), QStringLiteral("World English Bible"));
    QCOMPARE(shippedUi.lblbk->text(), QStringLiteral("Psalms"));
    // NEW/NPsalms.txt was not copied, so the switch finds no text for this book. The view must
    // then be empty and not keep the King James verses, while the label stays on Psalms.
    QCOMPARE(shippedUi.rtxt->toPlainText(), QString());
    // Moving on to a book whose NEW file is present must recover from the empty view.
    shippedUi.reading->fullNavigation(QStringLiteral("Genesis"), QStringLiteral("1"));
    QVERIFY(shippedUi.rtxt->toPlainText().startsWith(QStringLiteral("1 In the beginning, God created the heavens and the earth.")));
}

void TestNavigation::chainRunsOncePerNavigation_data()
{
    // Every row starts at Genesis 7 (the bookmark on Exodus 1 at Genesis 1). A move to another
    // book refreshes the book once (range, pictures, list), a move within the book not at all;
    // every move loads one chapter.
    QTest::addColumn<QString>("navigation");
    // The expected number of bookRefreshed signals: 1 when the book changes, 0 when it stays. The
    // start-up row also expects 1, since a new reading area has no book yet.
    QTest::addColumn<int>("refreshes");
    QTest::addColumn<QString>("book");
    QTest::addColumn<int>("chapter");
    QTest::newRow("full") << "full" << 1 << "Ruth" << 2;
    QTest::newRow("quick") << "quick" << 1 << "Ruth" << 2;
    QTest::newRow("quick, same book") << "quick same" << 0 << "Genesis" << 2;
    QTest::newRow("chapter only") << "chapter" << 0 << "Genesis" << 3;
    // Switching the version goes back to chapter 1 of the same book, so the row expects Genesis 1
    // although it starts at 7.
    QTest::newRow("version switch") << "version" << 0 << "Genesis" << 1;
    QTest::newRow("book list") << "list" << 1 << "Ruth" << 1;
    // Clicking the book already open is still a navigation: it returns from chapter 7 to chapter
    // 1, without a refresh.
    QTest::newRow("book list, same book again") << "list again" << 0 << "Genesis" << 1;
    QTest::newRow("keyboard in the book list") << "key" << 1 << "Exodus" << 1;
    QTest::newRow("scroll bar") << "scroll" << 0 << "Genesis" << 8;
    QTest::newRow("story entry") << "story" << 1 << "2 Samuel" << 5;
    QTest::newRow("story entry, same book") << "story same" << 0 << "Genesis" << 2;
    QTest::newRow("search hit") << "search" << 1 << "Ruth" << 2;
    QTest::newRow("search hit, same book") << "search same" << 0 << "Genesis" << 3;
    QTest::newRow("concordance verse") << "concordance" << 1 << "John" << 3;
    // The verse lies in the chapter already shown, yet one load is still expected. This move must
    // not be dropped as a move to nowhere.
    QTest::newRow("concordance verse, same book") << "concordance same" << 0 << "Genesis" << 7;
    // The same chapter number in another book still loads it and refreshes the book.
    QTest::newRow("bookmark, same chapter in another book") << "bookmark" << 1 << "Exodus" << 1;
    QTest::newRow("bookmark, same book") << "bookmark same" << 0 << "Genesis" << 9;
    QTest::newRow("reference") << "reference" << 1 << "John" << 3;
    QTest::newRow("back within the book") << "back" << 0 << "Genesis" << 1;
    // Preparation goes from Genesis 7 to Ruth 2, so going back crosses a book and must refresh it.
    // The row "back within the book" only undoes the step from chapter 1 to 7.
    QTest::newRow("back to another book") << "back across" << 1 << "Genesis" << 7;
    QTest::newRow("forward") << "forward" << 1 << "Ruth" << 2;
    QTest::newRow("start-up") << "start" << 1 << "Genesis" << 1;
}

// Prepares the starting place, attaches the spies, makes the one move named by the row and then
// compares counts and controls. Preparation has to stay above the spies, because its own loads
// would otherwise be counted.
void TestNavigation::chainRunsOncePerNavigation()
{
    QFETCH(QString, navigation);
    QFETCH(int, refreshes);
    QFETCH(QString, book);
    QFETCH(int, chapter);
    // The bookmark row stays at Genesis 1 and goes to Exodus 1. The bar's value is 1 before and
    // after, so the load cannot depend on the value having changed.
    if (navigation != QLatin1String("bookmark"))
        ui->scr->setValue(7);
    // Puts the current row on Genesis, so that one press of the Down key lands on Exodus.
    if (navigation == QLatin1String("key"))
        ui->lst->setCurrentRow(0);
    if (navigation == QLatin1String("back across") || navigation == QLatin1String("forward"))
        ui->reading->goToVerse(QStringLiteral("Ruth"), 2, 1);
    // For the forward row, the trip to Ruth 2 is undone first so that there is a place ahead to
    // return to.
    if (navigation == QLatin1String("forward"))
        QVERIFY(ui->reading->back());
    // The window's reading area has already started by now, so start-up is observed on a separate
    // one. It has no parent, and this pointer owns it.
    std::unique_ptr<text::ReadingArea> fresh;
    text::ReadingArea *reading = ui->reading;
    if (navigation == QLatin1String("start")) {
        fresh = std::make_unique<text::ReadingArea>(m_data.path(), nullptr);
        // The book list is filled before the start, so that the start has a row to make current.
        fresh->fillBookList();
        reading = fresh.get();
    }
    QSignalSpy loaded(reading, &text::ReadingArea::chapterLoaded);
    QSignalSpy refreshed(reading, &text::ReadingArea::bookRefreshed);
    // Goes to a bookmark through the panel's button. The book is the one the row expects and the
    // chapter is passed as text. The panel is first opened here, with the spies attached, so
    // opening it must not load a chapter either.
    auto bookmark = [&](const char *chapterText) {
        auto *panel = WindowParts::builtPanel<BookmarkPanel>(window.get(), "xb", "Picture1");
        panel->setBookmark({QStringLiteral("mark"), book, QString::fromLatin1(chapterText)});
        window->findChild<QPushButton *>(QStringLiteral("Command5"))->click();
    };
    if (navigation == QLatin1String("full"))
        reading->fullNavigation(QStringLiteral("Ruth"), QStringLiteral("2"));
    else if (navigation == QLatin1String("quick"))
        reading->quickNavigation(QStringLiteral("Ruth"), QStringLiteral("2"));
    else if (navigation == QLatin1String("quick same"))
        reading->quickNavigation(QStringLiteral("Genesis"), QStringLiteral("2"));
    else if (navigation == QLatin1String("chapter"))
        reading->showChapter(QStringLiteral("3"));
    else if (navigation == QLatin1String("version"))
        ui->optn->click();
    else if (navigation == QLatin1String("list"))
        clickBook(QStringLiteral("Ruth"));
    else if (navigation == QLatin1String("list again"))
        clickBook(QStringLiteral("Genesis"));
    else if (navigation == QLatin1String("story"))
        window->findChild<QAction *>(QStringLiteral("aaa5"))->trigger();
    else if (navigation == QLatin1String("story same"))
        window->findChild<QAction *>(QStringLiteral("ss3"))->trigger();
    else if (navigation == QLatin1String("scroll"))
        ui->scr->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    else if (navigation == QLatin1String("key")) {
        // The key goes through the list's own key handling, which moves the current row and
        // thereby selects the book.
        ui->lst->setFocus();
        QTest::keyClick(ui->lst, Qt::Key_Down);
    } else if (navigation == QLatin1String("search"))
        reading->openSearchHit(QStringLiteral("Ruth"), 2, 1);
    else if (navigation == QLatin1String("search same"))
        reading->openSearchHit(QStringLiteral("Genesis"), 3, 2);
    else if (navigation == QLatin1String("concordance"))
        reading->openConcordanceVerse(QStringLiteral("John"), 3, 2);
    else if (navigation == QLatin1String("concordance same"))
        reading->openConcordanceVerse(QStringLiteral("Genesis"), 7, 3);
    else if (navigation == QLatin1String("bookmark"))
        bookmark("1");
    else if (navigation == QLatin1String("bookmark same"))
        bookmark("9");
    else if (navigation == QLatin1String("reference"))
        reading->goToVerse(QStringLiteral("John"), 3, 2);
    else if (navigation == QLatin1String("back") || navigation == QLatin1String("back across"))
        QVERIFY(reading->back());
    else if (navigation == QLatin1String("forward"))
        QVERIFY(reading->forward());
    else if (navigation == QLatin1String("start"))
        reading->start({text::Version::Kjv, QStringLiteral("Genesis"), 1});
    // Exactly one load. Zero would mean the move was ignored, and two would mean that setting the
    // bar or the list set off a second navigation.
    QCOMPARE(loaded.size(), 1);
    QCOMPARE(refreshed.size(), refreshes);
    // Labels, view, book list and scroll bar all speak of the same book and chapter.
    auto *labels = fresh ? fresh->findChild<ChangeLabel *>(QStringLiteral("lblbk")) : ui->lblbk;
    QCOMPARE(labels->text(), book);
    QCOMPARE(reading->chapter(), QString::number(chapter));
    const QString shown = reading->view()->toPlainText().section(u'\n', 0, 0);
    // Only the end of the line is compared, because the version row shows a NEW verse, which has
    // "New " in front of the same book, chapter and verse.
    QVERIFY2(shown.endsWith(fixture::verseText(book, chapter, 1)), qPrintable(shown));
    // In the start-up row the controls are looked up in the separate reading area; those in ui
    // belong to the window and would show its place instead.
    auto *list = fresh ? fresh->findChild<QListWidget *>(QStringLiteral("lst")) : ui->lst;
    QCOMPARE(list->currentItem()->text(), book);
    auto *bar = fresh ? fresh->findChild<QScrollBar *>(QStringLiteral("scr")) : ui->scr;
    QCOMPARE(bar->maximum(), text::chapterCount(m_data.path(), book).value());
    QCOMPARE(bar->value(), chapter);
}

void TestNavigation::stripStopsAtTheLargestChapter()
{
    // A book the chapter index does not know has no last chapter but the largest number.
    QTemporaryDir data;
    fixture::makeDataFolder(data.path());
    // Overwrites the generated index with one that lists only Exodus, so Genesis, where the window
    // starts, has no known chapter count.
    fixture::writeFile(data.path(), QStringLiteral("bookschap.txt"), "\"Exodus\",40\r\n");
    MainWindow other(m_fakes.services(), data.path());
    WindowParts otherUi(&other);
    other.findChild<QAction *>(QStringLiteral("xb"))->trigger();
    // One below the largest 32-bit signed integer. The first move reaches 2147483647, and the next
    // two must stay there and not overflow to a negative chapter.
    otherUi.reading->showChapter(QStringLiteral("2147483646"));
    for (int move = 0; move < 3; ++move) {
        QMouseEvent event(QEvent::MouseMove, QPointF(10 + move, 5), QPointF(10 + move, 5), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(other.findChild<QWidget *>(QStringLiteral("Picture2")), &event);
    }
    QCOMPARE(otherUi.lblc->text(), QStringLiteral("2147483647"));
}

// Follows one history through buttons, keys and menu. The places visited are Genesis 1, Genesis 5,
// Ruth 1 and John 3:2; each later check depends on the position the earlier steps left, so steps
// cannot be reordered freely.
void TestNavigation::historyWalksBackAndForward()
{
    window->activateWindow();
    // Keyboard shortcuts work only in the active window, and activation arrives some time after it
    // is asked for.
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    QAction *back = window->findChild<QAction *>(QStringLiteral("goBack"));
    QAction *forward = window->findChild<QAction *>(QStringLiteral("goForward"));
    QVERIFY(back && forward);
    QVERIFY(!back->isEnabled());
    QVERIFY(!forward->isEnabled());
    ui->scr->setValue(5);
    clickBook(QStringLiteral("Ruth"));
    // A move to a named verse stores the verse too. Later checks expect verse 2 to be marked
    // again, not just John 3 to be shown.
    ui->reading->goToVerse(QStringLiteral("John"), 3, 2);
    QVERIFY(back->isEnabled());
    back->trigger();
    QCOMPARE(ui->lblbk->text(), QStringLiteral("Ruth"));
    // The second step back lands on Genesis 5 and not on Genesis 1, so a move by the scroll bar
    // counts as a place of its own.
    back->trigger();
    QCOMPARE(ui->lblc->text(), QStringLiteral("5"));
    QCOMPARE(ui->lblbk->text(), QStringLiteral("Genesis"));
    QVERIFY(forward->isEnabled());
    // The mouse's buttons walk it too.
    QTest::mouseClick(ui->rtxt->viewport(), Qt::ForwardButton);
    QCOMPARE(ui->lblbk->text(), QStringLiteral("Ruth"));
    QTest::keyClick(window.get(), Qt::Key_Right, Qt::AltModifier);
    QCOMPARE(ui->lblbk->text(), QStringLiteral("John"));
    // The verse named is landed on again.
    QCOMPARE(ui->reading->markedVerses(), QList<int>({2}));
    QVERIFY(!forward->isEnabled());
    // Back and somewhere new drops what lay ahead, as a browser does.
    QTest::mouseClick(ui->rtxt->viewport(), Qt::BackButton);
    // The mouse button went from John to Ruth and this key goes from Ruth to Genesis 5, leaving
    // two places ahead for the next step to drop.
    QTest::keyClick(window.get(), Qt::Key_Left, Qt::AltModifier);
    QCOMPARE(ui->lblbk->text(), QStringLiteral("Genesis"));
    // Switching the version is a new place, Genesis 1 in NEW, and so it clears the places ahead
    // just as a move to another book would.
    ui->optn->click();
    QVERIFY(!forward->isEnabled());
    // Back across the version switch restores the version.
    back->trigger();
    QVERIFY(ui->optk->isChecked());
    QCOMPARE(ui->LBLVR->text(), QStringLiteral("King James Version"));
    QCOMPARE(firstLine(), verseLine("Genesis", 5));
    // Recent Places: the last different chapters, newest first; choosing one goes there.
    QMenu *recent = window->findChild<QMenu *>(QStringLiteral("recentPlaces"));
    QVERIFY(recent);
    // Gives the menu the signal it would send on opening, without showing a popup that would hold
    // the mouse and keyboard.
    Q_EMIT recent->aboutToShow();
    QStringList captions;
    for (QAction *entry : recent->actions())
        captions << entry->text();
    // Genesis 5 was visited several times but is listed once, at its latest visit. Going back to
    // it came last, before that the version switch, and before that Ruth and John. Only the first
    // four entries are compared; older ones may follow.
    QCOMPARE(captions.mid(0, 4), QStringList({"Genesis 5 (KJV)", "Genesis 1 (NEW)", "Ruth 1 (KJV)", "John 3:2 (KJV)"}));
    // Index 3 is the fourth entry, John 3:2. Choosing it must bring back the marked verse along
    // with the chapter.
    recent->actions().at(3)->trigger();
    QCOMPARE(ui->lblbk->text(), QStringLiteral("John"));
    QCOMPARE(ui->reading->markedVerses(), QList<int>({2}));
}

void TestNavigation::goToReference()
{
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    QTest::keyClick(window.get(), Qt::Key_L, Qt::ControlModifier);
    auto *box = window->findChild<text::GoToBox *>(QStringLiteral("goToBox"));
    auto *line = window->findChild<QLineEdit *>(QStringLiteral("goToLine"));
    QVERIFY(box && line);
    QVERIFY(box->isVisible());
    QVERIFY(line->hasFocus());
    QCOMPARE(window->findChild<QAction *>(QStringLiteral("goToReference"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+L")));
    // Book names complete in any case.
    line->completer()->setCompletionPrefix(QStringLiteral("1 sa"));
    QCOMPARE(line->completer()->currentCompletion(), QStringLiteral("1 Samuel"));
    // What cannot be read is explained in the box, and nothing moves.
    const struct
    {
        // Typed text and a part of the answer expected. The rows cover a name that fits several
        // books, a chapter past the end, a verse past the end and no input. The limit of 3 verses
        // in Ruth 2 comes from the generated folder, not from the real text.
        const char *typed;
        const char *said;
    } refused[] = {{"Jo 3", "could be Joshua, Job, Joel, Jonah or John"}, {"Genesis 51", "Genesis has chapters 1 to 50."},
                   {"Ruth 2:9", "Ruth 2 has verses 1 to 3."}, {"", "Type a reference"}};
    for (const auto &row : refused) {
        line->setText(QString::fromLatin1(row.typed));
        QTest::keyClick(line, Qt::Key_Return);
        // The box stays open after a refusal, so the next row can type over the old text without
        // opening it again.
        QVERIFY(box->isVisible());
        QVERIFY2(box->message().contains(QString::fromLatin1(row.said)), qPrintable(box->message()));
        QCOMPARE(ui->lblbk->text(), QStringLiteral("Genesis"));
        QCOMPARE(ui->lblc->text(), QStringLiteral("1"));
    }
    window->grab().save(QStringLiteral("/tmp/veltara-goto-refused.png"));
    // A name with a letter left out is accepted when it can be read as one book: "rth 2:3" opens
    // Ruth 2 with verse 3 marked. The earlier "Jo 3" was refused because five books fit.
    line->setText(QStringLiteral("rth 2:3"));
    QTest::keyClick(line, Qt::Key_Return);
    QVERIFY(!box->isVisible());
    QCOMPARE(ui->lblbk->text(), QStringLiteral("Ruth"));
    QCOMPARE(ui->lblc->text(), QStringLiteral("2"));
    QCOMPARE(firstLine(), verseLine("Ruth", 2));
    QCOMPARE(ui->reading->markedVerses(), QList<int>({3}));
    QCOMPARE(ui->lst->currentItem()->text(), QStringLiteral("Ruth"));
    QCOMPARE(ui->scr->maximum(), 4);
    // Escape closes the box without moving.
    QTest::keyClick(window.get(), Qt::Key_L, Qt::ControlModifier);
    QVERIFY(box->isVisible());
    // A reference that would be accepted is typed on purpose, so that staying in Ruth shows that
    // Escape discards it.
    line->setText(QStringLiteral("Exodus 3"));
    QTest::keyClick(line, Qt::Key_Escape);
    QVERIFY(!box->isVisible());
    QCOMPARE(ui->lblbk->text(), QStringLiteral("Ruth"));
}

namespace {

// Copies the named files of the shipped data into a folder of the test's own. Names may include a
// subfolder, such as "KJV/Genesis.txt", which writeFile() creates on the way.
void copyShipped(const QString &folder, std::initializer_list<const char *> names)
{
    const QString shipped = fixture::shippedDataFolder();
    for (const char *name : names)
        fixture::writeFile(folder, QString::fromLatin1(name), fixture::fileBytes(QDir(shipped).filePath(QString::fromLatin1(name))));
}

} // namespace

// Runs three windows one after another on the same folder: the first turns reopening on and leaves
// a place, the second must return to it and turns reopening off, the third must start at Genesis.
void TestNavigation::reopenWhereILeftOff()
{
    QTemporaryDir data;
    copyShipped(data.path(), {"bookschap.txt", "KJV/Genesis.txt", "KJV/Psalms.txt", "NEW/NGenesis.txt", "NEW/NPsalms.txt", "NEW/caption.txt"});
    // Kept outside the blocks because the second window's scroll position is compared with it.
    // Each block ends the life of its window before the next one reads the folder.
    int topLine = 0;
    {
        MainWindow first(m_fakes.services(), data.path());
        WindowParts firstUi(&first);
        first.show();
        QAction *reopen = first.findChild<QAction *>(QStringLiteral("reopenWhereILeftOff"));
        QVERIFY(reopen && reopen->isCheckable());
        // Reopening is off until the reader chooses it, so the trigger below turns it on.
        QVERIFY(!reopen->isChecked());
        reopen->trigger();
        firstUi.optn->click();
        firstUi.reading->goToVerse(QStringLiteral("Psalms"), 119, 1);
        firstUi.rtxt->verticalScrollBar()->setValue(40);
        topLine = firstUi.reading->topLine();
        // Makes sure the view really scrolled; with a top line near 0 the later comparison would
        // pass even if the line were not restored.
        QVERIFY(topLine > 10);
        // Leaves by the window's button, while the second window leaves through close(). Between
        // them the two runs cover both ways out.
        first.findChild<QPushButton *>(QStringLiteral("Command1"))->click();
    }
    {
        MainWindow second(m_fakes.services(), data.path());
        WindowParts secondUi(&second);
        second.show();
        QVERIFY(secondUi.optn->isChecked());
        QCOMPARE(secondUi.LBLVR->text(), QStringLiteral("World English Bible"));
        QCOMPARE(secondUi.lblbk->text(), QStringLiteral("Psalms"));
        QCOMPARE(secondUi.lblc->text(), QStringLiteral("119"));
        QCOMPARE(secondUi.scr->maximum(), 150);
        QCOMPARE(secondUi.lst->currentItem()->text(), QStringLiteral("Psalms"));
        // The exact top line must return, not just the chapter, although the first window reached
        // it by scrolling after the jump to verse 1.
        QCOMPARE(secondUi.reading->topLine(), topLine);
        QAction *reopen = second.findChild<QAction *>(QStringLiteral("reopenWhereILeftOff"));
        QVERIFY(reopen->isChecked());
        // The action toggles, so this turns reopening off again. The place is still Psalm 119 when
        // the window closes, and the third window must ignore it.
        reopen->trigger();
        second.close(); // the close box keeps the place as well
    }
    MainWindow third(m_fakes.services(), data.path());
    WindowParts thirdUi(&third);
    QVERIFY(thirdUi.optk->isChecked());
    QCOMPARE(thirdUi.lblbk->text(), QStringLiteral("Genesis"));
    QCOMPARE(thirdUi.lblc->text(), QStringLiteral("1"));
    QVERIFY(thirdUi.rtxt->toPlainText().startsWith(QStringLiteral("1 In the beginning God created")));
}

void TestNavigation::reopenFallsBackToGenesis_data()
{
    QTest::addColumn<QByteArray>("prefs");
    // Put in front of the rows with a bad place, so that reopening is on and the place itself is
    // the reason for falling back.
    const QByteArray on = "reopen=1\r\n";
    // A null array stands for no file at all. The next row holds an empty array that is not null,
    // which writes a file of zero bytes; the test tells the two apart with isNull().
    QTest::newRow("missing") << QByteArray();
    QTest::newRow("empty") << QByteArray("");
    QTest::newRow("garbled") << QByteArray("\xff\xfe\x00=\x01\r\nreopen\r\n====\r\n");
    QTest::newRow("a directory") << QByteArray("dir");
    QTest::newRow("no such book") << on + "lastPlace.version=KJV\r\nlastPlace.book=Hezekiah\r\nlastPlace.chapter=2\r\n";
    // Ruth has 4 chapters, so 5 is the first number too high. The next row tests the other end,
    // since chapters count from 1.
    QTest::newRow("no such chapter") << on + "lastPlace.version=KJV\r\nlastPlace.book=Ruth\r\nlastPlace.chapter=5\r\n";
    QTest::newRow("chapter 0") << on + "lastPlace.version=KJV\r\nlastPlace.book=Ruth\r\nlastPlace.chapter=0\r\n";
    QTest::newRow("no version") << on + "lastPlace.version=ASV\r\nlastPlace.book=Ruth\r\nlastPlace.chapter=2\r\n";
    // The number must be refused as a whole and not read as 2 up to the letter.
    QTest::newRow("not a number") << on + "lastPlace.version=KJV\r\nlastPlace.book=Ruth\r\nlastPlace.chapter=2x\r\n";
    // Book, chapter and version are fine here; a bad line number alone is enough to give up the
    // whole place.
    QTest::newRow("negative line") << on + "lastPlace.version=KJV\r\nlastPlace.book=Ruth\r\nlastPlace.chapter=2\r\nlastPlace.line=-4\r\n";
    // The place is complete and valid, but the switch is off, so it must not be used.
    QTest::newRow("reopening off") << QByteArray("reopen=0\r\nlastPlace.version=KJV\r\nlastPlace.book=Ruth\r\nlastPlace.chapter=2\r\n");
}

void TestNavigation::reopenFallsBackToGenesis()
{
    QFETCH(QByteArray, prefs);
    QTemporaryDir data;
    fixture::makeDataFolder(data.path());
    // This value is a signal to the test and not file content: it puts a directory where the
    // preferences file belongs, so the file cannot be read.
    if (prefs == "dir")
        QVERIFY(QDir(data.path()).mkdir(QStringLiteral("veltara.prefs")));
    else if (!prefs.isNull())
        fixture::writeFile(data.path(), QStringLiteral("veltara.prefs"), prefs);
    MainWindow started(m_fakes.services(), data.path());
    WindowParts startedUi(&started);
    QVERIFY(startedUi.optk->isChecked());
    QCOMPARE(startedUi.lblbk->text(), QStringLiteral("Genesis"));
    QCOMPARE(startedUi.lblc->text(), QStringLiteral("1"));
    QCOMPARE(firstLine().isEmpty(), false);
    QCOMPARE(startedUi.rtxt->toPlainText().section(u'\n', 0, 0), verseLine("Genesis", 1));
    QCOMPARE(startedUi.scr->maximum(), 50);
    // A well-formed place of the same file does reopen (the fallback is not the only path).
    if (QTest::currentDataTag() == QLatin1String("no such chapter")) {
        // Ruth 4 exists, so changing this one digit makes the place valid. Without this check the
        // rows above would also pass if reopening never worked. The replacement changes the
        // fetched copy, not the row's data.
        fixture::writeFile(data.path(), QStringLiteral("veltara.prefs"), prefs.replace("chapter=5", "chapter=4"));
        MainWindow again(m_fakes.services(), data.path());
        QCOMPARE(WindowParts(&again).lblc->text(), QStringLiteral("4"));
    }
}

QTEST_MAIN(TestNavigation)
#include "tst_navigation.moc"
