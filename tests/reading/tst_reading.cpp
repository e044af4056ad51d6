#include "fakeservices.h"
#include "fixture.h"
#include "windowparts.h"
#include "platform/preferences.h"
#include "reading/textsize.h"
#include "fonts/fontspanel.h"
#include "shell/mainwindow.h"
#include "text/readingcolours.h"
#include "text/readinglook.h"

#include <QAction>
#include <QComboBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QWheelEvent>
#include <memory>

namespace {

struct Window
{
    FakeServices fakes;
    std::unique_ptr<MainWindow> window;
    WindowParts ui;

    explicit Window(const QString &dataFolder)
        : window(std::make_unique<MainWindow>(fakes.services(), dataFolder)), ui(window.get())
    {
    }
    template <typename T> T *child(const char *name) const { return WindowParts::find<T>(window.get(), name); }
    void trigger(const char *name) const { child<QAction>(name)->trigger(); }
    QTextEdit *notesEditor() const
    {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (top->objectName() == QLatin1String("Form3"))
                return WindowParts::find<QTextEdit>(top, "txthelp");
        }
        qFatal("no Notes window");
    }
    QString sizeBox() const
    {
        trigger("oo11");
        return child<fonts::FontsPanel>("Picture23")->Combo2->currentText();
    }
};

void ctrlWheel(QWidget *viewport, int delta)
{
    const QPointF at(viewport->width() / 2.0, viewport->height() / 2.0);
    QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::ControlModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &wheel);
}

} // namespace

class TestReading : public QObject
{
    Q_OBJECT
private slots:
    void zoomSteps_data();
    void zoomSteps();
    void zoomKeysAndWheelShareOneSize();
    void coloursKeepTheirContrast();
    void coloursFollowTheChoice();
};

void TestReading::zoomSteps_data()
{
    QTest::addColumn<double>("current");
    QTest::addColumn<int>("steps");
    QTest::addColumn<double>("expected");
    QTest::newRow("one larger") << 10.0 << 1 << 11.0;
    QTest::newRow("one smaller") << 10.0 << -1 << 9.0;
    QTest::newRow("at the largest") << 48.0 << 1 << 48.0;
    QTest::newRow("at the smallest") << 6.0 << -1 << 6.0;
    QTest::newRow("several past the limit") << 46.0 << 5 << 48.0;
    QTest::newRow("half point up") << 10.5 << 1 << 11.0;
    QTest::newRow("half point down") << 10.5 << -1 << 10.0;
    QTest::newRow("typed tiny, smaller stays") << 3.0 << -1 << 3.0;
    QTest::newRow("typed tiny, larger enters the range") << 3.0 << 1 << 6.0;
    QTest::newRow("typed huge, smaller enters the range") << 72.0 << -1 << 48.0;
}

void TestReading::zoomSteps()
{
    QFETCH(double, current);
    QFETCH(int, steps);
    QFETCH(double, expected);
    QCOMPARE(reading::steppedTextSize(current, steps), expected);
}

// Ctrl+Plus, Ctrl+Minus and Ctrl+wheel (over the reading view and the Notes editor) change the
// one reading size: the view, the Notes editor and the fonts panel's size box follow, Ctrl+0
// goes back to the settings record, and Exit saves the zoomed size.
void TestReading::zoomKeysAndWheelShareOneSize()
{
    QTemporaryDir dir;
    fixture::makeDataFolder(dir.path());
    fixture::writeFile(dir.path(), QStringLiteral("orvex.cfg"), "\"Arial\",\"12\",\"Bold\"\r\n");
    Window w(dir.path());
    w.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.window.get()));
    QTextEdit *notes = w.notesEditor();
    QCOMPARE(notes->font().pointSizeF(), 12.0);

    QTest::keyClick(w.ui.rtxt, Qt::Key_Plus, Qt::ControlModifier);
    QCOMPARE(w.ui.rtxt->font().pointSizeF(), 13.0);
    QVERIFY(w.ui.rtxt->font().bold());
    QCOMPARE(notes->font().pointSizeF(), 13.0);
    QCOMPARE(w.sizeBox(), QStringLiteral("13"));

    ctrlWheel(notes->viewport(), 240);
    QCOMPARE(w.ui.rtxt->font().pointSizeF(), 15.0);
    ctrlWheel(w.ui.rtxt->viewport(), 60); // half a notch waits for the other half
    QCOMPARE(w.ui.rtxt->font().pointSizeF(), 15.0);
    ctrlWheel(w.ui.rtxt->viewport(), 60);
    QCOMPARE(w.ui.rtxt->font().pointSizeF(), 16.0);
    QTest::keyClick(w.ui.rtxt, Qt::Key_Minus, Qt::ControlModifier);
    QCOMPARE(w.sizeBox(), QStringLiteral("15"));

    for (int i = 0; i < 50; ++i)
        w.trigger("smallerText");
    QCOMPARE(w.ui.rtxt->font().pointSizeF(), reading::smallestTextSize);

    QTest::keyClick(w.ui.rtxt, Qt::Key_0, Qt::ControlModifier);
    QCOMPARE(w.ui.rtxt->font().pointSizeF(), 12.0);
    QCOMPARE(w.sizeBox(), QStringLiteral("12"));

    w.trigger("largerText");
    w.child<QPushButton>("Command1")->click();
    QCOMPARE(fixture::fileBytes(dir.filePath(QStringLiteral("orvex.cfg"))), QByteArray("\"Arial\",\"13\",\"Bold\"\r\n"));
}

