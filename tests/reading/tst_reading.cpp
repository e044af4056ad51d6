/*
 * Drives the reading window through its actions, keys and wheel, and checks what reaches the
 * screen, the clipboard, the printed page, the exported files and the voice. Printer, dialogs,
 * file questions and speech are fakes that record what they are given and return prepared answers.
 * Tests with a window first fill a temporary data folder and then build a Window on it, since
 * settings and captions must be in place before the start. Other tests call the text, colour and
 * export functions directly. Expected verse text mostly comes from the fixture, which has three
 * short verses to a chapter.
 */
#include "fakeservices.h"
#include "fixture.h"
#include "windowparts.h"
#include "pdftext.h"
#include "platform/preferences.h"
#include "platform/qtservices.h"
#include "platform/textfile.h"
#include "reading/chapterprint.h"
#include "reading/printcontrol.h"
#include "text/bookfile.h"
#include "reading/copycontrol.h"
#include "reading/copytext.h"
#include "reading/exportcontrol.h"
#include "reading/studyexport.h"
#include "reading/textsize.h"
#include "fonts/fontspanel.h"
#include "shell/mainwindow.h"
#include "text/readingcolours.h"
#include "text/readinglook.h"

#include <QAction>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QComboBox>
#include <QDir>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QWheelEvent>
#include <memory>

namespace {

// Bundles the fakes, a main window running on them and access to its parts. The order of the
// members matters: the fakes exist before the window asks for their services and outlive it on
// destruction, and ui is built from the finished window.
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
    // Gives null until the Notes window has been built, which the zoom test uses to show that a
    // zoom does not build it.
    QWidget *notesWindow() const
    {
        // Notes is a top-level widget and is looked for across the whole application, so two live
        // Windows with Notes built could not be told apart here.
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (top->objectName() == QLatin1String("Form3"))
                return top;
        }
        return nullptr;
    }
    // The Notes window is built on its first opening: opened once from the File menu, then put
    // away again.
    QTextEdit *notesEditor() const
    {
        if (!notesWindow()) {
            trigger("cc0");
            // Hiding keeps the widget in existence, so later calls find it and skip this branch.
            notesWindow()->hide();
        }
        return WindowParts::find<QTextEdit>(notesWindow(), "txthelp");
    }
    QString sizeBox() const
    {
        // The action runs before the box is read, so the text is what the panel shows after being
        // asked for anew.
        trigger("oo11");
        return child<fonts::FontsPanel>("Picture23")->Combo2->currentText();
    }
};

// Sends a wheel event with Ctrl held. The delta is in eighths of a degree, where 120 is one notch
// of an ordinary wheel. It goes to the viewport, the child widget that receives the wheel in a
// scroll area.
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
    void copyForms_data();
    void copyForms();
    void cutLinesJoinAgain();
    void copyFromTheView();
    void printedChapterReadsBack();
    void printChapterRanges();
    void exportedStudyReadsBack();
    void exportFailuresChangeNothing();
    void readAloudMarksAndGoesOn();
    void readAloudStops();
    void readAloudWithoutEngine();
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
    // 46 and five steps would be 51, so the result is held at 48.
    QTest::newRow("several past the limit") << 46.0 << 5 << 48.0;
    // A step from a half point goes to the next whole size, 11 and not 11.5. The row below goes
    // down to 10 in the same way.
    QTest::newRow("half point up") << 10.5 << 1 << 11.0;
    QTest::newRow("half point down") << 10.5 << -1 << 10.0;
    // A size below the range is not pulled up to 6 by a request for smaller text. The step towards
    // the range, in the next row, does bring it to the limit.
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
    // The record must be there before the window is built. Its 12 points are the starting size and
    // the one Ctrl+0 returns to.
    fixture::writeFile(dir.path(), QStringLiteral("orvex.cfg"), "\"Arial\",\"12\",\"Bold\"\r\n");
    Window w(dir.path());
    w.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.window.get()));

    // A Notes window built after a zoom takes the size, and follows it from then on.
    QTest::keyClick(w.ui.rtxt, Qt::Key_Plus, Qt::ControlModifier);
    // One step up from the 12 in the record, with the bold weight kept.
    QCOMPARE(w.ui.rtxt->font().pointSizeF(), 13.0);
    QVERIFY(w.ui.rtxt->font().bold());
    QVERIFY(!w.notesWindow());
    QTextEdit *notes = w.notesEditor();
    QCOMPARE(notes->font().pointSizeF(), 13.0);
    QCOMPARE(w.sizeBox(), QStringLiteral("13"));

    // Two notches over the Notes editor take 13 to 15, and the reading view must follow although
    // the pointer was elsewhere.
    ctrlWheel(notes->viewport(), 240);
    QCOMPARE(w.ui.rtxt->font().pointSizeF(), 15.0);
    ctrlWheel(w.ui.rtxt->viewport(), 60); // half a notch waits for the other half
    QCOMPARE(w.ui.rtxt->font().pointSizeF(), 15.0);
    ctrlWheel(w.ui.rtxt->viewport(), 60);
    QCOMPARE(w.ui.rtxt->font().pointSizeF(), 16.0);
    QTest::keyClick(w.ui.rtxt, Qt::Key_Minus, Qt::ControlModifier);
    QCOMPARE(w.sizeBox(), QStringLiteral("15"));

    // Nine steps lead from 15 down to 6, and the remaining ones must leave the size at the limit.
    for (int i = 0; i < 50; ++i)
        w.trigger("smallerText");
    QCOMPARE(w.ui.rtxt->font().pointSizeF(), reading::smallestTextSize);

    // The steps so far have not altered the size this key returns to: it is still the record's 12.
    QTest::keyClick(w.ui.rtxt, Qt::Key_0, Qt::ControlModifier);
    QCOMPARE(w.ui.rtxt->font().pointSizeF(), 12.0);
    QCOMPARE(w.sizeBox(), QStringLiteral("12"));

    // Leaves the size at 13, different from the record, so that the file compared below shows a
    // real save. The font name and the weight must come through unchanged.
    w.trigger("largerText");
    w.child<QPushButton>("Command1")->click();
    QCOMPARE(fixture::fileBytes(dir.filePath(QStringLiteral("orvex.cfg"))), QByteArray("\"Arial\",\"13\",\"Bold\"\r\n"));
}

