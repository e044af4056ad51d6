/*
 * Drives the help panel, the about box and the web page actions of a real main window. One test
 * writes a small file for every topic, opens the panel and picks topics by label and from the list
 * of further ones, then closes and reopens it to see what is kept. The other triggers the menu
 * actions and reads the messages and addresses that the fake services recorded.
 */
#include "fakeservices.h"
#include "fixture.h"
#include "help/helptopics.h"
#include "shell/mainwindow.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QUrl>
#include <memory>

namespace {

struct Window
{
    // Has to come before the window: members are built in order and destroyed in reverse, and the
    // window is built on services taken from this object.
    FakeServices fakes;
    std::unique_ptr<MainWindow> window;

    explicit Window(const QString &dataFolder) : window(std::make_unique<MainWindow>(fakes.services(), dataFolder))
    {
        fakes.dialogs.messages.clear();
    }
    // A missing control ends the whole run with its name, so callers can use the pointer without
    // testing it.
    template <typename T> T *child(const QString &name) const
    {
        T *found = window->findChild<T *>(name);
        if (!found)
            qFatal("no control named %s", qPrintable(name));
        return found;
    }
    // The index is part of the label's object name: topic 3 is the label "lblhp(3)".
    void topic(int index) const
    {
        QTest::mouseClick(child<QLabel>(QStringLiteral("lblhp(%1)").arg(index)), Qt::LeftButton);
    }
    QString shown() const { return child<QTextEdit>(QStringLiteral("txthelp"))->toPlainText(); }
    bool visible(const char *name) const
    {
        const QWidget *found = window->findChild<QWidget *>(QString::fromLatin1(name));
        return found && !found->isHidden();
    }
};

} // namespace

class TestHelpPanel : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void panelShowsTopics();
    void aboutAndWebPages();
};

void TestHelpPanel::panelShowsTopics()
{
    QTemporaryDir dir;
    // Each file names its own caption, so the text shown tells which topic was loaded.
    for (const help::Topic &topic : help::topics)
        fixture::writeFile(dir.path(), QString::fromLatin1(topic.file), QByteArray("Help on ") + topic.caption);
    // Comes after the loop, which would write the file again. It belongs to topic 7, and
    // pictures.txt, rewritten next as rich text, to topic 3; the loop over the labels skips both.
    QFile::remove(dir.filePath(QStringLiteral("paint.txt")));
    fixture::writeFile(dir.path(), QStringLiteral("pictures.txt"), "{\\rtf1 \\b Pictures\\b0\\par under the text}");
    Window w(dir.path());

    QTest::mouseClick(w.child<QPushButton>(QStringLiteral("Command2")), Qt::LeftButton); // locks the buttons
    w.child<QAction>(QStringLiteral("xh2"))->trigger();
    QVERIFY(w.visible("frmhelp"));
    QCOMPARE(w.shown(), help::aboutText());
    for (int i = 0; i < int(help::labelledTopics); ++i) {
        QCOMPARE(w.child<QLabel>(QStringLiteral("lblhp(%1)").arg(i))->text(), QString::fromLatin1(help::topics[size_t(i)].caption));
        if (i == 3 || i == 7)
            continue;
        w.topic(i);
        QCOMPARE(w.shown(), QStringLiteral("Help on ") + QString::fromLatin1(help::topics[size_t(i)].caption));
    }
    w.topic(3);
    QCOMPARE(w.shown(), QStringLiteral("Pictures\nunder the text"));
    w.topic(7); // missing: the text stays
    QCOMPARE(w.shown(), QStringLiteral("Pictures\nunder the text"));
    // The topics without a label are chosen from the list of more topics, in table order.
    auto *more = w.child<QComboBox>(QStringLiteral("moreHelpTopics"));
    QCOMPARE(more->count(), int(help::topics.size() - help::labelledTopics));
    for (int row = 0; row < more->count(); ++row) {
        // The labels take the first labelledTopics entries of the table, so row 0 of the list is
        // the entry right after them.
        const help::Topic &topic = help::topics[help::labelledTopics + size_t(row)];
        QCOMPARE(more->itemText(row), QString::fromLatin1(topic.caption));
        more->setCurrentIndex(row);
        // setCurrentIndex() does not send activated(), which Qt keeps for a choice made by the
        // user, so the test sends it.
        emit more->activated(row);
        QCOMPARE(w.shown(), QStringLiteral("Help on ") + QString::fromLatin1(topic.caption));
    }
    // Puts a known topic back, so that the check after reopening can tell a kept text from the
    // about text shown at the first opening.
    w.topic(3);

    // Close unlocks the buttons that another panel locked; the topic is still there on reopening.
    QTest::mouseClick(w.child<QPushButton>(QStringLiteral("Command44")), Qt::LeftButton);
    QVERIFY(!w.visible("frmhelp"));
    QVERIFY(w.child<QPushButton>(QStringLiteral("Command17"))->isEnabled());
    w.child<QAction>(QStringLiteral("xh2"))->trigger();
    QCOMPARE(w.shown(), QStringLiteral("Pictures\nunder the text"));
    // The hidden second closer only hides.
    QTest::mouseClick(w.child<QPushButton>(QStringLiteral("Command2")), Qt::LeftButton);
    // click() presses the button without a mouse position, so it also works on a hidden one.
    w.child<QPushButton>(QStringLiteral("Command4"))->click();
    QVERIFY(!w.visible("frmhelp"));
    QVERIFY(!w.child<QPushButton>(QStringLiteral("Command17"))->isEnabled());
    // This covers the missing topic 7 too: it left the old text in place without a message.
    QVERIFY(w.fakes.dialogs.messages.isEmpty());
}