// Body text at least 7:1, found words and text on a verse mark at least 4.5:1, in every scheme.
void TestReading::coloursKeepTheirContrast()
{
    for (text::ColourScheme scheme : text::allColourSchemes) {
        const text::ReadingColours c = text::readingColours(scheme);
        const QByteArray name = text::colourSchemeCaption(scheme).toUtf8();
        QVERIFY2(text::contrastRatio(c.text, c.paper) >= 7.0, name);
        QVERIFY2(text::contrastRatio(c.term, c.paper) >= 4.5, name);
        QVERIFY2(text::contrastRatio(c.text, c.verseMark) >= 4.5, name);
        QVERIFY2(text::contrastRatio(c.term, c.verseMark) >= 4.5, name);
        QVERIFY2(c.verseMark != c.paper, name);
    }
    QCOMPARE(text::contrastRatio(Qt::black, Qt::white), 21.0);
    // Night is a dark grey, not black.
    QVERIFY(text::readingColours(text::ColourScheme::Night).paper != QColor(Qt::black));
}

// The chosen scheme colours the reading view and the Notes editor, recolours found words and
// verse marks already shown, and is kept in the preferences for the next start.
void TestReading::coloursFollowTheChoice()
{
    QTemporaryDir dir;
    fixture::makeDataFolder(dir.path());
    const text::ReadingColours paper = text::readingColours(text::ColourScheme::Paper);
    const text::ReadingColours night = text::readingColours(text::ColourScheme::Night);
    {
        Window w(dir.path());
        QCOMPARE(w.ui.rtxt->palette().color(QPalette::Base), paper.paper);
        // A found word and a marked verse, as the search and a landing colour them.
        QTextCursor cursor(w.ui.rtxt->document()->findBlockByNumber(1));
        cursor.movePosition(QTextCursor::NextWord, QTextCursor::KeepAnchor);
        QTextCharFormat found;
        found.setForeground(paper.term);
        cursor.mergeCharFormat(found);
        QTextCursor mark(w.ui.rtxt->document()->findBlockByNumber(2));
        mark.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        QTextCharFormat marked;
        marked.setBackground(paper.verseMark);
        mark.mergeCharFormat(marked);

        w.trigger("coloursNight");
        QCOMPARE(w.ui.rtxt->palette().color(QPalette::Base), night.paper);
        QCOMPARE(w.ui.rtxt->palette().color(QPalette::Inactive, QPalette::Text), night.text);
        QCOMPARE(w.notesEditor()->palette().color(QPalette::Base), night.paper);
        const QTextBlock foundBlock = w.ui.rtxt->document()->findBlockByNumber(1);
        QCOMPARE(foundBlock.begin().fragment().charFormat().foreground().color(), night.term);
        QVERIFY(!(++foundBlock.begin()).fragment().charFormat().hasProperty(QTextFormat::ForegroundBrush));
        QCOMPARE(w.ui.rtxt->document()->findBlockByNumber(2).begin().fragment().charFormat().background().color(),
                 night.verseMark);
        QCOMPARE(platform::Preferences(dir.path()).value(QString::fromLatin1(text::colourSchemeKey)), QStringLiteral("night"));
    }
    Window again(dir.path());
    QCOMPARE(again.ui.rtxt->palette().color(QPalette::Base), night.paper);
    QVERIFY(again.child<QAction>("coloursNight")->isChecked());
    QVERIFY(!again.child<QAction>("coloursPaper")->isChecked());
}

QTEST_MAIN(TestReading)
#include "tst_reading.moc"