// Body text at least 7:1, found words and text on a verse mark at least 4.5:1, in every scheme.
void TestReading::coloursKeepTheirContrast()
{
    for (text::ColourScheme scheme : text::allColourSchemes) {
        const text::ReadingColours c = text::readingColours(scheme);
        // Kept as bytes in a local variable because QVERIFY2 takes a C string, here naming the
        // scheme that failed.
        const QByteArray name = text::colourSchemeCaption(scheme).toUtf8();
        QVERIFY2(text::contrastRatio(c.text, c.paper) >= 7.0, name);
        QVERIFY2(text::contrastRatio(c.term, c.paper) >= 4.5, name);
        QVERIFY2(text::contrastRatio(c.text, c.verseMark) >= 4.5, name);
        QVERIFY2(text::contrastRatio(c.term, c.verseMark) >= 4.5, name);
        // The contrast checks would also pass with a mark in the paper's own colour, which nobody
        // could see.
        QVERIFY2(c.verseMark != c.paper, name);
    }
    // Checks the measure itself at its upper end: white has luminance 1 and black 0, so (1 + 0.05)
    // / (0 + 0.05) = 21.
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
        // The block destroys this window before a second one starts on the same folder, so the
        // later checks see what was stored and not what was in memory.
        Window w(dir.path());
        QCOMPARE(w.ui.rtxt->palette().color(QPalette::Base), paper.paper);
        // A verse landed on, and a found word as the search colours it.
        w.ui.reading->goToVerse(QStringLiteral("John"), 3, 2);
        // value(0) returns a default selection when the list is empty, so a missing mark fails the
        // comparison without reading past the end.
        QCOMPARE(w.ui.rtxt->extraSelections().value(0).format.background().color(), paper.verseMark);
        // Selects the first word of the first line with the space after it, that is the verse
        // number, and gives it the term colour. Unlike the verse mark, which is an extra selection
        // over the view, this colour is part of the document, so a change of scheme has to rewrite
        // it.
        QTextCursor cursor(w.ui.rtxt->document()->findBlockByNumber(0));
        cursor.movePosition(QTextCursor::NextWord, QTextCursor::KeepAnchor);
        QTextCharFormat found;
        found.setForeground(paper.term);
        cursor.mergeCharFormat(found);

        w.trigger("coloursNight");
        QCOMPARE(w.ui.rtxt->palette().color(QPalette::Base), night.paper);
        // The inactive group is checked because it supplies the text colour when the window does
        // not have the focus.
        QCOMPARE(w.ui.rtxt->palette().color(QPalette::Inactive, QPalette::Text), night.text);
        QCOMPARE(w.notesEditor()->palette().color(QPalette::Base), night.paper); // built after the choice
        const QTextBlock foundBlock = w.ui.rtxt->document()->findBlockByNumber(0);
        // The recoloured word is the first fragment of its line, since its format differs from
        // that of the text after it.
        QCOMPARE(foundBlock.begin().fragment().charFormat().foreground().color(), night.term);
        // Ordinary text must carry no colour of its own, so that it goes on following the palette.
        QVERIFY(!(++foundBlock.begin()).fragment().charFormat().hasProperty(QTextFormat::ForegroundBrush));
        QCOMPARE(w.ui.rtxt->extraSelections().value(0).format.background().color(), night.verseMark);
        w.ui.reading->goToVerse(QStringLiteral("John"), 4, 1);
        // The new landing replaces the old mark; a second entry would leave two verses marked.
        QCOMPARE(w.ui.rtxt->extraSelections().size(), 1);
        QCOMPARE(w.ui.rtxt->extraSelections().value(0).format.background().color(), night.verseMark);
        // A new Preferences object reads the folder while the window is still open, so the choice
        // must be stored when it is made and not at closing.
        QCOMPARE(platform::Preferences(dir.path()).value(QString::fromLatin1(text::colourSchemeKey)), QStringLiteral("night"));
        w.trigger("coloursPaper"); // the Notes editor, built by now, follows
        QCOMPARE(w.notesEditor()->palette().color(QPalette::Base), paper.paper);
        // Paper is what a first start shows, so the second start needs the other scheme to prove
        // that the choice was kept.
        w.trigger("coloursNight");
    }
    Window again(dir.path());
    QCOMPARE(again.ui.rtxt->palette().color(QPalette::Base), night.paper);
    QVERIFY(again.child<QAction>("coloursNight")->isChecked());
    QVERIFY(!again.child<QAction>("coloursPaper")->isChecked());
}

