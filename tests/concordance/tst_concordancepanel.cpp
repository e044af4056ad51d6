/*
 * Drives the concordance panel, the builder frame and the search panel through a real MainWindow,
 * with fake dialogs and a fake beeper that record what the user would have seen or heard. init()
 * lays out a fresh data folder but opens no window, so a test can change the files first and then
 * call start(). The tests click widgets by object name and check labels, lists, messages and the
 * bytes of CONCORD.DAT. Timed work is stepped by calling the timer handlers directly, so no test
 * depends on real time passing.
 */
#include "concordance/builderframe.h"
#include "concordance/concordancepanel.h"
#include "fakeservices.h"
#include "fixture.h"
#include "search/searchpanel.h"
#include "shell/mainwindow.h"
#include "windowparts.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <memory>

// The concordance panel and the maintainer's frame in the real window, offscreen.
class TestConcordancePanel : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void wordsVersesAndAChapterInBlue();
    void aReferenceThatIsNoVerseDoesNothing_data();
    void aReferenceThatIsNoVerseDoesNothing();
    void missingFileIsReported_data();
    void missingFileIsReported();
    void removeAWord();
    void closeNavigatesAndKeepsTheChosenWord();
    void addSearchResults_data();
    void addSearchResults();
    void makeReplacesTheFileAtTheEnd();
    void makeCancelledOrWithoutWordList_data();
    void makeCancelledOrWithoutWordList();
    void bookmarkLookup();
    void searchResultsReachTheConcordance();

private:
    template <typename T> T *child(const char *name) const { return WindowParts::find<T>(window.get(), name); }
    void click(const char *name) const { QTest::mouseClick(child<QPushButton>(name), Qt::LeftButton); }
    // Clicks the first entry with exactly this text, so of two equal entries the upper one is
    // chosen. A failed check returns from this helper only: the test is marked failed, but its
    // caller runs on.
    void clickItem(const char *list, const QString &text) const
    {
        QListWidget *box = child<QListWidget>(list);
        const auto items = box->findItems(text, Qt::MatchExactly);
        QVERIFY2(!items.isEmpty(), qPrintable(text));
        // An entry scrolled out of sight has its rectangle outside the viewport, and the click
        // would miss it.
        box->scrollToItem(items.first());
        QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, box->visualItemRect(items.first()).center());
    }
    QStringList entries(const char *list) const
    {
        QStringList texts;
        QListWidget *box = child<QListWidget>(list);
        for (int i = 0; i < box->count(); ++i)
            texts.append(box->item(i)->text());
        return texts;
    }
    QString file(const char *name) const { return QDir(m_data->path()).filePath(QString::fromLatin1(name)); }
    void start();

    // Members are destroyed in reverse order, so the window goes before the fake services it was
    // given and before its data folder.
    std::unique_ptr<QTemporaryDir> m_data;
    FakeServices m_fakes;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<WindowParts> ui;
};

namespace {
// Six records that show as five entries: the two neighbouring "Samuel" records share one, while
// the later "SAMUEL", cut off by other words, gets its own. The mixed case shows that words are
// listed in capitals and grouped whatever their case.
const QByteArray concord = "\"Samuel\",\"1 Samuel 2 6\"\r\n\"Samuel\",\"1 Samuel 3 1\"\r\n\"zion\",\"Psalms 2 6\"\r\n"
                           "\"Lord\",\"Genesis 2 4\"\r\n\"SAMUEL\",\"Acts 13 20\"\r\n\"odd\",\"Genesis 0\"\r\n";
} // namespace

// Runs before every test and every data row. The fakes belong to the test object and live through
// the whole run, so messages and beeps left by the previous row must be cleared here for the exact
// counts to hold.
void TestConcordancePanel::init()
{
    m_data = std::make_unique<QTemporaryDir>();
    fixture::makeDataFolder(m_data->path());
    fixture::writeFile(m_data->path(), "CONCORD.DAT", concord);
    m_fakes.dialogs.messages.clear();
    m_fakes.beeper.beeps = 0;
}

// Kept apart from init() so that files written or removed by a test are already in place when the
// window is built.
void TestConcordancePanel::start()
{
    window = std::make_unique<MainWindow>(m_fakes.services(), m_data->path());
    ui = std::make_unique<WindowParts>(window.get());
    window->show();
}

