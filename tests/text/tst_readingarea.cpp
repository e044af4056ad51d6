/*
 * Drives the reading area through its public calls and through simulated mouse and keyboard input,
 * then compares what its controls show with text rebuilt from the fixture. Before each test a new
 * Reader is built over one temporary data folder shared by the whole run, so navigation starts
 * again at Genesis 1 while files written into that folder stay for later tests. Tests that take a
 * book away or need the shipped text make their own folder and Reader. Signal spies are created
 * after the preparing navigation, so their counts cover only the steps under test.
 */
#include "fixture.h"
#include "platform/changelabel.h"
#include "platform/twips.h"
#include "text/chapterindex.h"
#include "text/readingarea.h"
#include "windowparts.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPaintEvent>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <functional>
#include <memory>

using text::Place;
using text::Version;

namespace {

// Rebuilds the line a King James chapter shows for a verse: number, blank, fixture text. The text
// goes in with the last arg(), so a percent sign in it could not be taken for a placeholder.
QString verseLine(const char *book, int chapter, int verse = 1)
{
    return QStringLiteral("%1 %2").arg(verse).arg(fixture::verseText(QString::fromLatin1(book), chapter, verse));
}

// The reading area alone on a plain window over a data folder, started at Genesis 1 as the
// program starts it; its controls found by name.
struct Reader
{
    // Declared first because members are built in this order and destroyed in reverse: the area
    // needs the host as its parent, and the control lookup needs the area's children to exist. The
    // host also owns the area, so `reading` is not deleted here.
    QWidget host;
    text::ReadingArea *reading;
    WindowParts ui;

    explicit Reader(const QString &dataFolder)
        : reading(makeArea(host, dataFolder)), ui(&host)
    {
        reading->fillBookList();
        reading->start({Version::Kjv, QStringLiteral("Genesis"), 1});
    }

private:
    // Static because it runs in the initializer list, before `reading` has a value.
    static text::ReadingArea *makeArea(QWidget &host, const QString &dataFolder)
    {
        // The size is set before the area is made. At 15 twips to the pixel (96 dpi) it comes to
        // 889 by 480 pixels.
        host.resize(platform::twipsToPixels(13335), platform::twipsToPixels(7200));
        return new text::ReadingArea(dataFolder, &host);
    }
};

// Counts the paints that cover the whole of a widget, and keeps what `probe` read at the first.
class WholePaints final : public QObject
{
public:
    // The widget is watched, not owned. Qt drops an event filter when the filter object is
    // destroyed, so a WholePaints may be a local that goes before its widget.
    explicit WholePaints(QWidget *widget, std::function<int()> probe = {}) : m_widget(widget), m_probe(std::move(probe))
    {
        widget->installEventFilter(this);
    }
    int count() const { return m_count; }
    // Stays -1 until a whole paint has run the probe, which tells "not read" from a real reading
    // of 0.
    int atFirst() const { return m_atFirst; }

protected:
    // The filter runs before the widget handles the event, so the probe reads the state the paint
    // starts with, before painting can change it.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Subtracting the painted region from the widget's rectangle leaves nothing only when the
        // paint covers all of it. A repaint of the left half alone leaves the right half over and
        // is not counted.
        if (watched == m_widget && event->type() == QEvent::Paint
            && (QRegion(m_widget->rect()) - static_cast<QPaintEvent *>(event)->region()).isEmpty()) {
            // The count is raised by every whole paint, but its old value is 0 only once, so the
            // probe runs for the first one alone.
            if (m_count++ == 0 && m_probe)
                m_atFirst = m_probe();
        }
        // False passes the event on; true would swallow it and the widget would not be painted.
        return false;
    }

private:
    QWidget *m_widget;
    std::function<int()> m_probe;
    int m_count = 0;
    int m_atFirst = -1;
};

} // namespace

// Qt Test runs the private slots; a slot ending in _data fills the table for the test of the same
// name, which then runs once for each row. initTestCase() runs once, init() and cleanup() around
// each test and each row, so rows do not see each other's navigation.
class TestReadingArea : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void namedNavigationsAgree_data();
    void namedNavigationsAgree();
    void existsAndCounts_data();
    void existsAndCounts();
    void nextChapterStopsAtTheLastChapter();
    void markVerseLeavesThePlace();
    void historyStepsLandAgain();
    void startScrollsToTheTopLine();

    void bookListFullNavigation();
    void quickNavigationFollowsTheBook();
    void versionSwitchKeepsBook();
    void missingBookShowsEmptyView();
    void positionLabelsCannotOpenOtherFiles_data();
    void positionLabelsCannotOpenOtherFiles();
    void changeLabelSignalsRealChangesOnly();
    void mouseChoosesTheBookUnderTheRelease();
    void longLineWithoutBlanksShows();
    void landingShowsAndMarksTheVerse();
    void historySurvivesAMissingBook();
    void navigationRepaintsWhatChanged();