void TestReading::copyForms_data()
{
    // The caption is that of the version, from which the tag is made. The chapter has no column:
    // the test passes 3 for each row.
    QTest::addColumn<QString>("book");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("verses");
    QTest::addColumn<QString>("reference");
    // Several verses give a heading line with the range, then one numbered line for each verse.
    QTest::newRow("range") << "John" << QStringList{"16 For God so loved the world,", "17 For God sent not his Son"}
                           << "King James Version"
                           << "John 3:16-17 (KJV)\n16 For God so loved the world,\n17 For God sent not his Son"
                           << "John 3:16-17 (KJV)";
    // A single verse is quoted without its number, and the reference follows in brackets.
    QTest::newRow("one verse") << "John" << QStringList{"35 Jesus wept."} << "King James Version"
                               << "\"Jesus wept.\" (John 3:35 KJV)" << "John 3:35 (KJV)";
    // The marker line is no verse, so the range starts at 1. The tag is formed from the initials
    // of the caption, here WEB.
    QTest::newRow("across the chapter marker") << "1 Samuel" << QStringList{"Chapter 3", "1 And the child", "2 And it came"}
                                               << "World English Bible"
                                               << "1 Samuel 3:1-2 (WEB)\n1 And the child\n2 And it came" << "1 Samuel 3:1-2 (WEB)";
    QTest::newRow("next chapter's marker below") << "John" << QStringList{"36 Then said", "Chapter 4"} << "World English Bible"
                                                 << "\"Then said\" (John 3:36 WEB)" << "John 3:36 (WEB)";
    // The repeated verse 21 must neither appear twice nor stretch the range.
    QTest::newRow("last verse shown twice") << "John" << QStringList{"20 He which", "21 The grace", "21 The grace"}
                                            << "King James Version" << "John 3:20-21 (KJV)\n20 He which\n21 The grace"
                                            << "John 3:20-21 (KJV)";
    // Without a verse both texts are empty; not even a bare book name is left.
    QTest::newRow("no verse") << "John" << QStringList{"Chapter 3"} << "King James Version" << "" << "";
    // A caption of one word serves as the tag unchanged, where initials would leave a single N.
    QTest::newRow("one-word caption") << "John" << QStringList{"1 In"} << "NEW" << "\"In\" (John 3:1 NEW)" << "John 3:1 (NEW)";
}

void TestReading::copyForms()
{
    QFETCH(QString, book);
    QFETCH(QStringList, lines);
    QFETCH(QString, caption);
    QFETCH(QString, verses);
    QFETCH(QString, reference);
    const std::vector<reading::Verse> found = reading::versesOf(lines);
    const QString tag = reading::versionTag(caption);
    QCOMPARE(reading::versesWithReference(book, QStringLiteral("3"), found, tag), verses);
    QCOMPARE(reading::referenceText(book, QStringLiteral("3"), found, tag), reference);
}

// A run the view cut into pieces is one line again on the clipboard; real line ends stay.
void TestReading::cutLinesJoinAgain()
{
    // A run of exactly the greatest length the view leaves unbroken, as a cut line would hold.
    const QString piece(text::longestUnbrokenRun, u'x');
    // The two full pieces run on into "yz end" without a separator. "1 a" and "yz end" do not end
    // in a full run, so the line ends after them stay.
    QCOMPARE(reading::joinViewLines({"1 a", piece, piece, "yz end", "2 b"}), "1 a\n" + piece + piece + "yz end\n2 b");
    // The first line ends in a full run, but the next begins with a space, so the run was over and
    // the line end is real.
    QCOMPARE(reading::joinViewLines({"1 a " + piece, " 2 b"}), "1 a " + piece + "\n 2 b");
    // Here the last run is "a" plus the piece, one character over the limit. It does not count as
    // a cut piece and the line end stays.
    QCOMPARE(reading::joinViewLines({"1 a" + piece, "b"}), "1 a" + piece + "\nb");
    // Splitting lines into verses joins cut pieces as well: three lines become one verse, with the
    // leading 7 taken off its text.
    const auto verses = reading::versesOf({"7 " + piece, piece, "z"});
    QCOMPARE(verses.size(), std::size_t(1));
    QCOMPARE(verses.front().text, piece + piece + "z");
}

