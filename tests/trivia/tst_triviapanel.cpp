/*
 * Drives the trivia panel through a real MainWindow, with fakes for the random generator, the
 * dialogs and the beeper. Two tests write a question file, queue the values to be drawn, click
 * buttons by object name and read the labels and List3 back. The recent numbers stay in the window
 * between clicks, so how many values a click uses depends on the questions asked before it. The
 * other test measures the shipped texts against the labels.
 */
#include "fakeservices.h"
#include "windowparts.h"
#include "fixture.h"
#include "questionfixtures.h"
#include "shell/mainwindow.h"
#include "trivia/questionfile.h"

#include <QAction>
#include <QDir>
#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace questionfixtures;

namespace {


struct Window
{
    // Declared before the window, so it is built first and destroyed last: the window is made with
    // its services.
    FakeServices fakes;
    std::unique_ptr<MainWindow> window;

    explicit Window(const QString &dataFolder) : window(std::make_unique<MainWindow>(fakes.services(), dataFolder))
    {
        // Drops what was reported during construction, so a test counts only the messages of its
        // own steps.
        fakes.dialogs.messages.clear();
    }
    template <typename T> T *child(const char *name) const { return WindowParts::find<T>(window.get(), name); }
    void click(const char *name) const { QTest::mouseClick(child<QPushButton>(name), Qt::LeftButton); }
    // A label of the trivia panel (other panels may reuse a numbered name).
    QLabel *card(const char *name) const
    {
        auto *found = child<QWidget>("Picture17")->findChild<QLabel *>(QString::fromLatin1(name));
        if (!found)
            qFatal("no trivia label named %s", name);
        return found;
    }
    QString text(const char *name) const { return card(name)->text(); }
    QStringList recent() const
    {
        QStringList list;
        auto *List3 = child<QListWidget>("List3");
        for (int i = 0; i < List3->count(); ++i)
            list.append(List3->item(i)->text());
        return list;
    }
};

} // namespace

class TestTriviaPanel : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void shippedQuestionsFitTheirLabels();
    void panelAsksAndAnswers();
    void panelFaults();
};

// Both texts of every shipped question fit the labels that show them.
void TestTriviaPanel::shippedQuestionsFitTheirLabels()
{
    const QString folder = fixture::shippedDataFolder();
    const trivia::QuestionFile file = trivia::readQuestions(folder);
    QCOMPARE(file.error(), 0);
    Window w(folder);
    w.child<QAction>("cc4")->trigger();
    const auto fits = [&](const char *name, const QString &text) {
        const auto *label = w.card(name);
        // QLabel's contentsRect() still includes the margin, so it is taken off here. The text
        // wraps at the width that is left, and its height then tells whether it fits.
        const QRect room = label->contentsRect().marginsRemoved(QMargins(label->margin(), label->margin(), label->margin(), label->margin()));
        return QFontMetrics(label->font()).boundingRect(room, Qt::AlignCenter | Qt::TextWordWrap, text).height() <= room.height();
    };
    for (const trivia::Question &record : file.records()) {
        QVERIFY2(fits("Label25", record.question), qPrintable(record.question));
        QVERIFY2(fits("Label26", record.answer), qPrintable(record.answer));
    }
}