private:
    QString nameOf(const char *row) const { return QString::fromLatin1(row); }
    void clickBook(const QString &book);
    QString firstLine() const { return ui->rtxt->toPlainText().section(u'\n', 0, 0); }
    // Section -1 counts from the end. In a view of one line this and firstLine() give the same
    // text, and in an empty view both give an empty string.
    QString lastLine() const { return ui->rtxt->toPlainText().section(u'\n', -1); }

    // Shared by all tests and deleted with the test object; a test that removes or replaces a book
    // other tests read must use a folder of its own.
    QTemporaryDir m_data;
    std::unique_ptr<Reader> reader;
    // Points into *reader, so it is usable only between init() and cleanup().
    const WindowParts *ui = nullptr;
};

void TestReadingArea::initTestCase()
{
    fixture::makeDataFolder(m_data.path());
}

void TestReadingArea::init()
{
    reader = std::make_unique<Reader>(m_data.path());
    ui = &reader->ui;
    // The window is shown because the mouse tests need rows laid out in a visible list, and the
    // paint test needs paints.
    reader->host.show();
}

void TestReadingArea::cleanup()
{
    // Cleared before the Reader goes, so it does not point into a destroyed object.
    ui = nullptr;
    reader.reset();
}

// Chooses a book as a user does, with a click on its row. A failed check in here ends this helper
// only; the calling test goes on with the failure recorded.
void TestReadingArea::clickBook(const QString &book)
{
    // An exact match keeps a name that is part of another, as John is of 1 John, down to one row.
    const QList<QListWidgetItem *> items = ui->lst->findItems(book, Qt::MatchExactly);
    QCOMPARE(items.size(), 1);
    // Row rectangles are in viewport coordinates, so a row scrolled out of sight would have its
    // centre where no click can reach it.
    ui->lst->scrollToItem(items.first());
    QTest::mouseClick(ui->lst->viewport(), Qt::LeftButton, {}, ui->lst->visualItemRect(items.first()).center());
}

// Every named navigation from Genesis 7: one chapter load, the book refreshed only when it
// changes, and labels, view, book list, scroll bar, version, marks, place and history all
// speaking of the place arrived at. The place columns name the navigation's target, which is
// also where it lands.
void TestReadingArea::namedNavigationsAgree_data()
{
    QTest::addColumn<QString>("navigation");
    QTest::addColumn<QString>("book");
    QTest::addColumn<int>("chapter");
    QTest::addColumn<int>("verse");
    QTest::addColumn<int>("lastVerse");
    QTest::addColumn<bool>("newVersion");
    QTest::addColumn<int>("refreshes");
    // The last column is 1 where the book differs from Genesis and 0 where it stays, whatever
    // happens to the chapter.
    QTest::newRow("full order") << "full" << "Ruth" << 2 << 0 << 0 << false << 1;
    QTest::newRow("quick order") << "quick" << "Acts" << 17 << 0 << 0 << false << 1;
    QTest::newRow("quick order, same book") << "quick" << "Genesis" << 2 << 0 << 0 << false << 0;
    QTest::newRow("chapter alone") << "chapter" << "Genesis" << 3 << 0 << 0 << false << 0;
    QTest::newRow("a place with a verse") << "goTo" << "John" << 3 << 2 << 0 << false << 1;
    // Verse 1 with last verse 3 is a run: verses 1, 2 and 3 are to be marked.
    QTest::newRow("a place with a run") << "goTo" << "Psalms" << 23 << 1 << 3 << false << 1;
    // Version and book change in one navigation, and that must still give one load and one
    // refresh, not one for each change.
    QTest::newRow("a place in the other version") << "goTo" << "Ruth" << 2 << 3 << 0 << true << 1;
    QTest::newRow("a verse of the version shown") << "goToVerse" << "John" << 3 << 2 << 0 << false << 1;
    QTest::newRow("a chapter of the book shown") << "goToVerse" << "Genesis" << 9 << 0 << 0 << false << 0;
    QTest::newRow("search hit") << "search" << "Ruth" << 2 << 1 << 0 << false << 1;
    QTest::newRow("search hit, same book") << "search" << "Genesis" << 3 << 2 << 0 << false << 0;
    QTest::newRow("concordance verse") << "concordance" << "John" << 3 << 2 << 0 << false << 1;
    // The chapter label's text stays "7" here, so a load that depended on that label changing
    // would not happen.
    QTest::newRow("bookmark, same chapter number in another book") << "bookmark" << "Exodus" << 7 << 0 << 0 << false << 1;
    // Nothing changes, yet the chapter is still expected to load once; only the history gets no
    // new step.
    QTest::newRow("bookmark on the chapter shown") << "bookmark" << "Genesis" << 7 << 0 << 0 << false << 0;
    QTest::newRow("story") << "story" << "2 Samuel" << 5 << 0 << 0 << false << 1;
    QTest::newRow("next chapter") << "next" << "Genesis" << 8 << 0 << 0 << false << 0;
    // The version button keeps the book but goes from chapter 7 to chapter 1.
    QTest::newRow("version button") << "version" << "Genesis" << 1 << 0 << 0 << true << 0;
}