// Ctrl+C copies plain text; the context menu copies the selected verses or the one under the
// pointer; nothing selected leaves the clipboard alone.
void TestReading::copyFromTheView()
{
    QTemporaryDir dir;
    fixture::makeDataFolder(dir.path());
    // The caption is written before the window is built. It supplies the WEB tag expected in the
    // last check.
    fixture::writeFile(dir.filePath(QStringLiteral("NEW")), QStringLiteral("caption.txt"), "World English Bible\r\n");
    Window w(dir.path());
    w.ui.reading->fullNavigation(QStringLiteral("John"), QStringLiteral("3"));
    QPlainTextEdit *view = w.ui.rtxt;
    QClipboard *clipboard = QApplication::clipboard();
    // A known text, so that an untouched clipboard can be told from one that was emptied.
    clipboard->setText(QStringLiteral("before"));

    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(clipboard->text(), QStringLiteral("before"));

    // From inside verse 1 to inside verse 2.
    QTextCursor cursor(view->document()->findBlockByNumber(0));
    // Two characters skip "1 ", and three into the next line take "2 J". The selection thus covers
    // the first verse without its number and just the start of the second.
    cursor.setPosition(cursor.position() + 2);
    cursor.setPosition(view->document()->findBlockByNumber(1).position() + 3, QTextCursor::KeepAnchor);
    view->setTextCursor(cursor);
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    // The lines are separated by a line feed, where QTextCursor::selectedText would give a
    // paragraph separator.
    QCOMPARE(clipboard->text(), fixture::verseText("John", 3, 1) + "\n2 J");
    QVERIFY(!clipboard->mimeData()->hasHtml());

    auto *control = w.ui.reading->findChild<reading::CopyControl *>();
    // The menu is built for a point without being shown, and its entries are then triggered
    // directly. The point lies at the top, but the selection decides what is copied.
    QMenu *menu = control->contextMenu(QPoint(5, 5));
    menu->findChild<QAction *>("copyVersesWithReference")->trigger();
    // Both verses come whole although the selection cut into them; the verse entries widen it to
    // full verses.
    QCOMPARE(clipboard->text(), "John 3:1-2 (KJV)\n1 " + fixture::verseText("John", 3, 1) + "\n2 " + fixture::verseText("John", 3, 2));
    menu->findChild<QAction *>("copyReference")->trigger();
    QCOMPARE(clipboard->text(), QStringLiteral("John 3:1-2 (KJV)"));

    // Down over the next chapter's marker line: the verses of this chapter only.
    cursor.setPosition(view->document()->findBlockByNumber(1).position());
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    view->setTextCursor(cursor);
    // Makes sure the selection really crosses the marker. If the view showed one chapter alone,
    // the next check would pass without testing anything.
    QVERIFY(view->textCursor().selectedText().contains(QStringLiteral("Chapter 4")));
    control->contextMenu(QPoint(5, 5))->findChild<QAction *>("copyReference")->trigger();
    // Verse 3 is the last of the chapter in the fixture. The verses of chapter 4, also selected,
    // must not stretch the range.
    QCOMPARE(clipboard->text(), QStringLiteral("John 3:2-3 (KJV)"));
    // Drops the selection, because otherwise it would take precedence over the pointer below.
    view->moveCursor(QTextCursor::Start);

    // Nothing selected: the verse under the pointer, in the other version.
    w.ui.reading->selectVersion(text::Version::New);
    const QTextBlock third = view->document()->findBlockByNumber(2);
    // The middle of the cursor's rectangle at the start of the third line, in viewport
    // coordinates, is a point certain to lie on that verse.
    const QPoint at = view->cursorRect(QTextCursor(third)).center();
    menu = control->contextMenu(at);
    QVERIFY(!menu->findChild<QAction *>("copyText")->isEnabled());
    menu->findChild<QAction *>("copyVersesWithReference")->trigger();
    // The reference says John 1:3 although chapter 3 was open before: after the change of version
    // the view stands at chapter 1.
    QCOMPARE(clipboard->text(), "\"" + fixture::verseText("John", 1, 3).prepend("New ") + "\" (John 1:3 WEB)");
}