// The order matters: the parts were made from the window, and the window works on the data folder,
// so the folder is deleted last.
void TestConcordancePanel::cleanup()
{
    ui.reset();
    window.reset();
    m_data.reset();
}

void TestConcordancePanel::wordsVersesAndAChapterInBlue()
{
    start();
    click("Command8");
    QVERIFY(child<QWidget>("frmc")->isVisible());
    QVERIFY(!child<QPushButton>("Command8")->isEnabled());
    // The entries are sorted by word, not kept in file order.
    QCOMPARE(entries("lstc"), (QStringList{"LORD", "ODD", "SAMUEL", "SAMUEL", "ZION"}));
    QCOMPARE(child<QLabel>("text6")->text(), QStringLiteral("0"));

    // Either of two equal entries lists the verses of both groups, in file order.
    clickItem("lstc", "SAMUEL");
    QCOMPARE(child<QLabel>("lblw")->text(), QStringLiteral("SAMUEL"));
    QCOMPARE(entries("lstc2"), (QStringList{"1 Samuel 2 6", "1 Samuel 3 1", "Acts 13 20"}));
    QCOMPARE(child<QLabel>("text6")->text(), QStringLiteral("3"));

    clickItem("lstc2", "1 Samuel 2 6");
    QCOMPARE(ui->lblbk->text(), QStringLiteral("1 Samuel"));
    QCOMPARE(ui->lblbook->text(), QStringLiteral("1 Samuel"));
    QCOMPARE(ui->lblc->text(), QStringLiteral("2"));
    QTextDocument *document = ui->reading->document();
    QVERIFY(document->toPlainText().startsWith(QStringLiteral("1 1 Samuel 2:1")));
    // Every occurrence in the chapter is blue, whatever its case; the rest is not.
    int blue = 0;
    // Each search starts from the previous match, which moves the loop forward; find() ignores
    // case unless told otherwise.
    for (QTextCursor found = document->find(QStringLiteral("samuel")); !found.isNull();
         found = document->find(QStringLiteral("samuel"), found)) {
        QTextCursor inside(document);
        // A cursor without a selection reports the format of the character before it, so one past
        // the start reads the first letter of the match.
        inside.setPosition(found.selectionStart() + 1);
        QCOMPARE(inside.charFormat().foreground().color(), QColor(0, 0, 255));
        ++blue;
    }
    // The count also proves that the loop ran; with no match at all the colour checks would pass
    // unseen.
    QCOMPARE(blue, 3);
    QTextCursor other(document);
    // Position 1 reads the very first character, the verse number, which lies outside any match.
    other.setPosition(1);
    QVERIFY(other.charFormat().foreground().color() != QColor(0, 0, 255));

    // The keys choose as clicks do.
    QApplication::setActiveWindow(window.get());
    child<QListWidget>("lstc2")->setFocus();
    QTest::keyClick(child<QListWidget>("lstc2"), Qt::Key_Down);
    QCOMPARE(ui->lblc->text(), QStringLiteral("3"));
    child<QListWidget>("lstc")->setFocus();
    QTest::keyClick(child<QListWidget>("lstc"), Qt::Key_Down); // the second SAMUEL
    QCOMPARE(child<QLabel>("text6")->text(), QStringLiteral("3"));
    // Reaching ZION with this second step proves that the first one did move to the other SAMUEL,
    // which the unchanged count of 3 could not show by itself.
    QTest::keyClick(child<QListWidget>("lstc"), Qt::Key_Down);
    QCOMPARE(child<QLabel>("lblw")->text(), QStringLiteral("ZION"));
    QCOMPARE(entries("lstc2"), QStringList{"Psalms 2 6"});
}

void TestConcordancePanel::aReferenceThatIsNoVerseDoesNothing_data()
{
    // The literals are wrapped in QByteArray because Qt Test streams a bare literal as a QString,
    // which would not match this column's type.
    QTest::addColumn<QByteArray>("record");
    QTest::newRow("chapter without verse") << QByteArray("\"x\",\"Genesis 7\"\r\n");
    QTest::newRow("not a book") << QByteArray("\"x\",\"Hezekiah 2 3\"\r\n");
    QTest::newRow("no digits") << QByteArray("\"x\",\"Genesis\"\r\n");
    QTest::newRow("four-field numbers") << QByteArray("\"x\",\"6\"\r\n");
    // 30000 digits are far more than an int can hold. The + binds tighter than <<, so the whole
    // record is joined before it is streamed.
    QTest::newRow("a long field") << "\"x\",\"" + QByteArray(30000, '7') + "\"\r\n";
}