void TestReadingArea::namedNavigationsAgree()
{
    QFETCH(QString, navigation);
    QFETCH(QString, book);
    QFETCH(int, chapter);
    QFETCH(int, verse);
    QFETCH(int, lastVerse);
    QFETCH(bool, newVersion);
    QFETCH(int, refreshes);
    text::ReadingArea *reading = reader->reading;
    // Done before the spies exist, so this load is not counted. The history now holds Genesis 1
    // and Genesis 7.
    reading->showChapter(QStringLiteral("7"));
    QSignalSpy loaded(reading, &text::ReadingArea::chapterLoaded);
    QSignalSpy refreshed(reading, &text::ReadingArea::bookRefreshed);
    const Version version = newVersion ? Version::New : Version::Kjv;
    const QString chapterText = QString::number(chapter);
    if (navigation == u"full")
        reading->fullNavigation(book, chapterText);
    else if (navigation == u"quick")
        reading->quickNavigation(book, chapterText);
    else if (navigation == u"chapter")
        reading->showChapter(chapterText);
    else if (navigation == u"goTo")
        reading->goTo({version, book, chapter, verse, lastVerse});
    else if (navigation == u"goToVerse")
        reading->goToVerse(book, chapter, verse, lastVerse);
    else if (navigation == u"search")
        reading->openSearchHit(book, chapter, verse);
    else if (navigation == u"concordance")
        reading->openConcordanceVerse(book, chapter, verse);
    else if (navigation == u"bookmark")
        reading->openBookmark(book, chapterText);
    else if (navigation == u"story")
        reading->openStory(book, chapterText);
    else if (navigation == u"next")
        reading->nextChapter();
    else if (navigation == u"version")
        reading->selectVersion(version);
    else
        QFAIL("no such navigation");

    QCOMPARE(loaded.size(), 1);
    QCOMPARE(refreshed.size(), refreshes);
    // The inner parentheses keep the commas in the braces from splitting the macro's arguments.
    QCOMPARE(reading->place(), (Place{version, book, chapter, verse, lastVerse}));
    QCOMPARE(ui->lblbk->text(), book);
    QCOMPARE(ui->lblbook->text(), book);
    QCOMPARE(ui->lblc->text(), chapterText);
    // In the fixture a verse of the other version has "New " between its number and the same text,
    // so the first line shows which version's file was read.
    QCOMPARE(firstLine(), (newVersion ? QStringLiteral("1 New ") : QStringLiteral("1 ")) + fixture::verseText(book, chapter, 1));
    QCOMPARE(ui->lst->currentItem()->text(), book);
    // The expected maximum is read from the data folder and not from the area under test.
    QCOMPARE(ui->scr->maximum(), text::chapterCount(m_data.path(), book).value());
    QCOMPARE(ui->scr->value(), chapter);
    QCOMPARE(ui->optn->isChecked(), newVersion);
    QCOMPARE(ui->optk->isChecked(), !newVersion);
    QList<int> marks;
    // Verse 0 means no verse and gives no marks. Verse 2 with last verse 0 gives {2}, since the
    // larger of the two ends the loop; verses 1 to 3 give {1, 2, 3}.
    for (int v = verse; verse > 0 && v <= std::max(verse, lastVerse); ++v)
        marks.append(v);
    QCOMPARE(reading->markedVerses(), marks);
    const QList<QTextEdit::ExtraSelection> shownMarks = ui->rtxt->extraSelections();
    // Compared before the loop, which indexes `marks` by the position in `shownMarks`.
    QCOMPARE(shownMarks.size(), marks.size());
    for (qsizetype i = 0; i < shownMarks.size(); ++i)
        QCOMPARE(shownMarks[i].cursor.block().text(), (newVersion ? QStringLiteral("%1 New %2") : QStringLiteral("%1 %2"))
                                                          .arg(marks[i]).arg(fixture::verseText(book, chapter, marks[i])));
    // The place arrived at is the history's current one, one step after Genesis 7 (showing the
    // place shown again adds none).
    const text::History &history = reading->history();
    const Place start{Version::Kjv, QStringLiteral("Genesis"), 7};
    // After most rows Genesis 1 is at index 0, Genesis 7 at 1 and the arrival at 2, so the start
    // is one step back. When Genesis 7 was shown again the current index is still 1 and the step
    // back is 0.
    QCOMPARE(history.places().at(history.currentIndex()), reading->place());
    QCOMPARE(history.places().at(history.currentIndex() - (reading->place() == start ? 0 : 1)), start);
}