// Psalm 119 printed to a PDF file: real text, the heading first, numbered pages, and every verse
// whole on one page.
void TestReading::printedChapterReadsBack()
{
    // The shipped text is used because the fixture's three short verses would not fill a page.
    const auto book = text::readBookFile(fixture::shippedDataFolder() + QStringLiteral("/KJV"), QStringLiteral("Psalms"), text::Version::Kjv);
    QVERIFY(book);
    // Large print, so that verses wrap and many a verse would straddle a page break.
    const auto document = reading::chapterDocument(QStringLiteral("Psalms"), *book, 119, 119, QFont(QStringLiteral("Liberation Serif"), 24));
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("psalm.pdf")));
    QVERIFY(platform::paintNumberedPages(printer, *document));

    const QStringList pages = pdftext::pages(fixture::fileBytes(dir.filePath(QStringLiteral("psalm.pdf"))));
    // With more than two pages there are several page breaks to test.
    QVERIFY2(pages.size() > 2, qPrintable(QString::number(pages.size())));
    QVERIFY(pages.first().startsWith(QStringLiteral("Psalms 119\n1 Blessed are the undefiled")));
    QStringList flat;
    for (qsizetype i = 0; i < pages.size(); ++i) {
        QVERIFY2(pages.at(i).trimmed().endsWith(platform::pageFooter(int(i) + 1, int(pages.size()))), qPrintable(pages.at(i).right(40)));
        // Collapses line wraps to single spaces, so that a wrapped verse can be found as one
        // string. The uncollapsed pages are still needed to see where a line starts.
        flat.append(pages.at(i).simplified());
    }
    const QStringList verses = reading::printedLines(*book, 119);
    // Psalm 119 has 176 verses, so a short or doubled list is caught before the search.
    QCOMPARE(verses.size(), 176);
    for (const QString &verse : verses) {
        bool whole = false;
        for (qsizetype i = 0; i < pages.size(); ++i) {
            // Looks for the first 20 characters at the start of a line. The line feed put before
            // the page lets its first line count, and keeps "1 " from matching inside "11 ".
            const bool begins = (u'\n' + pages.at(i)).contains(u'\n' + verse.left(20));
            const bool all = flat.at(i).contains(verse.simplified());
            // A page on which a verse begins must hold all of it; beginning without being complete
            // means the verse was split.
            QVERIFY2(!begins || all, qPrintable(QStringLiteral("page %1 breaks: %2").arg(i + 1).arg(verse)));
            // Remembers a complete find on any page, so that a verse left out altogether fails
            // after the loop.
            whole = whole || all;
        }
        QVERIFY2(whole, qPrintable(verse));
    }
    // The last verse stands on the last page, so no blank page follows the text.
    QVERIFY(flat.last().contains(verses.last()));

    // A PDF file that cannot be made is a failure, not a success.
    printer.setOutputFileName(dir.filePath(QStringLiteral("no such folder/psalm.pdf")));
    // The same document and printer succeeded above; what differs is the path, which leads into a
    // folder that does not exist.
    QVERIFY(!platform::paintNumberedPages(printer, *document));
}

// The chapter shown or a range of its book goes to the printer seam; a range with no text, a
// failed print and a cancelled one are told apart.
void TestReading::printChapterRanges()
{
    QTemporaryDir dir;
    fixture::makeDataFolder(dir.path());
    Window w(dir.path());
    w.ui.reading->fullNavigation(QStringLiteral("Psalms"), QStringLiteral("23"));
    auto *control = w.window->findChild<reading::PrintControl *>();
    QVERIFY(control);
    QVERIFY(w.child<QAction>("printChapter")->shortcut() == QKeySequence::Print);

    QCOMPARE(control->print(23, 23), platform::PrintResult::Printed);
    // The fake printer keeps each document as plain text: a heading, then the numbered verses.
    QCOMPARE(w.fakes.printer.numberedDocuments.last(),
             "Psalms 23\n1 " + fixture::verseText("Psalms", 23, 1) + "\n2 " + fixture::verseText("Psalms", 23, 2) + "\n3 "
                 + fixture::verseText("Psalms", 23, 3));
    QCOMPARE(control->print(1, 150), platform::PrintResult::Printed);
    const QString all = w.fakes.printer.numberedDocuments.last();
    QVERIFY(all.startsWith(QStringLiteral("Psalms 1\n1 Psalms 1:1\n")));
    // The fixture's verse text contains the book name too, so 150 headings and 450 verses make 600
    // matches. A missing chapter would lower the count by four.
    QCOMPARE(all.count(QStringLiteral("Psalms ")), 150 + 150 * 3); // each heading, each verse's fixture text
    QVERIFY(w.fakes.dialogs.messages.isEmpty());

    // Beyond the book, or backwards: nothing reaches the printer.
    for (auto [first, last] : {std::pair{151, 160}, std::pair{5, 4}}) {
        QCOMPARE(control->print(first, last), platform::PrintResult::Failed);
        // takeLast also removes the message, so the second pair cannot pass on the first one's
        // message and the list is empty again for the checks below.
        QVERIFY(w.fakes.dialogs.messages.takeLast().text.startsWith(QStringLiteral("There is nothing to print")));
    }
    // Still the two documents printed above; neither bad range added one.
    QCOMPARE(w.fakes.printer.numberedDocuments.size(), 2);

    // A cancelled print is the user's own choice and must stay silent, while a failed one has to
    // be reported.
    w.fakes.printer.result = platform::PrintResult::Cancelled;
    control->print(23, 23);
    QVERIFY(w.fakes.dialogs.messages.isEmpty());
    w.fakes.printer.result = platform::PrintResult::Failed;
    control->print(23, 23);
    QCOMPARE(w.fakes.dialogs.messages.takeLast().text, QStringLiteral("The chapter could not be printed."));
}

