/*
 * Drives the dictionary panel of a real main window through clicks and menu actions, and reads the
 * result back from its list, labels and buttons. Each test prepares a data folder, builds a Window
 * on it and opens the panel by the button Command17 or the action cc2. Choosing a row then looks
 * the word up and fills three labels and their twins. Dialogs and beeps go to scripted services,
 * where the tests count them.
 */
#include "dictionary/dictionaryfile.h"
#include "fakeservices.h"
#include "windowparts.h"
#include "fixture.h"
#include "platform/changelabel.h"
#include "shell/mainwindow.h"

#include <QAction>
#include <QDir>
#include <QFontMetrics>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

const QByteArray twoWords = "\"let\",\"to hinder\",\"but was let hitherto\",\"Romans 1 13\"\r\n"
                            "\"wist\",\"knew\",\"wist ye not\",\"Luke 2 49\"\r\n";

// The main window on a data folder, with scripted services.
struct Window
{
    // Declared before the window, so it is built first and destroyed last: the window's
    // constructor is handed services made from it, and they have to outlive the window.
    FakeServices fakes;
    std::unique_ptr<MainWindow> window;

    explicit Window(const QString &dataFolder) : window(std::make_unique<MainWindow>(fakes.services(), dataFolder))
    {
        // Without this the counts below would be off: the test of the missing file expects exactly
        // one message after its first click.
        fakes.dialogs.messages.clear(); // the word that a bare test folder holds no books
    }
    template <typename T> T *child(const char *name) const { return WindowParts::find<T>(window.get(), name); }
    QString label(const char *name) const { return child<ChangeLabel>(name)->text(); }
    // isHidden() gives the widget's own state, while isVisible() would also be false whenever the
    // main window is not on screen. A name that is not found reads as not shown.
    bool shown(const char *name) const
    {
        const QWidget *found = window->findChild<QWidget *>(QString::fromLatin1(name));
        return found && !found->isHidden();
    }
    // The three labels come first, then their twins in the same order, so comparing two of these
    // lists catches a change to any one of the six.
    QStringList labels() const
    {
        QStringList texts;
        for (const char *name : {"dwd", "ddf", "dex", "dwd2", "ddf2", "dex2"})
            texts.append(label(name));
        return texts;
    }
    QStringList words() const
    {
        QStringList list;
        auto *lstd = child<QListWidget>("lstd");
        for (int i = 0; i < lstd->count(); ++i)
            list.append(lstd->item(i)->text());
        return list;
    }
    // Clicks the middle of the row as a user would. Item rectangles are in viewport coordinates
    // and the viewport takes the mouse events, so the click goes there and not to the list itself.
    // The row has to exist, since item() gives null past the end.
    void choose(int row) const
    {
        auto *lstd = child<QListWidget>("lstd");
        QTest::mouseClick(lstd->viewport(), Qt::LeftButton, {}, lstd->visualItemRect(lstd->item(row)).center());
    }
};

} // namespace

class TestDictionaryPanel : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void shippedEntriesFitTheirLabels();
    void panelLooksUpWords();
    void unknownWordsLeaveTheLabels();
    void missingFileIsReportedByName();
};

// Every word, definition and example of the shipped file fits the label that shows it.
void TestDictionaryPanel::shippedEntriesFitTheirLabels()
{
    const QString folder = fixture::shippedDataFolder();
    Window w(folder);
    w.child<QAction>("cc2")->trigger();
    QVERIFY(w.shown("frmd"));
    // Lays the text out within the label's contents and compares the space it takes. Text that is
    // too long wraps into more lines and fails on height; a single word wider than the label
    // cannot wrap and fails on width.
    const auto fits = [&](const char *name, const QString &text) {
        const auto *label = w.child<ChangeLabel>(name);
        const QRect room = label->contentsRect();
        const QRect needed = QFontMetrics(label->font()).boundingRect(room, Qt::AlignHCenter | Qt::TextWordWrap, text);
        return needed.height() <= room.height() && needed.width() <= room.width();
    };
    // The entries are measured with the labels' fonts but not put into the labels, so the whole
    // file is checked without a click for each word.
    dictionary::Dictionary shipped(folder);
    for (const QString &word : shipped.words().words) {
        const auto entry = shipped.lookup(word);
        QVERIFY(entry);
        QVERIFY2(fits("dwd", entry->word), qPrintable(word));
        QVERIFY2(fits("ddf", entry->definition), qPrintable(word));
        QVERIFY2(fits("dex", entry->example()), qPrintable(word));
    }
}