// Six books of the fixture: 3 verses a chapter; Ruth has 4 chapters, Genesis 50.
void TestReadingArea::existsAndCounts_data()
{
    QTest::addColumn<QString>("book");
    QTest::addColumn<int>("chapter");
    QTest::addColumn<int>("verse");
    QTest::addColumn<int>("lastVerse");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<int>("chapters"); // 0: not known
    QTest::addColumn<int>("verses");   // 0: not known
    // Verse 0 asks about the chapter as a whole.
    QTest::newRow("last chapter") << "Genesis" << 50 << 0 << 0 << true << 50 << 3;
    // The chapter count belongs to the book and stays known at 50, while a chapter that is not
    // there has no verse count.
    QTest::newRow("past the last chapter") << "Genesis" << 51 << 0 << 0 << false << 50 << 0;
    QTest::newRow("chapter 0") << "Genesis" << 0 << 0 << 0 << false << 50 << 0;
    QTest::newRow("last verse") << "Ruth" << 2 << 3 << 0 << true << 4 << 3;
    // Here the chapter does exist, so its 3 verses are known although verse 4 is not among them.
    QTest::newRow("past the last verse") << "Ruth" << 2 << 4 << 0 << false << 4 << 3;
    QTest::newRow("a run") << "Ruth" << 2 << 1 << 3 << true << 4 << 3;
    // The run starts on a real verse, so its end has to be checked as well.
    QTest::newRow("a run past the last verse") << "Ruth" << 2 << 2 << 4 << false << 4 << 3;
    QTest::newRow("negative verse") << "Ruth" << 2 << -1 << 0 << false << 4 << 3;
    QTest::newRow("not a book") << "Narnia" << 1 << 0 << 0 << false << 0 << 0;
    // Seen from inside a version folder this path leads to the real Ruth file, so a mere test for
    // the file would find it. The name must be one of the book table.
    QTest::newRow("a path") << "../KJV/Ruth" << 1 << 0 << 0 << false << 0 << 0;
}

void TestReadingArea::existsAndCounts()
{
    QFETCH(QString, book);
    QFETCH(int, chapter);
    QFETCH(int, verse);
    QFETCH(int, lastVerse);
    QFETCH(int, chapters);
    QFETCH(int, verses);
    text::ReadingArea *reading = reader->reading;
    // QTEST takes the expected value from the column named "exists" in the current row, which is
    // why that column is not fetched above.
    QTEST(reading->exists({Version::Kjv, book, chapter, verse, lastVerse}), "exists");
    // An unknown count becomes 0 here, to match the 0 the table uses for it.
    QCOMPARE(reading->chapterCount(book).value_or(0), chapters);
    QCOMPARE(reading->verseCount(book, chapter).value_or(0), verses);
}

void TestReadingArea::nextChapterStopsAtTheLastChapter()
{
    text::ReadingArea *reading = reader->reading;
    // Lands on a marked verse, one chapter before the last of Ruth, so that the step shows whether
    // the mark is dropped.
    reading->goToVerse(QStringLiteral("Ruth"), 3, 2);
    QSignalSpy loaded(reading, &text::ReadingArea::chapterLoaded);
    reading->nextChapter();
    QCOMPARE(ui->lblc->text(), QStringLiteral("4"));
    QCOMPARE(firstLine(), verseLine("Ruth", 4));
    QCOMPARE(ui->scr->value(), 4);
    QVERIFY(reading->markedVerses().isEmpty());
    // Already at chapter 4 of 4: the call must do nothing, so the load count stays at the 1 from
    // the step before.
    reading->nextChapter();
    QCOMPARE(loaded.size(), 1);
    QCOMPARE(ui->lblc->text(), QStringLiteral("4"));
}

// The verse read aloud is marked and brought into sight; the reader stays where it was.
void TestReadingArea::markVerseLeavesThePlace()
{
    text::ReadingArea *reading = reader->reading;
    reading->quickNavigation(QStringLiteral("Ruth"), QStringLiteral("2"));
    const Place before = reading->place();
    // Kept to show that marking adds no step to the history.
    const qsizetype places = reading->history().places().size();
    QSignalSpy loaded(reading, &text::ReadingArea::chapterLoaded);
    reading->markVerse(2);
    QCOMPARE(reading->markedVerses(), QList<int>{2});
    QCOMPARE(ui->rtxt->extraSelections().size(), 1);
    QCOMPARE(ui->rtxt->extraSelections().first().cursor.block().text(), verseLine("Ruth", 2, 2));
    QCOMPARE(reading->place(), before);
    QCOMPARE(reading->history().places().size(), places);
    QCOMPARE(loaded.size(), 0);

    // A new mark colour reaches the mark in sight and the marks of later landings.
    const QColor red(200, 0, 0);
    reading->setVerseMarkColour(red);
    QCOMPARE(ui->rtxt->extraSelections().first().format.background().color(), red);
    reading->goToVerse(QStringLiteral("Ruth"), 1, 3);
    QCOMPARE(ui->rtxt->extraSelections().size(), 1);
    QCOMPARE(ui->rtxt->extraSelections().first().format.background().color(), red);
    // Verse 0 takes the mark away.
    reading->markVerse(0);
    QVERIFY(reading->markedVerses().isEmpty());
    QVERIFY(ui->rtxt->extraSelections().isEmpty());
}