namespace {

// Bookmarks and notes with the characters a page and a table must not take as their own.
void writeStudyFixture(const QString &data, const QString &notes)
{
    // The fields of a bookmark are its name, book and chapter.
    fixture::writeFile(data, QStringLiteral("day.bkm"), "\"Psalm day\",\"Psalms\",\"23\"\r\n");
    // The byte E9 is é in a single-byte Western encoding, so the export must convert it as well as
    // escape the markup characters.
    fixture::writeFile(data, QStringLiteral("cafe.bkm"), "\"Caf\xe9 <1> & 'co'\",\"John\",\"3\"\r\n");
    // A name that starts with an equals sign would be taken for a formula by a spreadsheet, and
    // its comma needs quoting in the CSV.
    fixture::writeFile(data, QStringLiteral("formula.bkm"), "\"=SUM(A1),x\",\"Genesis\",\"1\"\r\n");
    // A book outside the Bible has no place in the order and no first verse. It is still exported,
    // last and with an empty cell.
    fixture::writeFile(data, QStringLiteral("odd.bkm"), "\"Somewhere\",\"Atlantis\",\"2\"\r\n");
    fixture::writeFile(data, QStringLiteral("second.bkm"), "\"Later\",\"Genesis\",\"10\"\r\n");
    // The zero byte is appended by itself, since a C string would end at it. The bytes 93 and 94
    // are curly quotes in Windows-1252.
    fixture::writeFile(notes, QStringLiteral("a<b&c.not"), QByteArray("He said \"x\" <y> & z") + '\0' + QByteArray(" and \x93quoted\x94\r\nline two\r\n"));
}

} // namespace

// The page holds every bookmark in Bible order with its chapter's first verse, and the notes,
// all escaped; the CSV beside it holds the bookmarks, quoted where needed; the data folder
// stays as it was.
void TestReading::exportedStudyReadsBack()
{
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("data"));
    const QString notes = dir.filePath(QStringLiteral("notes"));
    const QString out = dir.filePath(QStringLiteral("out"));
    fixture::makeDataFolder(data);
    writeStudyFixture(data, notes);
    QDir().mkpath(out);
    Window w(data);
    // Listed after the window is built, so files made at the start are not blamed on the export.
    const QStringList before = QDir(data).entryList(QDir::Files);
    // Two answers in the order of the questions: the notes folder, then the page's path without an
    // ending. The export adds .html and puts the .csv next to it.
    w.fakes.files.answers.append({notes, out + QStringLiteral("/My study")});
    QVERIFY(w.window->findChild<reading::ExportControl *>()->exportStudy());
    QVERIFY(w.fakes.dialogs.messages.last().text.startsWith(QStringLiteral("The study was exported: 5 bookmarks and 1 notes")));
    QCOMPARE(QDir(data).entryList(QDir::Files), before);

    const QString page = QString::fromUtf8(fixture::fileBytes(out + QStringLiteral("/My study.html")));
    const QStringList order{QStringLiteral("<td>=SUM(A1),x</td><td>Genesis 1</td><td>1 ") + fixture::verseText("Genesis", 1, 1),
                            QStringLiteral("<td>Later</td><td>Genesis 10</td><td>1 ") + fixture::verseText("Genesis", 10, 1),
                            QStringLiteral("<td>Psalm day</td><td>Psalms 23</td>"),
                            QStringLiteral("<td>Café &lt;1&gt; &amp; &#39;co&#39;</td><td>John 3</td>"),
                            QStringLiteral("<td>Somewhere</td><td>Atlantis 2</td><td></td>")};
    qsizetype at = 0;
    for (const QString &row : order) {
        const qsizetype found = page.indexOf(row);
        // A missing row gives -1 and a row out of order gives a smaller position, so one
        // comparison checks both presence and order.
        QVERIFY2(found > at, qPrintable(row));
        at = found;
    }
    QVERIFY(page.contains(QStringLiteral("<h3>a&lt;b&amp;c</h3>")));
    // The zero byte has become the replacement character, the Windows-1252 quotes are Unicode ones
    // and the line end is a single line feed.
    QVERIFY(page.contains(QStringLiteral("He said &quot;x&quot; &lt;y&gt; &amp; z\uFFFD and \u201Cquoted\u201D\nline two</div>")));
    QVERIFY(!page.contains(QChar(0)));

    const QByteArray csv = fixture::fileBytes(out + QStringLiteral("/My study.csv"));
    // The UTF-8 byte order mark, by which spreadsheet programs recognise the encoding. Its three
    // bytes are skipped in the comparison below.
    QVERIFY(csv.startsWith("\xEF\xBB\xBF"));
    // An apostrophe before the equals sign makes a spreadsheet treat the name as text, and the
    // comma forces the quotes. The markup characters stay as they are, since CSV gives them no
    // meaning.
    QCOMPARE(QString::fromUtf8(csv.mid(3)), QStringLiteral("Name,Book,Chapter\r\n"
                                                    "\"'=SUM(A1),x\",Genesis,1\r\n"
                                                    "Later,Genesis,10\r\n"
                                                    "Psalm day,Psalms,23\r\n"
                                                    "Café <1> & 'co',John,3\r\n"
                                                    "Somewhere,Atlantis,2\r\n"));

    // Cancelling either question writes nothing.
    w.fakes.files.answers.append(notes);
    // One answer was queued, so the notes question is answered and the question for the page's
    // path is not.
    QVERIFY(!w.window->findChild<reading::ExportControl *>()->exportStudy());
    // The page and the CSV of the first export, with nothing added.
    QCOMPARE(QDir(out).entryList(QDir::Files).size(), 2);
}