void TestConcordancePanel::aReferenceThatIsNoVerseDoesNothing()
{
    QFETCH(QByteArray, record);
    fixture::writeFile(m_data->path(), "CONCORD.DAT", record);
    start();
    click("Command8");
    clickItem("lstc", "X");
    // The reference is still listed as it stands in the file; only choosing it has no effect.
    QCOMPARE(child<QListWidget>("lstc2")->count(), 1);
    const QString before = ui->rtxt->toPlainText();
    // Clicked by position, because the entry's text differs from row to row.
    QTest::mouseClick(child<QListWidget>("lstc2")->viewport(), Qt::LeftButton, {},
                      child<QListWidget>("lstc2")->visualItemRect(child<QListWidget>("lstc2")->item(0)).center());
    // Genesis 1 is where the window starts, so these labels show that nothing was opened.
    QCOMPARE(ui->lblbk->text(), QStringLiteral("Genesis"));
    QCOMPARE(ui->lblc->text(), QStringLiteral("1"));
    QCOMPARE(ui->rtxt->toPlainText(), before);
    QVERIFY(m_fakes.dialogs.messages.isEmpty());
}

void TestConcordancePanel::missingFileIsReported_data()
{
    QTest::addColumn<bool>("newVersion");
    QTest::addColumn<QString>("message");
    QTest::newRow("KJV") << false << QStringLiteral("CONCORD.DAT missing from ");
    QTest::newRow("NEW") << true << QStringLiteral("CONCORD2.DAT missing from ");
}

void TestConcordancePanel::missingFileIsReported()
{
    QFETCH(bool, newVersion);
    QFETCH(QString, message);
    QVERIFY(QFile::remove(file("CONCORD.DAT")));
    // The other version's file is present, so the test also shows that the panel does not fall
    // back on it when its own is missing.
    fixture::writeFile(m_data->path(), newVersion ? "CONCORD.DAT" : "CONCORD2.DAT", concord);
    start();
    if (newVersion)
        QTest::mouseClick(ui->optn, Qt::LeftButton);
    // Opened from the menu and not with Command8, because the last check concerns this way in: the
    // button disables itself when clicked, the menu action leaves it enabled.
    window->findChild<QAction *>(QStringLiteral("cc1"))->trigger();
    // The panel opens even so, with an empty list behind the message.
    QVERIFY(child<QWidget>("frmc")->isVisible());
    QCOMPARE(child<QListWidget>("lstc")->count(), 0);
    QCOMPARE(m_fakes.dialogs.messages.size(), 1);
    QCOMPARE(m_fakes.dialogs.messages.first().text, message + m_data->path());
    QCOMPARE(m_fakes.beeper.beeps, 1);
    QVERIFY(child<QPushButton>("Command8")->isEnabled()); // the menu leaves the buttons alone
}