// Back and forward walk the places shown and land as each place did, across a version change.
void TestReadingArea::historyStepsLandAgain()
{
    text::ReadingArea *reading = reader->reading;
    // The history holds only the starting place, Genesis 1.
    QVERIFY(!reading->canGoBack());
    reading->goToVerse(QStringLiteral("John"), 3, 2);
    reading->quickNavigation(QStringLiteral("Ruth"), QStringLiteral("1"));
    // The fourth place. The newest is current, so there is nothing to go forward to.
    reading->goTo({Version::New, QStringLiteral("Acts"), 2, 1, 3});
    QVERIFY(!reading->canGoForward());

    // This step crosses from the other version back to King James, so the button, the caption and
    // the text must all follow.
    QVERIFY(reading->back());
    QCOMPARE(reading->place(), (Place{Version::Kjv, QStringLiteral("Ruth"), 1}));
    QVERIFY(ui->optk->isChecked());
    QCOMPARE(ui->LBLVR->text(), QStringLiteral("King James Version"));
    QCOMPARE(firstLine(), verseLine("Ruth", 1));
    QVERIFY(reading->back());
    QCOMPARE(reading->place(), (Place{Version::Kjv, QStringLiteral("John"), 3, 2}));
    QCOMPARE(reading->markedVerses(), QList<int>{2});
    QCOMPARE(ui->lst->currentItem()->text(), QStringLiteral("John"));
    // John's 21 chapters: the scroll bar's range is restored with the book.
    QCOMPARE(ui->scr->maximum(), 21);
    QVERIFY(reading->back());
    QCOMPARE(reading->place(), (Place{Version::Kjv, QStringLiteral("Genesis"), 1}));
    QVERIFY(!reading->canGoBack());
    // A step past the oldest place returns false and leaves the reader where it is.
    QVERIFY(!reading->back());
    QCOMPARE(reading->place(), (Place{Version::Kjv, QStringLiteral("Genesis"), 1}));

    // Three steps pass John and Ruth and end at Acts, which comes back with its version and its
    // whole run of marks.
    QVERIFY(reading->forward());
    QVERIFY(reading->forward());
    QVERIFY(reading->forward());
    QCOMPARE(reading->place(), (Place{Version::New, QStringLiteral("Acts"), 2, 1, 3}));
    QVERIFY(ui->optn->isChecked());
    QCOMPARE(reading->markedVerses(), (QList<int>{1, 2, 3}));
    QCOMPARE(firstLine(), QStringLiteral("1 New ") + fixture::verseText(QStringLiteral("Acts"), 2, 1));
    QVERIFY(!reading->forward());
    // Walking adds no places.
    QCOMPARE(reading->history().places().size(), 4);
}

// The start-up scrolls to the line the reader left at the top, and topLine() reads it back.
void TestReadingArea::startScrollsToTheTopLine()
{
    QTemporaryDir data;
    const QDir shipped(fixture::shippedDataFolder());
    for (const char *name : {"bookschap.txt", "KJV/Psalms.txt"})
        fixture::writeFile(data.path(), QString::fromLatin1(name), fixture::fileBytes(shipped.filePath(QString::fromLatin1(name))));
    Reader shippedReader(data.path());
    shippedReader.host.show();
    text::ReadingArea *reading = shippedReader.reading;
    reading->start({Version::Kjv, QStringLiteral("Psalms"), 119}, 40);
    QCOMPARE(reading->topLine(), 40);
    QVERIFY(shippedReader.ui.rtxt->cursorForPosition(QPoint(0, 0)).block().text().startsWith(QStringLiteral("41 ")));
    QCOMPARE(shippedReader.ui.lblc->text(), QStringLiteral("119"));
    QCOMPARE(shippedReader.ui.scr->maximum(), 150);
    // Past the chapter's end: the chapter shows from its top.
    reading->start({Version::Kjv, QStringLiteral("Psalms"), 23}, 500);
    QCOMPARE(reading->topLine(), 0);
}

void TestReadingArea::bookListFullNavigation()
{
    clickBook(QStringLiteral("Psalms"));
    QCOMPARE(ui->lblbk->text(), QStringLiteral("Psalms"));
    QCOMPARE(ui->lblbook->text(), QStringLiteral("Psalms"));
    QCOMPARE(ui->lblc->text(), QStringLiteral("1"));
    QCOMPARE(firstLine(), verseLine("Psalms", 1));
    QCOMPARE(ui->scr->maximum(), 150);
    // The last chapter runs to the end of the file.
    ui->scr->setValue(150);
    // The last chapter has no following chapter heading to end it, so its last verse shows whether
    // reading goes on to the end of the file.
    QCOMPARE(lastLine(), verseLine("Psalms", 150, 3));
    // The book already shown reloads at chapter 1.
    clickBook(QStringLiteral("Psalms"));
    QCOMPARE(ui->lblc->text(), QStringLiteral("1"));
    QCOMPARE(firstLine(), verseLine("Psalms", 1));
    // The list's current row did not change with this click, so the reload cannot hang on a change
    // of row alone.
    QCOMPARE(ui->scr->value(), 1);
    // The keyboard chooses as well.
    QTest::keyClick(ui->lst, Qt::Key_Down);
    // One row down from Psalms, which the click made current.
    QCOMPARE(ui->lblbk->text(), QStringLiteral("Proverbs"));
    QCOMPARE(ui->scr->maximum(), 31);
    QCOMPARE(firstLine(), verseLine("Proverbs", 1));
}