void TestTriviaPanel::panelAsksAndAnswers()
{
    QTemporaryDir dir;
    fixture::writeFile(dir.path(), trivia::fileName, questions(4));
    Window w(dir.path());
    w.click("Command2");
    QVERIFY(!w.child<QPushButton>("Command17")->isEnabled());
    QCOMPARE(w.text("Label25"), QStringLiteral("Press Question to begin"));
    // No question has been asked yet, so there is no answer to show.
    w.click("Command31");
    QCOMPARE(w.text("Label26"), QString());

    // The first question draws twice and the second number stands: 0 is dropped and 2 shows Q2.
    w.fakes.random.values.append({drawing(0, 4), drawing(2, 4)});
    w.click("Command29");
    QCOMPARE(w.text("Label25"), QStringLiteral("Q2"));
    QCOMPARE(w.text("Label26"), QString());
    QCOMPARE(w.recent(), numbers({2}));
    // An override cursor left behind would stay on the whole application.
    QVERIFY(!QGuiApplication::overrideCursor());
    w.click("Command31");
    QCOMPARE(w.text("Label26"), QStringLiteral("A2"));

    // N = 0 shows the last record; a new question empties the answer.
    w.fakes.random.values.append({drawing(3, 4), drawing(0, 4)});
    // With one entry in the list this click still uses both values; from the next question on, one
    // is enough.
    w.click("Command29");
    QCOMPARE(w.text("Label25"), QStringLiteral("Q4"));
    QCOMPARE(w.text("Label26"), QString());
    QCOMPARE(w.recent(), numbers({2, 0}));

    // List3 keeps the last 100 numbers, oldest first.
    fixture::writeFile(dir.path(), trivia::fileName, questions(300));
    QStringList expected = w.recent();
    // Each q is new to the list except 2, and that 2 is in entry 0, which is not compared, so no
    // click needs a second value.
    for (int q = 1; q <= 105; ++q) {
        w.fakes.random.values.enqueue(drawing(q, 300));
        w.click("Command29");
        expected.append(QString::number(q));
    }
    // 107 numbers have stood in all: 2 and 0, then 1 to 105. The last 100 of them are 6 to 105.
    QCOMPARE(w.recent(), expected.mid(expected.size() - trivia::recentLimit));
    QCOMPARE(w.text("Label25"), QStringLiteral("Q105"));
    fixture::writeFile(dir.path(), trivia::fileName, questions(4));
    w.fakes.random.values.append(drawing(0, 4));
    // 0 has left the list by now, so the one queued value stands.
    w.click("Command29");
    QCOMPARE(w.text("Label25"), QStringLiteral("Q4"));

    // The panel keeps its question while closed.
    w.click("Command28");
    QVERIFY(w.child<QPushButton>("Command17")->isEnabled());
    w.child<QAction>("cc4")->trigger();
    QCOMPARE(w.text("Label25"), QStringLiteral("Q4"));
    QVERIFY(w.fakes.dialogs.messages.isEmpty());
}

void TestTriviaPanel::panelFaults()
{
    QTemporaryDir dir;
    fixture::writeFile(dir.path(), trivia::fileName, questions(3));
    Window w(dir.path());
    w.child<QAction>("cc4")->trigger();
    w.fakes.random.values.append({drawing(0, 3), drawing(1, 3)});
    w.click("Command29");
    w.click("Command31");
    const QStringList shown{w.text("Label25"), w.text("Label26")};
    QCOMPARE(shown, (QStringList{"Q1", "A1"}));

    fixture::writeFile(dir.path(), trivia::fileName, "");
    w.click("Command29");
    QCOMPARE(w.fakes.dialogs.messages.size(), 1);
    QCOMPARE(w.fakes.dialogs.messages.last().text, QStringLiteral("There are no questions in bible.trv"));
    QCOMPARE((QStringList{w.text("Label25"), w.text("Label26")}), shown);

    QFile::remove(trivia::filePath(dir.path()));
    w.click("Command29");
    QCOMPARE(w.fakes.dialogs.messages.last().text, QStringLiteral("bible.trv missing from ") + dir.path());
    QCOMPARE(w.fakes.beeper.beeps, 1);
    // The file is gone, yet the answer stays on show and the message count below remains 2.
    w.click("Command31");
    QCOMPARE((QStringList{w.text("Label25"), w.text("Label26")}), shown);
    // The two failed clicks added nothing to the list.
    QCOMPARE(w.recent(), numbers({1}));
    QCOMPARE(w.fakes.dialogs.messages.size(), 2);
}

// Widgets and font metrics need more than a QCoreApplication, so this test uses the full main
// macro.
QTEST_MAIN(TestTriviaPanel)
#include "tst_triviapanel.moc"