void TestConcordancePanel::removeAWord()
{
    start();
    click("Command8");
    // Nothing chosen: nothing removed, the file as it was.
    click("Command21");
    QCOMPARE(fixture::fileBytes(file("CONCORD.DAT")), concord);
    QCOMPARE(m_fakes.dialogs.messages.size(), 1);

    clickItem("lstc", "SAMUEL");
    click("Command21");
    // All three Samuel records go, whatever their case and wherever they stand; the others keep
    // their order, spelling and line ends.
    QCOMPARE(fixture::fileBytes(file("CONCORD.DAT")),
             QByteArray("\"zion\",\"Psalms 2 6\"\r\n\"Lord\",\"Genesis 2 4\"\r\n\"odd\",\"Genesis 0\"\r\n"));
    QCOMPARE(entries("lstc"), (QStringList{"LORD", "ODD", "ZION"}));
    QCOMPARE(child<QListWidget>("lstc2")->count(), 0);
    QCOMPARE(m_fakes.dialogs.messages.last().text,
             QStringLiteral("SAMUEL has been removed from the Concordance. You can add words to Concordance with search feature."));
    QCOMPARE(m_fakes.dialogs.messages.last().title, QStringLiteral("ORVEX"));
    QVERIFY(child<QWidget>("frmc")->isVisible());

    // A failed write is reported and changes nothing.
    const QByteArray before = fixture::fileBytes(file("CONCORD.DAT"));
    clickItem("lstc", "ZION");
    {
        fixture::ReadOnlyFolder readOnly(m_data->path());
        // Some accounts can write in spite of the permissions; the failure cannot be provoked
        // there, so the test is skipped.
        if (readOnly.writable())
            QSKIP("cannot make a folder read-only here");
        click("Command21");
    }
    QCOMPARE(fixture::fileBytes(file("CONCORD.DAT")), before);
    QVERIFY(m_fakes.dialogs.messages.last().text.startsWith(QStringLiteral("An error (")));
    // The word stays listed, since the file still holds it.
    QCOMPARE(entries("lstc"), (QStringList{"LORD", "ODD", "ZION"}));
}

void TestConcordancePanel::closeNavigatesAndKeepsTheChosenWord()
{
    start();
    // Starts from chapter 3 so that the return to chapter 1 on closing can be seen.
    ui->reading->quickNavigation(QStringLiteral("Exodus"), QStringLiteral("3"));
    click("Command8");
    clickItem("lstc", "ZION");
    click("Command9");
    QVERIFY(child<QWidget>("frmc")->isHidden());
    QVERIFY(child<QPushButton>("Command8")->isEnabled());
    QCOMPARE(child<QListWidget>("lstc")->count(), 0);
    QCOMPARE(ui->lblbk->text(), QStringLiteral("Exodus"));
    QCOMPARE(ui->lblbook->text(), QStringLiteral("Exodus"));
    QCOMPARE(ui->lblc->text(), QStringLiteral("1"));
    QVERIFY(ui->rtxt->toPlainText().startsWith(QStringLiteral("1 Exodus 1:1")));

    // The file changed meanwhile: the reopened list is fresh, the chosen word and verses stay.
    fixture::writeFile(m_data->path(), "CONCORD.DAT", "\"grace\",\"John 1 14\"\r\n");
    click("Command8");
    QCOMPARE(entries("lstc"), QStringList{"GRACE"});
    QCOMPARE(child<QLabel>("lblw")->text(), QStringLiteral("ZION"));
    // "zion" is no longer in the file, so these verses can only be the ones kept from before
    // closing.
    QCOMPARE(entries("lstc2"), QStringList{"Psalms 2 6"});
}

void TestConcordancePanel::addSearchResults_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QStringList>("references");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("records"); // in the file afterwards

    // The file starts with six records and already has "Lord" at Genesis 2 4, so of the two
    // references only Exodus 3 2 is new: 6 + 1 = 7.
    QTest::newRow("added") << "Lord" << QStringList{"Exodus 3 2", "Genesis 2 4"} << false
                           << "LORD has been added to the Concordance" << 7;
    QTest::newRow("nothing to add") << "Lord" << QStringList{} << false
                                    << "There are no search results to add to the Concordance." << 6;
    // Only the start of the message is given, as the rest depends on the error; the check below
    // therefore uses startsWith().
    QTest::newRow("read-only folder") << "Lord" << QStringList{"Exodus 3 2"} << true << "An error (" << 6;
}

void TestConcordancePanel::addSearchResults()
{
    QFETCH(QString, word);
    QFETCH(QStringList, references);
    QFETCH(bool, readOnly);
    QFETCH(QString, message);
    start();
    auto *panel = WindowParts::builtPanel<concordance::ConcordancePanel>(window.get(), "cc1", "frmc");
    {
        // The optional lets one row lock the folder while the others leave it alone; in both cases
        // the lock ends with the block, before the file is read back.
        std::optional<fixture::ReadOnlyFolder> locked;
        if (readOnly) {
            locked.emplace(m_data->path());
            if (locked->writable())
                QSKIP("cannot make a folder read-only here");
        }
        panel->addResults(word, text::Version::Kjv, references);
    }
    QCOMPARE(m_fakes.dialogs.messages.size(), 1);
    QVERIFY2(m_fakes.dialogs.messages.first().text.startsWith(message), qPrintable(m_fakes.dialogs.messages.first().text));
    QCOMPARE(m_fakes.dialogs.messages.first().title, QStringLiteral("ORVEX"));
    const auto records = concordance::parseRecords(QString::fromUtf8(fixture::fileBytes(file("CONCORD.DAT"))));
    // The cast is needed because QTEST compares with the "records" column, which holds an int.
    QTEST(int(records.size()), "records");
}