void TestReadingArea::quickNavigationFollowsTheBook()
{
    clickBook(QStringLiteral("Ruth"));
    // Moving the scroll bar shows the chapter of that number in the current book.
    ui->scr->setValue(2);
    ui->reading->quickNavigation(QStringLiteral("Acts"), QStringLiteral("17"));
    QCOMPARE(ui->lblbk->text(), QStringLiteral("Acts"));
    QCOMPARE(ui->lblc->text(), QStringLiteral("17"));
    QCOMPARE(firstLine(), verseLine("Acts", 17));
    // The book list, the scroll bar's range and its arrows belong to the book shown.
    QCOMPARE(ui->lst->currentItem()->text(), QStringLiteral("Acts"));
    // Ruth left the maximum at 4. The range has to grow to 28 before the value is set, or 17 would
    // be held down to 4.
    QCOMPARE(ui->scr->maximum(), 28);
    QCOMPARE(ui->scr->value(), 17);
    ui->scr->setValue(28);
    // A step past the maximum is held at 28, so the chapter stays.
    ui->scr->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    QCOMPARE(ui->lblc->text(), QStringLiteral("28"));
    QCOMPARE(firstLine(), verseLine("Acts", 28));
}

void TestReadingArea::versionSwitchKeepsBook()
{
    // The caption comes from this file when it is there; the label shows it without the line end.
    fixture::writeFile(m_data.path(), QStringLiteral("NEW/Caption.TXT"), "World English Bible\r\n");
    clickBook(QStringLiteral("Exodus"));
    ui->scr->setValue(5);
    ui->optn->click();
    QCOMPARE(ui->LBLVR->text(), QStringLiteral("World English Bible"));
    QCOMPARE(ui->lblbk->text(), QStringLiteral("Exodus"));
    QCOMPARE(ui->lblc->text(), QStringLiteral("1"));
    QCOMPARE(firstLine(), QStringLiteral("1 New ") + fixture::verseText(QStringLiteral("Exodus"), 1, 1));
    ui->scr->setValue(3);
    QCOMPARE(firstLine(), QStringLiteral("1 New ") + fixture::verseText(QStringLiteral("Exodus"), 3, 1));
    // The folder is shared, so this also puts it back as later tests expect it.
    QFile::remove(m_data.filePath(QStringLiteral("NEW/Caption.TXT")));
    // Clicking the button that is already checked must work as a switch again: the caption is read
    // anew, falls back to a fixed name without the file, and chapter 3 gives way to chapter 1.
    ui->optn->click();
    QCOMPARE(ui->LBLVR->text(), QStringLiteral("Revised Standard Version"));
    QCOMPARE(ui->lblc->text(), QStringLiteral("1"));
    ui->optk->click();
    QCOMPARE(ui->LBLVR->text(), QStringLiteral("King James Version"));
    QCOMPARE(firstLine(), verseLine("Exodus", 1));
}

void TestReadingArea::missingBookShowsEmptyView()
{
    QTemporaryDir data;
    fixture::makeDataFolder(data.path());
    QVERIFY(QFile::remove(data.filePath(QStringLiteral("KJV/Ruth.txt"))));
    // The byte e9 is é in Latin-1 and not valid UTF-8 on its own, so the expected "Uzé" shows that
    // such files are read too. The lines here end in a bare line feed.
    fixture::writeFile(data.path(), QStringLiteral("KJV/Job.txt"), QByteArray("Chapter 1\n1 Uz\xe9\n"));
    Reader other(data.path());
    const WindowParts &otherUi = other.ui;
    otherUi.reading->fullNavigation(QStringLiteral("Ruth"), QStringLiteral("1"));
    QCOMPARE(otherUi.lblbk->text(), QStringLiteral("Ruth"));
    QCOMPARE(otherUi.rtxt->toPlainText(), QString());
    // Ruth's 4 chapters come from the book table, so the range is right even with the text file
    // gone.
    QCOMPARE(otherUi.scr->maximum(), 4);
    otherUi.reading->fullNavigation(QStringLiteral("Job"), QStringLiteral("1"));
    QCOMPARE(otherUi.rtxt->toPlainText(), QStringLiteral("1 Uzé"));
}

void TestReadingArea::positionLabelsCannotOpenOtherFiles_data()
{
    QTest::addColumn<QString>("stem");
    QTest::newRow("parent folder") << "../secret";
    QTest::newRow("absolute") << "/etc/hostname";
    QTest::newRow("not a book") << "secret";
}

void TestReadingArea::positionLabelsCannotOpenOtherFiles()
{
    QFETCH(QString, stem);
    // This file is what "../secret" would reach from a version folder. Without a real file there,
    // an empty view would prove nothing.
    fixture::writeFile(m_data.path(), QStringLiteral("secret.txt"), "Chapter 1\r\n1 secret\r\n");
    // The plain name "secret" has a file in the KJV folder itself, so only its absence from the
    // book table can keep the view empty.
    fixture::writeFile(m_data.filePath(QStringLiteral("KJV")), QStringLiteral("secret.txt"), "Chapter 1\r\n1 secret\r\n");
    ui->reading->quickNavigation(stem, QStringLiteral("1"));
    QCOMPARE(ui->rtxt->toPlainText(), QString());
    // Letter case of a real book does not matter.
    ui->reading->quickNavigation(QStringLiteral("rUTH"), QStringLiteral("2"));
    QCOMPARE(firstLine(), verseLine("Ruth", 2));
}