// An unwritable place is reported, and the old files there stay as they were.
void TestReading::exportFailuresChangeNothing()
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("out"));
    fixture::writeFile(out, QStringLiteral("study.html"), "old page");
    QCOMPARE(reading::csvPathFor(out + QStringLiteral("/study.html")), out + QStringLiteral("/study.csv"));
    // A page that itself ends in .csv would share its path with the bookmarks file, so the latter
    // gets a longer name.
    QCOMPARE(reading::csvPathFor(out + QStringLiteral("/study.csv")), out + QStringLiteral("/study bookmarks.csv"));
    reading::Study study;
    study.bookmarks.append({QStringLiteral("a"), QStringLiteral("John"), QStringLiteral("3"), QString()});
    {
        // Read-only for this block; it ends before the folder is looked at again and before the
        // temporary folder is removed.
        fixture::ReadOnlyFolder readOnly(out);
        // Some accounts, such as root, can write in spite of the permissions, and then the failure
        // cannot be produced.
        if (readOnly.writable())
            QSKIP("the folder stays writable here");
        QString why;
        QVERIFY(!reading::writeStudy(out + QStringLiteral("/study.html"), study, &why));
        QVERIFY2(why.contains(QStringLiteral("study.html could not be written")), qPrintable(why));
    }
    QCOMPARE(fixture::fileBytes(out + QStringLiteral("/study.html")), QByteArray("old page"));
    // Neither a CSV nor a half-written temporary file may remain beside the old page.
    QCOMPARE(QDir(out).entryList(QDir::Files), QStringList{QStringLiteral("study.html")});
    QString why;
    // A missing folder is a failure too and is not created on the way.
    QVERIFY(!reading::writeStudy(dir.filePath(QStringLiteral("no such folder/study.html")), study, &why));
}

// Reading aloud starts at the first verse in sight, marks the verse being read, and goes on into
// the next chapter and the next book.
void TestReading::readAloudMarksAndGoesOn()
{
    QTemporaryDir dir;
    fixture::makeDataFolder(dir.path());
    Window w(dir.path());
    w.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.window.get()));
    FakeSpeech &speech = w.fakes.speech;
    // A long chapter scrolled down a little: reading starts with the first verse in sight.
    fixture::writeFile(dir.filePath(QStringLiteral("KJV")), QStringLiteral("Psalms.txt"),
                       fixture::fileBytes(fixture::shippedDataFolder() + QStringLiteral("/KJV/Psalms.txt")));
    // Opened after the long Psalms file has replaced the fixture's, so that the chapter is tall
    // enough to scroll.
    w.ui.reading->fullNavigation(QStringLiteral("Psalms"), QStringLiteral("119"));
    // The vertical bar of a QPlainTextEdit counts lines and not pixels, so this moves down 20
    // lines.
    w.ui.rtxt->verticalScrollBar()->setValue(20);
    int inSight = 0; // the first verse whose last line is below the view's top
    // Works out the expected verse independently of the reader. The end of a block lies on its
    // last wrapped line, so a verse counts while any of it is in view; the margin of 2 pixels
    // ignores a sliver at the top.
    for (QTextBlock block = w.ui.rtxt->document()->begin(); block.isValid() && !inSight; block = block.next()) {
        QTextCursor end(block);
        end.movePosition(QTextCursor::EndOfBlock);
        if (w.ui.rtxt->cursorRect(end).bottom() > 2)
            inSight = platform::leadingNumber(block.text());
    }
    // With 1 here the scrolling would have had no effect, and a reader that starts at the top
    // would pass as well.
    QVERIFY(inSight > 1);
    QTest::keyClick(w.window.get(), Qt::Key_F5);
    QCOMPARE(w.ui.reading->markedVerses(), QList<int>{inSight});
    QCOMPARE(speech.said.size(), 1);
    // Verse n stands in block n - 1. The line only ends with the spoken text because the verse
    // number is shown but not read out.
    QVERIFY(w.ui.rtxt->document()->findBlockByNumber(inSight - 1).text().endsWith(speech.said.first()));
    // Triggering the entry again stops the reading, so the next part starts from silence.
    w.child<QAction>("readAloud")->trigger();

    w.ui.reading->fullNavigation(QStringLiteral("Jude"), QStringLiteral("1"));
    speech.said.clear();
    w.child<QAction>("readAloud")->trigger();
    QCOMPARE(speech.said, QStringList{fixture::verseText("Jude", 1, 1)});
    QCOMPARE(w.ui.reading->markedVerses(), QList<int>{1});
    QVERIFY(w.child<QAction>("readAloud")->isChecked());
    // Tells the reader that the utterance has ended, as an engine would, and the next verse
    // follows within this call.
    speech.finish();
    QCOMPARE(speech.said.last(), fixture::verseText("Jude", 1, 2));
    QCOMPARE(w.ui.reading->markedVerses(), QList<int>{2});

    speech.finish();
    QCOMPARE(speech.said.last(), fixture::verseText("Jude", 1, 3));
    QCOMPARE(w.ui.reading->markedVerses(), QList<int>{3});
    // Jude has one chapter: on into Revelation.
    speech.finish();
    QCOMPARE(w.ui.reading->book(), QStringLiteral("Revelation"));
    QCOMPARE(w.ui.reading->chapter(), QStringLiteral("1"));
    QCOMPARE(speech.said.last(), fixture::verseText("Revelation", 1, 1));
    QCOMPARE(w.ui.reading->markedVerses(), QList<int>{1});
    // Three calls end verses 1, 2 and 3 of the chapter, and the last of them moves on to chapter
    // 2.
    speech.finish();
    speech.finish();
    speech.finish();
    QCOMPARE(w.ui.reading->chapter(), QStringLiteral("2"));

    // The end of the Bible ends the reading.
    w.ui.reading->goToVerse(QStringLiteral("Revelation"), 22, 3);
    w.child<QAction>("readAloud")->trigger();
    // Reading starts at verse 1 although the landing was on verse 3: the short chapter is in view
    // from its top, and what is in sight counts, not the mark.
    QCOMPARE(speech.said.last(), fixture::verseText("Revelation", 22, 1));
    // The third call ends the last verse, after which there is no chapter or book to go on to.
    for (int i = 0; i < 3; ++i)
        speech.finish();
    QVERIFY(!speech.speaking());
    QVERIFY(!w.child<QAction>("readAloud")->isChecked());
    QCOMPARE(w.ui.reading->chapter(), QStringLiteral("22"));
}