void TestConcordancePanel::makeReplacesTheFileAtTheEnd()
{
    // The blank line in the middle must be dropped, so List2 shows two entries and not three.
    fixture::writeFile(m_data->path(), "conc.txt", "Samuel\r\n\r\nExodus 40\r\n");
    start();
    auto *frame = WindowParts::builtAfterFirstPaint<concordance::BuilderFrame>(window.get(), "Frame2");
    // Off to the right of the window, as the maintainer expects it.
    QVERIFY(frame->geometry().left() > window->width());
    QSignalSpy running(frame, &concordance::BuilderFrame::buildRunning);
    click("Command27");
    QCOMPARE(entries("List2"), (QStringList{"Samuel", "Exodus 40"}));
    QVERIFY(child<QTimer>("Timer2")->isActive());
    int ticks = 0;
    // Steps the build by hand. The limit of 10000 turns a build that never ends into a failed
    // check after the loop, not a hanging test.
    while (child<QTimer>("Timer2")->isActive() && ++ticks < 10000) {
        frame->tick();
        // The old file stays whole until the end.
        if (child<QTimer>("Timer2")->isActive())
            QCOMPARE(fixture::fileBytes(file("CONCORD.DAT")), concord);
    }
    QVERIFY(!child<QTimer>("Timer2")->isActive());
    // One signal when the build starts and one when it ends.
    QCOMPARE(running.size(), 2);
    QCOMPARE(m_fakes.beeper.beeps, 1);
    QVERIFY(m_fakes.dialogs.messages.isEmpty());
    const auto records = concordance::parseRecords(QString::fromUtf8(fixture::fileBytes(file("CONCORD.DAT"))));
    // Three verses a chapter in each of 1 and 2 Samuel's 55 chapters, then Exodus 40's three.
    QCOMPARE(records.size(), 3 * (31 + 24) + 3);
    QCOMPARE(records.first(), (concordance::Record{"Samuel", "1 Samuel 1 1"}));
    // First and last record together show that the records follow the order of the word list.
    // Exodus 40 adds its three verses to the 165 of Samuel, 168 in all.
    QCOMPARE(records.last(), (concordance::Record{"Exodus 40", "Exodus 40 3"}));
}

void TestConcordancePanel::makeCancelledOrWithoutWordList_data()
{
    QTest::addColumn<QByteArray>("wordList"); // "-": none
    QTest::addColumn<bool>("reported");
    QTest::newRow("cancelled") << QByteArray("Samuel\r\nGenesis\r\n") << false;
    QTest::newRow("no word list") << QByteArray("-") << true;
    QTest::newRow("blank word list") << QByteArray("\r\n\r\n") << true;
}

void TestConcordancePanel::makeCancelledOrWithoutWordList()
{
    QFETCH(QByteArray, wordList);
    QFETCH(bool, reported);
    // "-" leaves conc.txt unwritten, which is a different case from a file with only blank lines.
    if (wordList != "-")
        fixture::writeFile(m_data->path(), "conc.txt", wordList);
    start();
    auto *frame = WindowParts::builtAfterFirstPaint<concordance::BuilderFrame>(window.get(), "Frame2");
    click("Command27");
    // Only a usable word list starts the timer, so the rows that report a problem skip this block.
    if (child<QTimer>("Timer2")->isActive()) {
        frame->tick();
        click("Command23");
        QVERIFY(!child<QTimer>("Timer2")->isActive());
    }
    QCOMPARE(m_fakes.dialogs.messages.size(), reported ? 1 : 0);
    // A missing word list beeps as well as showing its message; a blank one only shows the
    // message.
    QCOMPARE(m_fakes.beeper.beeps, reported && wordList == "-" ? 1 : 0);
    // Holds for every row: a build that is cancelled or never starts leaves the old concordance
    // byte for byte as it was.
    QCOMPARE(fixture::fileBytes(file("CONCORD.DAT")), concord);
}