void TestReadingArea::changeLabelSignalsRealChangesOnly()
{
    ChangeLabel label(QStringLiteral("Genesis"));
    QSignalSpy changes(&label, &ChangeLabel::changed);
    // Writing the text already shown must not signal, or handlers would run without a change.
    label.setText(QStringLiteral("Genesis"));
    QCOMPARE(changes.size(), 0);
    // The handler sees the new text, inside the write.
    QString seen;
    connect(&label, &ChangeLabel::changed, this, [&] { seen = label.text(); });
    label.setText(QStringLiteral("Exodus"));
    QCOMPARE(changes.size(), 1);
    QCOMPARE(seen, QStringLiteral("Exodus"));
    // Emptying the label is a change like any other.
    label.setText(QString());
    QCOMPARE(changes.size(), 2);
    // The position labels are not QLabels: nothing can rewrite them past their handlers.
    QVERIFY(!reader->host.findChild<QLabel *>(QStringLiteral("lblbk")));
    QVERIFY(!reader->host.findChild<QLabel *>(QStringLiteral("lblbook")));
    QVERIFY(!reader->host.findChild<QLabel *>(QStringLiteral("lblc")));
}

void TestReadingArea::mouseChoosesTheBookUnderTheRelease()
{
    QListWidget *list = ui->lst;
    // Brings rows 1 and 3, Exodus and Numbers, into the viewport before their centres are taken.
    list->scrollToTop();
    const QPoint exodus = list->visualItemRect(list->item(1)).center();
    const QPoint numbers = list->visualItemRect(list->item(3)).center();
    QSignalSpy loaded(ui->reading, &text::ReadingArea::chapterLoaded);
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, exodus);
    QTest::mouseMove(list->viewport(), numbers);
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, numbers);
    // One load in all: the press on Exodus must not load it, and the release on Numbers must.
    QCOMPARE(loaded.size(), 1);
    QCOMPARE(ui->lblbk->text(), QStringLiteral("Numbers"));
    QCOMPARE(list->currentItem()->text(), QStringLiteral("Numbers"));
    QCOMPARE(firstLine(), verseLine("Numbers", 1));
}

void TestReadingArea::longLineWithoutBlanksShows()
{
    // Without a blank there is no word boundary to break at, so the view would have to lay out two
    // million characters as one line.
    const QByteArray word(2'000'000, 'x');
    fixture::writeFile(m_data.path(), QStringLiteral("KJV/Obadiah.txt"), "Chapter 1\r\n1 " + word + " end\r\n2 Short verse.\r\n");
    ui->reading->fullNavigation(QStringLiteral("Obadiah"), QStringLiteral("1"));
    // Joining the pieces with nothing between them undoes the cuts but also the break between the
    // verses, hence "end2" in the expected text.
    const QStringList shown = ui->rtxt->toPlainText().split(u'\n');
    // Every character is there, in lines the view can lay out quickly.
    QCOMPARE(shown.join(QString()), QStringLiteral("1 ") + QString::fromLatin1(word) + QStringLiteral(" end2 Short verse."));
    for (const QString &line : shown)
        QVERIFY(line.size() <= 2004);
    QCOMPARE(shown.last(), QStringLiteral("2 Short verse."));
    // Ordinary verses are not cut.
    ui->reading->fullNavigation(QStringLiteral("Genesis"), QStringLiteral("1"));
    QCOMPARE(firstLine(), verseLine("Genesis", 1));
}

void TestReadingArea::landingShowsAndMarksTheVerse()
{
    QTemporaryDir data;
    const QString shipped = fixture::shippedDataFolder();
    for (const char *name : {"bookschap.txt", "KJV/Genesis.txt", "KJV/Psalms.txt"})
        fixture::writeFile(data.path(), nameOf(name), fixture::fileBytes(QDir(shipped).filePath(nameOf(name))));
    Reader shippedReader(data.path());
    const WindowParts &shippedUi = shippedReader.ui;
    shippedReader.host.show();
    QPlainTextEdit *view = shippedUi.rtxt;
    // Finds a verse's line by its number and a following blank, so that 10 does not match 100. The
    // rectangle is that of the cursor at the start of the line, in viewport coordinates; a verse
    // not found gives a null rectangle, which no viewport contains.
    auto lineOf = [&](int verse) {
        for (QTextBlock block = view->document()->begin(); block.isValid(); block = block.next()) {
            if (block.text().startsWith(QString::number(verse) + u' '))
                return view->cursorRect(QTextCursor(block));
        }
        return QRect();
    };
    const int viewHeight = view->viewport()->height();
    // The order makes the view jump down into the psalm, on to its last verse and back almost to
    // the top. Only verse 100 must land in the upper third, as it has enough text after it; verse
    // 176 has none below to scroll up.
    for (int verse : {100, 176, 2}) {
        shippedUi.reading->goToVerse(QStringLiteral("Psalms"), 119, verse);
        const QRect line = lineOf(verse);
        QVERIFY2(view->viewport()->rect().contains(line), qPrintable(QString::number(verse)));
        if (verse == 100)
            QVERIFY(line.top() < viewHeight / 3);
        QCOMPARE(view->extraSelections().size(), 1);
        // The marked line is known by its first word, the verse number.
        QCOMPARE(view->extraSelections().first().cursor.block().text().section(u' ', 0, 0), QString::number(verse));
    }
    // A run marks every verse of it; the search's colouring is the document's and stays.
    shippedUi.reading->goToVerse(QStringLiteral("Psalms"), 119, 10, 14);
    QCOMPARE(shippedUi.reading->markedVerses(), QList<int>({10, 11, 12, 13, 14}));
    QVERIFY(view->viewport()->rect().contains(lineOf(10)));
    shippedReader.host.grab().save(QStringLiteral("/tmp/veltara-landing.png"));
    // The next chapter load clears the marks.
    shippedUi.scr->setValue(120);
    // The marks must go from the view as well as from the area's own list.
    QVERIFY(view->extraSelections().isEmpty());
    QVERIFY(shippedUi.reading->markedVerses().isEmpty());
}