void TestHelpPanel::aboutAndWebPages()
{
    QTemporaryDir dir;
    Window w(dir.path());
    w.child<QAction>(QStringLiteral("xh1"))->trigger();
    QCOMPARE(w.fakes.dialogs.messages.size(), 1);
    QCOMPARE(w.fakes.dialogs.messages.first().text, help::aboutText());
    QCOMPARE(w.fakes.dialogs.messages.first().title, QStringLiteral("ORVEX"));
    QVERIFY(help::aboutText().contains(QStringLiteral("Internet")));
    // Exactly two numbers with a dot between: 2.10 would pass, 2.1.3 would not.
    QVERIFY(QRegularExpression(QStringLiteral("^\\d+\\.\\d+$")).match(help::versionNumber()).hasMatch());
    QVERIFY(help::aboutText().startsWith(QStringLiteral("Veltara 2, version ") + help::versionNumber() + u'\n'));

    auto *webb1 = w.child<QAction>(QStringLiteral("webb1"));
    auto *webb2 = w.child<QAction>(QStringLiteral("webb2"));
    QVERIFY(webb1->isEnabled() && webb2->isEnabled());
    webb1->trigger();
    // Still the one message of the about box: a page that opens is not reported.
    QCOMPARE(w.fakes.dialogs.messages.size(), 1);
    w.fakes.browser.succeeds = false; // no browser starts: the user is told, with the page
    webb2->trigger();
    const QString mainPage = QUrl::fromLocalFile(dir.filePath(QStringLiteral("author.html"))).toString();
    // The fake records the address even when the start fails, so both pages are listed in the
    // order of the actions.
    QCOMPARE(w.fakes.browser.opened,
             (QStringList{QUrl::fromLocalFile(dir.filePath(QStringLiteral("veltara.html"))).toString(), mainPage}));
    QCOMPARE(w.fakes.dialogs.messages.size(), 2);
    QCOMPARE(w.fakes.dialogs.messages.last().text, QStringLiteral("No web browser could be started to open the page %1.").arg(mainPage));
    QCOMPARE(w.fakes.dialogs.messages.last().title, QStringLiteral("ORVEX"));
    QCOMPARE(w.fakes.beeper.beeps, 0);
}

QTEST_MAIN(TestHelpPanel)
#include "tst_helppanel.moc"