void TestConcordancePanel::bookmarkLookup()
{
    fixture::writeFile(m_data->path(), "conc.txt", "Nobody\r\nAnd Goliath\r\n");
    start();
    auto *frame = WindowParts::builtAfterFirstPaint<concordance::BuilderFrame>(window.get(), "Frame2");
    QSignalSpy found(frame, &concordance::BuilderFrame::bookmarkFound);
    // Starting the build fills List2, and cancelling it at once leaves the entries there to be
    // clicked.
    click("Command27");
    click("Command23");

    // Without BKMK.DAT: reported, nothing moves.
    clickItem("List2", "And Goliath");
    QCOMPARE(m_fakes.dialogs.messages.size(), 1);
    QCOMPARE(ui->lblbk->text(), QStringLiteral("Genesis"));

    // Written while the window is open, so the lookup has to read the file at the click and not
    // once at the start.
    fixture::writeFile(m_data->path(), "BKMK.DAT", "\"And Goliath\",\"1 Samuel\",\"17\"\r\n\"Last\",\"Ruth\",\"2\"\r\n");
    clickItem("List2", "Nobody");
    QCOMPARE(child<QLineEdit>("Text2")->text(), QStringLiteral("Nobody"));
    QCOMPARE(ui->lblbk->text(), QStringLiteral("Genesis"));
    // The spy has been listening since before the first click, so this covers both the missing
    // file and the word without a bookmark.
    QCOMPARE(found.size(), 0);

    clickItem("List2", "And Goliath");
    QCOMPARE(found.size(), 1);
    QCOMPARE(found.first(), (QVariantList{"And Goliath", "1 Samuel", "17"}));
    QCOMPARE(ui->lblbk->text(), QStringLiteral("1 Samuel"));
    // The signal carries chapter 17, while the window is expected to show the book at chapter 1.
    QCOMPARE(ui->lblc->text(), QStringLiteral("1"));
}

void TestConcordancePanel::searchResultsReachTheConcordance()
{
    // The search does not need this word list; the build started at the end of the test does.
    fixture::writeFile(m_data->path(), "conc.txt", "Genesis\r\n");
    start();
    click("Command16");
    auto *search = child<search::SearchPanel>("frms");
    QTest::keyClicks(child<QLineEdit>("txts"), "Exodus 40:2");
    click("Command22");
    // Runs the search to its end by calling the timer's handler directly.
    while (child<QTimer>("tmrb")->isActive())
        search->tmrbTimer();
    click("cmdadd");
    QCOMPARE(m_fakes.dialogs.messages.size(), 1);
    QCOMPARE(m_fakes.dialogs.messages.first().text, QStringLiteral("EXODUS 40:2 has been added to the Concordance"));
    const auto records = concordance::parseRecords(QString::fromUtf8(fixture::fileBytes(file("CONCORD.DAT"))));
    // The message shows the word in capitals, but the record keeps it as typed, with the verse
    // written with blanks and no colon.
    QCOMPARE(records.last(), (concordance::Record{"Exodus 40:2", "Exodus 40 2"}));
    // Twice: nothing new is written.
    click("cmdadd");
    QCOMPARE(concordance::parseRecords(QString::fromUtf8(fixture::fileBytes(file("CONCORD.DAT")))).size(), records.size());

    // While the concordance is made, the search waits.
    WindowParts::builtAfterFirstPaint<concordance::BuilderFrame>(window.get(), "Frame2");
    click("Command27");
    QVERIFY(!child<QLineEdit>("txts")->isEnabled());
    QVERIFY(!child<QPushButton>("Command22")->isEnabled());
    QVERIFY(!child<QPushButton>("cmdadd")->isEnabled());
    // Cancelling must hand the search back, just as it was taken away when the build started.
    click("Command23");
    QVERIFY(child<QLineEdit>("txts")->isEnabled());
    QVERIFY(child<QPushButton>("cmdadd")->isEnabled());
}

// The moc include after this line has to stay, because a Q_OBJECT class declared in a .cpp file
// gets its meta-object code that way.
QTEST_MAIN(TestConcordancePanel)
#include "tst_concordancepanel.moc"