void TestReadingArea::historySurvivesAMissingBook()
{
    QTemporaryDir data;
    fixture::makeDataFolder(data.path());
    Reader other(data.path());
    const WindowParts &otherUi = other.ui;
    // Both places are visited while Ruth's file still exists, so the history holds a place whose
    // text is gone by the time it is stepped back to.
    otherUi.reading->goToVerse(QStringLiteral("Ruth"), 2, 1);
    otherUi.reading->goToVerse(QStringLiteral("Genesis"), 3);
    QVERIFY(QFile::remove(data.filePath(QStringLiteral("KJV/Ruth.txt"))));
    QVERIFY(otherUi.reading->back());
    // The place is still a place of the book table: the labels show it, the view is empty.
    QCOMPARE(otherUi.lblbk->text(), QStringLiteral("Ruth"));
    QCOMPARE(otherUi.lblc->text(), QStringLiteral("2"));
    QCOMPARE(otherUi.rtxt->toPlainText(), QString());
    // The place asks for verse 1, but an empty view has no line to mark.
    QVERIFY(otherUi.reading->markedVerses().isEmpty());
    // The empty chapter must not stop the walk: the next place still loads.
    QVERIFY(otherUi.reading->forward());
    QCOMPARE(otherUi.rtxt->toPlainText().section(u'\n', 0, 0), verseLine("Genesis", 3));
}

// A navigation repaints the labels whose text it changed, not those written over with the text
// they showed; and the reading view paints with the scroll range it keeps, not with one that
// changes (and repaints the window again) once the view has laid out the wrapped verses in sight.
void TestReadingArea::navigationRepaintsWhatChanged()
{
    QByteArray longVerses = "Chapter 1\r\n";
    // Each verse has 12 times 30 characters after its number, 360 in all, enough to wrap. The
    // scroll range then depends on the wrapped lines and not just on the 40 verses.
    for (int verse = 1; verse <= 40; ++verse)
        longVerses += QByteArray::number(verse) + QByteArray(" and the words of a long verse").repeated(12) + "\r\n";
    fixture::writeFile(m_data.path(), QStringLiteral("KJV/Obadiah.txt"), longVerses);
    QVERIFY(QTest::qWaitForWindowExposed(&reader->host));
    // Handles the paints still waiting from showing the window, so they do not fall into the
    // counts below.
    QCoreApplication::processEvents();

    auto navigate = [&](const char *book, const char *chapter) {
        QScrollBar *bar = ui->rtxt->verticalScrollBar();
        // Reads the scroll bar's maximum as the first whole paint begins, to be compared with the
        // maximum once things have settled.
        WholePaints view(ui->rtxt->viewport(), [bar] { return bar->maximum(); });
        ui->reading->fullNavigation(nameOf(book), nameOf(chapter));
        QTRY_VERIFY(view.count() > 0);
        // Gives a late change of the range time to happen; without the wait the comparison could
        // come too early to see it.
        QTest::qWait(20);
        QCOMPARE(view.atFirst(), bar->maximum());
    };
    // These three live through all the navigations below, so their counts add up from one to the
    // next.
    WholePaints stem(ui->lblbook), book(ui->lblbk), chapter(ui->lblc);
    navigate("Genesis", "2");
    // Genesis 1 to Genesis 2 changes only the chapter's text, so the two book labels must stay at
    // 0.
    QCOMPARE(chapter.count(), 1);
    QCOMPARE(book.count(), 0);
    QCOMPARE(stem.count(), 0);
    // From a chapter without a scroll bar to one that needs it, and to another.
    navigate("Obadiah", "1");
    // The first change of book since counting began, so each book label has been painted whole
    // once in all.
    QCOMPARE(book.count(), 1);
    QCOMPARE(stem.count(), 1);
    // Loads the same chapter again, this time from a view that already has its scroll bar.
    navigate("Obadiah", "1");
}

// Supplies main() with an application object and runs the class. The moc file is included below
// because a class with Q_OBJECT in a .cpp file needs its generated code compiled after its
// definition.
QTEST_MAIN(TestReadingArea)
#include "tst_readingarea.moc"