// Stop, Escape, the same entry, moving elsewhere and closing the window all stop the voice.
void TestReading::readAloudStops()
{
    QTemporaryDir dir;
    fixture::makeDataFolder(dir.path());
    Window w(dir.path());
    w.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.window.get()));
    FakeSpeech &speech = w.fakes.speech;
    QAction *entry = w.child<QAction>("readAloud");

    entry->trigger();
    QVERIFY(speech.speaking());
    entry->trigger();
    QVERIFY(!speech.speaking());
    // Stopping by the entry also takes the reader's mark away.
    QVERIFY(w.ui.reading->markedVerses().isEmpty());

    entry->trigger();
    QTest::keyClick(w.ui.rtxt, Qt::Key_Escape);
    QVERIFY(!speech.speaking());
    QVERIFY(!entry->isChecked());

    entry->trigger();
    w.child<QAction>("pauseReading")->trigger();
    QVERIFY(speech.paused);
    // The same entry pauses and resumes, and reading is still under way afterwards for the next
    // steps.
    w.child<QAction>("pauseReading")->trigger();
    QVERIFY(!speech.paused);
    w.child<QAction>("speechFaster")->trigger();
    // One step faster raises the rate to 0.4; the preferences hold the word "faster" for it, as
    // the last check shows.
    QCOMPARE(speech.rate, 0.4);
    w.ui.reading->goToVerse(QStringLiteral("John"), 3, 2);
    QVERIFY(!speech.speaking());
    // Stopping clears the reader's mark, and it must happen so that the mark of the new landing
    // survives.
    QCOMPARE(w.ui.reading->markedVerses(), QList<int>{2}); // the landing's mark stays

    entry->trigger();
    QVERIFY(speech.speaking());
    // The count shows that closing does not make the reader go on to another verse when the voice
    // is cut off.
    const qsizetype said = speech.said.size();
    w.window->close();
    QVERIFY(!speech.speaking());
    QCOMPARE(speech.said.size(), said);
    QCOMPARE(platform::Preferences(dir.path()).value(QStringLiteral("speech.rate")), QStringLiteral("faster"));
}

// Without an engine, or when the engine fails, the entry is disabled and says why.
void TestReading::readAloudWithoutEngine()
{
    QTemporaryDir dir;
    fixture::makeDataFolder(dir.path());
    Window w(dir.path());
    FakeSpeech &speech = w.fakes.speech;
    QAction *entry = w.child<QAction>("readAloud");

    // A reason in the fake means that there is no usable engine.
    speech.why = QStringLiteral("No speech engine is installed.");
    entry->trigger();
    QVERIFY(speech.said.isEmpty());
    QVERIFY(!entry->isEnabled());
    // The trigger has switched the checkable entry on, so the refusal has to switch it off again.
    QVERIFY(!entry->isChecked());
    QCOMPARE(entry->toolTip(), speech.why);
    QVERIFY(w.fakes.dialogs.messages.takeLast().text.contains(speech.why));

    speech.why.clear();
    // Emitted by hand in place of opening the menu. This is the moment when the entry is checked
    // anew, so an engine that has become available is noticed without a restart.
    Q_EMIT w.child<QMenu>("viewMenu")->aboutToShow();
    QVERIFY(entry->isEnabled());
    entry->trigger();
    // Set before the failure is reported, because the reason is read while the report is handled.
    speech.why = QStringLiteral("There is no sound output to read aloud on.");
    // False reports an utterance that failed part way. The reader must not go on to the next verse
    // but end as if there were no engine.
    speech.finish(false);
    QVERIFY(!entry->isEnabled());
    QVERIFY(!entry->isChecked());
    QCOMPARE(entry->toolTip(), speech.why);
    QVERIFY(w.fakes.dialogs.messages.takeLast().text.contains(speech.why));
}

QTEST_MAIN(TestReading)
#include "tst_reading.moc"