void TestDictionaryPanel::panelLooksUpWords()
{
    QTemporaryDir dir;
    fixture::writeFile(dir.path(), dictionary::fileName, twoWords + "\"let\",\"to allow\",\"let there be light\",\"Genesis 1 3\"\r\n");
    Window w(dir.path());
    QTest::mouseClick(w.child<QPushButton>("Command17"), Qt::LeftButton);
    QVERIFY(w.shown("frmd"));
    // Opening the panel looks nothing up, so the labels still hold their starting texts, compared
    // letter for letter.
    QCOMPARE(w.labels(), (QStringList{"Word", "Definition", "used in a verce", "Word", "Definition", "used in a verce"}));
    QVERIFY(!w.child<QPushButton>("Command17")->isEnabled());
    QCOMPARE(w.words(), (QStringList{"let", "wist", "let"}));

    // The second "let" shows the first record; the twins follow their labels.
    w.choose(2);
    QCOMPARE(w.label("dwd"), QStringLiteral("let"));
    QCOMPARE(w.label("ddf"), QStringLiteral("to hinder"));
    QCOMPARE(w.label("dex"), QStringLiteral("but was let hitherto :  Romans 1 13"));
    // The twin's name is the label's name with a 2 added. The temporary QByteArray lives until
    // label() has returned, so the pointer into it stays valid for the call.
    for (const char *name : {"dwd", "ddf", "dex"})
        QCOMPARE(w.label((QByteArray(name) + '2').constData()), w.label(name));
    QVERIFY(!QGuiApplication::overrideCursor()); // the hourglass went with the lookup
    w.choose(1);
    QCOMPARE(w.label("ddf2"), QStringLiteral("knew"));

    // Closing keeps the list and the labels; opening again lists every word once.
    QTest::mouseClick(w.child<QPushButton>("Command19"), Qt::LeftButton);
    QVERIFY(!w.shown("frmd"));
    QVERIFY(w.child<QPushButton>("Command17")->isEnabled());
    QCOMPARE(w.label("dwd"), QStringLiteral("wist"));
    w.child<QAction>("cc2")->trigger();
    QCOMPARE(w.words(), (QStringList{"let", "wist", "let"}));
    // The action opens the panel without disabling the button; the click on Command17 at the start
    // did disable it.
    QVERIFY(w.child<QPushButton>("Command17")->isEnabled());
}

// A listed word that the file no longer holds as it is listed (gone, or in another letter
// case) leaves all three labels on the word shown before.
void TestDictionaryPanel::unknownWordsLeaveTheLabels()
{
    QTemporaryDir dir;
    fixture::writeFile(dir.path(), dictionary::fileName, twoWords + "\"trow\",\"think\",\"I trow not\",\"Luke 17 9\"\r\n");
    Window w(dir.path());
    w.child<QAction>("cc2")->trigger();
    w.choose(0);
    // The list was filled from the old file and still shows let, wist and trow, while the file now
    // holds WIST alone. Row 1 therefore fails on letter case and row 2 because its word is gone.
    fixture::writeFile(dir.path(), dictionary::fileName, "\"WIST\",\"knew\",\"wist ye not\",\"Luke 2 49\"\r\n");
    const QStringList shown = w.labels();
    QCOMPARE(shown, (QStringList{"let", "to hinder", "but was let hitherto :  Romans 1 13", "let", "to hinder",
                                 "but was let hitherto :  Romans 1 13"}));
    w.choose(1);
    QCOMPARE(w.labels(), shown);
    w.choose(2);
    QCOMPARE(w.labels(), shown);
    // With the file away, the lookup behind the click fails for a different reason, but the labels
    // must stay just the same.
    QDir(dir.path()).remove(dictionary::fileName);
    w.choose(0);
    QCOMPARE(w.labels(), shown);
    QVERIFY(!QGuiApplication::overrideCursor());
}

void TestDictionaryPanel::missingFileIsReportedByName()
{
    QTemporaryDir dir;
    Window w(dir.path());
    QTest::mouseClick(w.child<QPushButton>("Command17"), Qt::LeftButton);
    QVERIFY(!w.shown("frmd"));
    QVERIFY(w.child<QPushButton>("Command17")->isEnabled());
    QCOMPARE(w.fakes.dialogs.messages.size(), 1);
    QCOMPARE(w.fakes.dialogs.messages.first().text, QStringLiteral("bbldic.dat missing from ") + dir.path());
    QCOMPARE(w.fakes.beeper.beeps, 1);

    // A folder in the file's place, and a record cut short: the generic report; the words read
    // before the fault stay listed.
    QDir(dir.path()).mkdir(dictionary::fileName);
    w.child<QAction>("cc2")->trigger();
    QVERIFY(w.fakes.dialogs.messages.last().text.startsWith(QStringLiteral("An error (75 )")));
    // The folder has to go first, as it occupies the name under which the next file is written.
    QDir(dir.path()).rmdir(dictionary::fileName);
    fixture::writeFile(dir.path(), dictionary::fileName, twoWords + "\"trow\"");
    w.child<QAction>("cc2")->trigger();
    QVERIFY(w.fakes.dialogs.messages.last().text.startsWith(QStringLiteral("An error (62 )")));
    QVERIFY(!w.shown("frmd"));
    // The list is filled although the panel stayed hidden: let and wist were whole, and trow had
    // one field of four.
    QCOMPARE(w.words(), (QStringList{"let", "wist"}));
}

QTEST_MAIN(TestDictionaryPanel)
#include "tst_dictionarypanel.moc"
