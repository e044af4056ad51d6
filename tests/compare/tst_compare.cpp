/*
 * Tests word comparison and verse pairing as plain functions, then the comparison window through a
 * real MainWindow. Each window test fills a temporary data folder, starts MainWindow on it with
 * fake services and opens the comparison through the main window's own action. It then drives
 * either window and reads the outcome from the table model, labels, pixels or the fakes. Several
 * tests also save pictures under /tmp; the result of saving is not checked, so these cannot fail a
 * test.
 */
#include "compare/comparewindow.h"
#include "compare/versepairs.h"
#include "compare/wordcompare.h"
#include "fakeservices.h"
#include "fixture.h"
#include "windowparts.h"
#include "platform/preferences.h"
#include "platform/textfile.h"
#include "shell/mainwindow.h"
#include "text/readingcolours.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using compare::VersePair;

namespace {

// Cuts the spans out of the text and joins them with a bar, so expected marks can be written as
// plain strings. Two spans over "light, darkness" give "light|darkness", one span over two words
// gives "said unto", and no spans give an empty string. The text must be the one the spans were
// computed from.
QString marked(const QString &text, const QList<compare::TextSpan> &spans)
{
    QStringList words;
    for (const compare::TextSpan &span : spans)
        words << text.mid(span.start, span.length);
    return words.join(u'|');
}

QString nameOf(const char *name)
{
    return QString::fromLatin1(name);
}

// A data folder with the shipped Genesis and Exodus of both versions and Psalms of the KJV.
void copyShipped(const QString &folder)
{
    const QString shipped = fixture::shippedDataFolder();
    for (const char *name : {"bookschap.txt", "KJV/Genesis.txt", "KJV/Exodus.txt", "KJV/Psalms.txt", "NEW/NGenesis.txt",
                             "NEW/NExodus.txt", "NEW/NPsalms.txt", "NEW/caption.txt"})
        fixture::writeFile(folder, nameOf(name), fixture::fileBytes(QDir(shipped).filePath(nameOf(name))));
}

compare::CompareWindow *openCompare(MainWindow &main)
{
    main.findChild<QAction *>(QStringLiteral("compareVersionsAction"))->trigger();
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        // A closed comparison window can still exist, so visibility is what tells an open one. The
        // cast below rests on the object name alone.
        if (widget->objectName() == QLatin1String("compareWindow") && widget->isVisible())
            return static_cast<compare::CompareWindow *>(widget);
    }
    return nullptr;
}

QTableView *tableOf(QWidget *window)
{
    return window->findChild<QTableView *>(QStringLiteral("compareTable"));
}

QString countLine(QWidget *window)
{
    return window->findChild<QLabel *>(QStringLiteral("compareCountLabel"))->text();
}

// Pixels of the marks' background in the table's picture.
int markedPixels(QTableView *table)
{
    // Grabbing the viewport paints it at once, so callers need not wait for a repaint. Only the
    // exact colour counts, so pixels blended at letter edges are left out; callers therefore test
    // for zero or more than zero, not for an exact number.
    const QImage image = table->viewport()->grab().toImage();
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y) == QColor(0xff, 0xe6, 0x8c) ? 1 : 0;
    return count;
}

} // namespace

// Qt Test runs the private slots as tests, and calls comparison_data first to get the rows that
// comparison is run with.
class TestCompare : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void comparison_data();
    void comparison();
    void versesPairByNumber();

    void genesisOneSideBySide();
    void followsTheMainWindow();
    void clickOnAVerseMovesTheMainWindow();
    void marksCanBeHidden();
    void printsAndExportsTwoColumns();
    void keepsItsPlace();
    void badInput();

private:
    // Shared by all tests and longer lived than their main windows. What it records stays from one
    // test to the next unless a test takes it out.
    FakeServices m_fakes;
};

// Each row holds two texts and the words expected to be marked in each, in the form marked()
// returns. An empty string means that nothing is marked on that side.
void TestCompare::comparison_data()
{
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    QTest::addColumn<QString>("leftMarks");
    QTest::addColumn<QString>("rightMarks");
    QTest::newRow("same") << "In the beginning God created" << "In the beginning God created" << "" << "";
    QTest::newRow("one word changed") << "God created the heaven and the earth." << "God created the heavens and the earth." << "heaven"
                                      << "heavens";
    // A word that only one side has is marked there, and the other side gets no mark.
    QTest::newRow("inserted") << "And God said" << "And then God said" << "" << "then";
    QTest::newRow("removed") << "saw the light, that it was good" << "saw the light it was good" << "that" << "";
    // Neighbouring changed words share one span that includes the space between them, so the
    // result has no bar. In the next row the comma ends the first span.
    QTest::newRow("run is one span") << "and he said unto them, Go" << "and he told them, Go" << "said unto" << "told";
    QTest::newRow("punctuation between keeps spans apart") << "light, darkness" << "lamp, night" << "light|darkness" << "lamp|night";
    QTest::newRow("punctuation only") << "Let there be light: and there was light." << "“Let there be light,” and there was light!"
                                      << "" << "";
    // The dash counts as a gap, so both sides hold the same three words.
    QTest::newRow("dash splits words") << "the burnt offering" << "the burnt-offering" << "" << "";
    QTest::newRow("case only") << "the LORD God" << "the Lord god" << "" << "";
    QTest::newRow("apostrophes alike") << "God’s Spirit" << "God's spirit" << "" << "";
    // Inside a word the apostrophe counts, so these two differ. At the edges of a text, as in the
    // next row, the same characters are quotation marks and are ignored.
    QTest::newRow("apostrophe is part of the word") << "Gods" << "God's" << "Gods" << "God's";
    QTest::newRow("quotes at the edges") << "‘Let it be’" << "'Let it be'" << "" << "";
    // One "the" finds its partner and the other is left over. The expected string does not tell
    // which of the two is marked.
    QTest::newRow("repeated word") << "the the cat" << "the cat" << "the" << "";
    // Only words in the same order on both sides can pair. Keeping "a b c" leaves two words marked
    // on each side, while keeping "d e" would leave three.
    QTest::newRow("moved words") << "a b c d e" << "d e a b c" << "d e" << "d e";
    QTest::newRow("left empty") << "" << "In the beginning" << "" << "In the beginning";
    QTest::newRow("both empty") << "" << "" << "" << "";
    QTest::newRow("no words at all") << "..." << "“”" << "" << "";
}

void TestCompare::comparison()
{
    QFETCH(QString, left);
    QFETCH(QString, right);
    QFETCH(QString, leftMarks);
    QFETCH(QString, rightMarks);
    const compare::WordDifference difference = compare::compareWords(left, right);
    // Spans are positions in the original string, punctuation included, so each side is cut with
    // its own text.
    QCOMPARE(marked(left, difference.left), leftMarks);
    QCOMPARE(marked(right, difference.right), rightMarks);
}

void TestCompare::versesPairByNumber()
{
    // The title line before the first heading must not become a verse, and the "1 next" of chapter
    // 2 must not mix with verse 1 of chapter 1.
    const QStringList left{QStringLiteral("The First Book"), QStringLiteral("Chapter 1"), QStringLiteral("1 one"),
                           QStringLiteral("2 two"), QStringLiteral("3 three"), QStringLiteral("Chapter 2"), QStringLiteral("1 next")};
    // Holds a number with a leading zero and two spaces, a line without a number, a repeated verse
    // number and a verse that the left side lacks.
    const QStringList right{QStringLiteral("Chapter 1"), QStringLiteral("01  one"), QStringLiteral("a note line"),
                            QStringLiteral("3 three"), QStringLiteral("3 three again"), QStringLiteral("4 four")};
    const QList<VersePair> rows = compare::pairVerses(compare::chapterVerses(left, 1), compare::chapterVerses(right, 1));
    QStringList shown;
    // A dash stands for a side without the verse, which keeps that apart from a verse with empty
    // text.
    for (const VersePair &row : rows)
        shown << QStringLiteral("%1:%2:%3").arg(row.number, row.inLeft ? row.left : QStringLiteral("-"),
                                                row.inRight ? row.right : QStringLiteral("-"));
    // "01" pairs with "1", and the note line neither makes a row nor joins verse 1. The second 3
    // finds the left 3 already used and gets a row of its own, placed before 4.
    QCOMPARE(shown, (QStringList{QStringLiteral("1:one:one"), QStringLiteral("2:two:-"), QStringLiteral("3:three:three"),
                                 QStringLiteral("3:-:three again"), QStringLiteral("4:-:four")}));
    QVERIFY(!rows[0].differs());
    QVERIFY(!rows[1].differs()); // only one side has it: nothing to mark
    QCOMPARE(compare::chapterVerses(left, 2).size(), 1);
    QVERIFY(compare::chapterVerses(left, 3).isEmpty());
    // Chapter 0 stays empty even though a line stands before the first heading.
    QVERIFY(compare::chapterVerses(left, 0).isEmpty());
}

void TestCompare::genesisOneSideBySide()
{
    QTemporaryDir data;
    copyShipped(data.path());
    MainWindow main(m_fakes.services(), data.path());
    main.show();
    compare::CompareWindow *window = openCompare(main);
    QVERIFY(window);
    QCOMPARE(window->windowTitle(), QStringLiteral("Genesis 1 \u2014 Compare Versions"));
    QTableView *table = tableOf(window);
    QAbstractItemModel *model = table->model();
    QCOMPARE(model->rowCount(), 31);
    QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("King James Version"));
    QCOMPARE(model->headerData(2, Qt::Horizontal).toString(), QStringLiteral("World English Bible"));
    const VersePair &first = window->rows().at(0);
    QCOMPARE(first.number, QStringLiteral("1"));
    // Split first, so that contains() looks for a whole span equal to "heaven" and not for a part
    // of a longer one. The check for "beginning" below searches the joined string, so it fails if
    // any span so much as contains the word.
    QVERIFY(marked(first.left, first.difference.left).split(u'|').contains(QStringLiteral("heaven")));
    QVERIFY(marked(first.right, first.difference.right).split(u'|').contains(QStringLiteral("heavens")));
    QVERIFY(!marked(first.left, first.difference.left).contains(QStringLiteral("beginning")));
    QCOMPARE(window->rows().at(30).number, QStringLiteral("31"));
    // The number of differing verses is left open; only the total of 31 is fixed.
    QVERIFY(countLine(window).contains(QStringLiteral(" of 31 verses differ")));
    // The cell in the number column speaks for the whole row, with both versions in one text. Row
    // 2 is verse 3, as rows count from 0.
    QCOMPARE(model->index(2, 0).data(Qt::AccessibleTextRole).toString(),
             QStringLiteral("verse 3, King James Version: And God said, Let there be light: and there was light., "
                            "World English Bible: God said, “Let there be light,” and there was light."));
    QVERIFY(table->rowHeight(0) > table->fontMetrics().height()); // verse 1 wraps
    QVERIFY(markedPixels(table) > 0);
    window->grab().save(QStringLiteral("/tmp/compare-genesis1.png"));

    // Keys: the arrows move through the verses, Escape closes.
    table->setCurrentIndex(model->index(0, 0));
    QTest::keyClick(table, Qt::Key_Down);
    QCOMPARE(table->currentIndex().row(), 1);
    QTest::keyClick(table, Qt::Key_PageDown);
    // How far a page reaches depends on the window's height, so the test asks only for more than
    // the single step to row 2 that an arrow key would make.
    QVERIFY(table->currentIndex().row() > 2);
    QTest::keyClick(table, Qt::Key_Escape);
    QVERIFY(!window->isVisible());
}

void TestCompare::followsTheMainWindow()
{
    QTemporaryDir data;
    copyShipped(data.path());
    MainWindow main(m_fakes.services(), data.path());
    WindowParts ui(&main);
    main.show();
    compare::CompareWindow *window = openCompare(main);
    QVERIFY(window);
    QAbstractItemModel *model = tableOf(window)->model();

    ui.reading->fullNavigation(QStringLiteral("Exodus"), QStringLiteral("1"));
    // Checked without waiting: the comparison must have followed by the time the navigation call
    // returns.
    QCOMPARE(window->windowTitle(), QStringLiteral("Exodus 1 \u2014 Compare Versions"));
    QCOMPARE(model->rowCount(), 22);
    QVERIFY(window->rows().at(0).left.startsWith(QStringLiteral("Now these are the names")));
    // The value is the chapter number here, so 2 opens Exodus 2 with its 25 verses.
    ui.scr->setValue(2);
    QCOMPARE(window->windowTitle(), QStringLiteral("Exodus 2 \u2014 Compare Versions"));
    QCOMPARE(model->rowCount(), 25);

    // The version switch takes the main window to chapter 1; the shown version's caption is bold.
    QVERIFY(!model->headerData(2, Qt::Horizontal, Qt::FontRole).value<QFont>().bold());
    ui.optn->click();
    QCOMPARE(window->windowTitle(), QStringLiteral("Exodus 1 \u2014 Compare Versions"));
    QCOMPARE(model->rowCount(), 22);
    QVERIFY(model->headerData(2, Qt::Horizontal, Qt::FontRole).value<QFont>().bold());

    // The reading colours and text size follow too.
    main.findChild<QAction *>(QStringLiteral("coloursNight"))->trigger();
    QCOMPARE(tableOf(window)->palette().color(QPalette::Base), text::readingColours(text::ColourScheme::Night).paper);
    // Measured after the colour change and before the text grows, so the comparison below sees the
    // effect of the size alone.
    const int rowHeight = tableOf(window)->rowHeight(0);
    main.findChild<QAction *>(QStringLiteral("largerText"))->trigger();
    main.findChild<QAction *>(QStringLiteral("largerText"))->trigger();
    QCOMPARE(tableOf(window)->font().pointSizeF(), ui.rtxt->font().pointSizeF());
    QVERIFY(tableOf(window)->rowHeight(0) > rowHeight);
    window->grab().save(QStringLiteral("/tmp/compare-night.png"));

    // A hidden window does not follow; opened again, it shows where the main window is.
    window->close();
    ui.reading->quickNavigation(QStringLiteral("Psalms"), QStringLiteral("119"));
    // Still the 22 rows of Exodus 1, although the main window has moved to a psalm of 176 verses.
    QCOMPARE(model->rowCount(), 22);
    // The closed window is shown again rather than replaced, so the model pointer taken above
    // stays valid and shows the new rows.
    QCOMPARE(openCompare(main), window);
    QCOMPARE(model->rowCount(), 176);
    // Rows out of sight get their heights while the window is idle, or when scrolled to.
    QTableView *table = tableOf(window);
    table->scrollToBottom();
    // QTableView makes sizeHintForRow protected while its base class has it public, hence the
    // cast. The call is virtual and still reaches the table's own version.
    QCOMPARE(table->rowHeight(175), static_cast<QAbstractItemView *>(table)->sizeHintForRow(175));
    // QTRY_COMPARE runs the event loop while it waits, which gives the window the idle time it
    // needs to size rows that were not scrolled to.
    QTRY_COMPARE(table->rowHeight(100), static_cast<QAbstractItemView *>(table)->sizeHintForRow(100));
    // Rules out a pass in which rows were merely left at the default height: either row 100
    // differs from the default or its neighbour has another height.
    QVERIFY(table->rowHeight(100) != table->verticalHeader()->defaultSectionSize() || table->rowHeight(99) != table->rowHeight(100));
}

void TestCompare::clickOnAVerseMovesTheMainWindow()
{
    QTemporaryDir data;
    copyShipped(data.path());
    MainWindow main(m_fakes.services(), data.path());
    WindowParts ui(&main);
    main.show();
    compare::CompareWindow *window = openCompare(main);
    QVERIFY(window);
    QTableView *table = tableOf(window);
    // Done before the spy is made, so the spy counts only the load that the click causes.
    ui.reading->fullNavigation(QStringLiteral("Exodus"), QStringLiteral("2"));
    // A click lands the main window on the verse; the comparison keeps its rows and place.
    QSignalSpy loads(ui.reading, &text::ReadingArea::chapterLoaded);
    const QRect cell = table->visualRect(table->model()->index(4, 1));
    // visualRect gives viewport coordinates, so the click must go to the viewport and not to the
    // table.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(loads.count(), 1);
    QCOMPARE(ui.lblbk->text(), QStringLiteral("Exodus"));
    QCOMPARE(ui.lblc->text(), QStringLiteral("2"));
    // Row 4 is verse 5, as rows count from 0.
    QCOMPARE(ui.reading->place().verse, 5);
    // Reading the same chapter again keeps the window's rows and its place.
    QCOMPARE(table->currentIndex().row(), 4);
}

void TestCompare::marksCanBeHidden()
{
    QTemporaryDir data;
    copyShipped(data.path());
    {
        // The block destroys the first main window before the second one starts, so the second can
        // know the choice only from what was kept.
        MainWindow main(m_fakes.services(), data.path());
        main.show();
        compare::CompareWindow *window = openCompare(main);
        QVERIFY(window);
        QTableView *table = tableOf(window);
        QVERIFY(markedPixels(table) > 0);
        auto *box = window->findChild<QCheckBox *>(QStringLiteral("compareMarksBox"));
        QVERIFY(box->isChecked());
        box->click();
        QCOMPARE(markedPixels(table), 0);
        window->grab().save(QStringLiteral("/tmp/compare-nomarks.png"));
        QVERIFY(countLine(window).contains(QStringLiteral(" of 31 verses differ"))); // the count stays
    }
    // The choice is kept for the next run.
    MainWindow again(m_fakes.services(), data.path());
    again.show();
    compare::CompareWindow *window = openCompare(again);
    QVERIFY(!window->findChild<QCheckBox *>(QStringLiteral("compareMarksBox"))->isChecked());
    QCOMPARE(markedPixels(tableOf(window)), 0);
}

void TestCompare::printsAndExportsTwoColumns()
{
    QTemporaryDir data;
    copyShipped(data.path());
    MainWindow main(m_fakes.services(), data.path());
    main.show();
    compare::CompareWindow *window = openCompare(main);
    QVERIFY(window);

    window->findChild<QAction *>(QStringLiteral("comparePrintAction"))->trigger();
    QCOMPARE(m_fakes.printer.printedDocuments.size(), 1);
    // Taken out of the fake so that no later test finds this document there.
    const QString printed = m_fakes.printer.printedDocuments.takeFirst();
    QVERIFY(printed.startsWith(QStringLiteral("Genesis 1")));
    QVERIFY(printed.contains(QStringLiteral("In the beginning God created the heaven and the earth.")));
    QVERIFY(printed.contains(QStringLiteral("In the beginning, God created the heavens and the earth.")));

    // Cancel writes nothing; a chosen name gets its PDF, as text a reader can copy.
    const QString pdf = QDir(data.path()).filePath(QStringLiteral("genesis"));
    QAction *exportPdf = window->findChild<QAction *>(QStringLiteral("compareExportPdfAction"));
    // No file name is queued at this point, which stands for the user cancelling the dialog.
    exportPdf->trigger();
    QVERIFY(!QFile::exists(pdf + QStringLiteral(".pdf")));
    // The queued name has no extension; the export must add ".pdf" itself.
    m_fakes.dialogs.saveNames.enqueue(pdf);
    exportPdf->trigger();
    QVERIFY(QFile::exists(pdf + QStringLiteral(".pdf")));
    QVERIFY(m_fakes.dialogs.messages.isEmpty());

    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    // Skipping leaves the function here. The checks above have run, but those below, including the
    // one for a folder that cannot be written, have not.
    if (pdftotext.isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed: the PDF cannot be read back");
    QProcess reader;
    // The -layout option keeps text that stands side by side on one output line, and the final
    // dash sends the output to stdout.
    reader.start(pdftotext, {QStringLiteral("-layout"), pdf + QStringLiteral(".pdf"), QStringLiteral("-")});
    QVERIFY(reader.waitForFinished(30000));
    const QStringList lines = QString::fromUtf8(reader.readAllStandardOutput()).split(u'\n');
    // Both texts must occur in the same line, which shows that the versions stand beside each
    // other and not one below the other.
    auto lineWith = [&lines](const QString &a, const QString &b) {
        return std::any_of(lines.cbegin(), lines.cend(), [&](const QString &line) { return line.contains(a) && line.contains(b); });
    };
    QVERIFY(lineWith(QStringLiteral("King James Version"), QStringLiteral("World English Bible")));
    QVERIFY(lineWith(QStringLiteral("In the beginning God"), QStringLiteral("In the beginning, God")));
    QVERIFY(lineWith(QStringLiteral("31"), QStringLiteral("And God saw every thing")));

    // A folder that cannot be written says so.
    m_fakes.dialogs.saveNames.enqueue(QDir(data.path()).filePath(QStringLiteral("no/such/folder/x.pdf")));
    exportPdf->trigger();
    QCOMPARE(m_fakes.dialogs.messages.size(), 1);
    // Taking the message out leaves the fake's list empty again, as the isEmpty check above
    // requires of it.
    QVERIFY(m_fakes.dialogs.messages.takeFirst().text.contains(QStringLiteral("could not be written")));
}

void TestCompare::keepsItsPlace()
{
    QTemporaryDir data;
    copyShipped(data.path());
    QRect place;
    {
        MainWindow main(m_fakes.services(), data.path());
        main.show();
        compare::CompareWindow *window = openCompare(main);
        window->resize(700, 450);
        window->move(60, 70);
        // Read back from the window rather than built from the numbers above, so the later
        // comparison uses the place it really had.
        place = QRect(window->pos(), window->size());
        main.findChild<QAction *>(QStringLiteral("xx"))->trigger(); // the program ends with the window open
        QVERIFY(!window->isVisible());
    }
    {
        MainWindow main(m_fakes.services(), data.path());
        main.show();
        compare::CompareWindow *window = openCompare(main);
        QCOMPARE(QRect(window->pos(), window->size()), place);
    }
    // A place off every screen or garbled is not taken.
    for (const char *kept : {"-90000,-90000,700,450", "a,b,c", "10,10,5,5"}) {
        // Written before the main window is built, so that the new window finds it. The first
        // value lies far off any screen, the second holds no numbers, and the third is a window of
        // only 5 by 5.
        platform::Preferences(data.path()).setValue(QStringLiteral("compare.window"), nameOf(kept));
        MainWindow main(m_fakes.services(), data.path());
        main.show();
        compare::CompareWindow *window = openCompare(main);
        // An overlap with the screen is enough. The stored string is passed as the message, so a
        // failure names the value that caused it.
        QVERIFY2(window->screen()->availableGeometry().intersects(window->frameGeometry()), kept);
        QVERIFY2(window->width() >= 200, kept);
    }
}

void TestCompare::badInput()
{
    QTemporaryDir data;
    fixture::makeDataFolder(data.path());
    // Genesis: the other version's file is missing. Exodus: the other version lacks chapter 2
    // and verse 3 of chapter 1. Leviticus: Windows-1252 bytes. Numbers: a 2 MB verse line.
    QFile::remove(QDir(data.path()).filePath(QStringLiteral("NEW/NGenesis.txt")));
    fixture::writeFile(data.path(), QStringLiteral("NEW/NExodus.txt"), "Chapter 1\r\n1 Exodus 1:1\r\n2 Exodus 1:2\r\n");
    fixture::writeFile(data.path(), QStringLiteral("KJV/Leviticus.txt"), "Chapter 1\r\n1 God\x92s word\r\n");
    fixture::writeFile(data.path(), QStringLiteral("NEW/NLeviticus.txt"), "Chapter 1\r\n1 God's word\r\n");
    QByteArray huge = "Chapter 1\r\n1 ";
    // A word takes at most 8 bytes with its space, so the line holds about 250,000 words or more.
    // They repeat after 1000, so most have many possible partners.
    for (int i = 0; huge.size() < 2'000'000; ++i)
        huge += "word" + QByteArray::number(i % 1000) + ' ';
    fixture::writeFile(data.path(), QStringLiteral("KJV/Numbers.txt"), huge + "\r\n2 Numbers 1:2\r\n");

    // Held by pointer so that the test can end the program itself at a chosen point.
    auto main = std::make_unique<MainWindow>(m_fakes.services(), data.path());
    WindowParts ui(main.get());
    main->show();
    compare::CompareWindow *window = openCompare(*main);
    QVERIFY(window);
    // The missing file does not empty the table: the rows come from the left version alone, and
    // the count line names the book that could not be read.
    QCOMPARE(window->rows().size(), 3);
    QVERIFY(window->rows().at(0).inLeft && !window->rows().at(0).inRight);
    QVERIFY2(countLine(window).contains(QStringLiteral("The Revised Standard Version has no readable book file for Genesis")),
             qPrintable(countLine(window)));
    QCOMPARE(tableOf(window)->model()->index(0, 2).data(Qt::ToolTipRole).toString(),
             QStringLiteral("The Revised Standard Version has no verse 1 in this chapter."));

    ui.reading->quickNavigation(QStringLiteral("Exodus"), QStringLiteral("1"));
    QCOMPARE(window->rows().size(), 3);
    // The right file stops at verse 2, so row 2, which is verse 3, has only a left side.
    QVERIFY(!window->rows().at(2).inRight);
    QCOMPARE(window->rows().at(1).left, QStringLiteral("Exodus 1:2"));
    QVERIFY(countLine(window).contains(QStringLiteral("1 verse is in one version only")));
    ui.reading->quickNavigation(QStringLiteral("Exodus"), QStringLiteral("2"));
    QVERIFY(countLine(window).contains(QStringLiteral("The Revised Standard Version has no chapter 2 of Exodus.")));

    ui.reading->quickNavigation(QStringLiteral("Leviticus"), QStringLiteral("1"));
    // Byte 0x92 is the right single quotation mark in Windows-1252, U+2019. The other file has a
    // plain apostrophe, and the two must count as alike.
    QCOMPARE(window->rows().at(0).left, QStringLiteral("God\u2019s word"));
    QVERIFY(!window->rows().at(0).differs());

    ui.reading->quickNavigation(QStringLiteral("Numbers"), QStringLiteral("1"));
    // The left file has two verses, so the third row comes from the other version.
    QCOMPARE(window->rows().size(), 3);
    // The verse after the huge line must still be read as a verse of its own.
    QCOMPARE(window->rows().at(1).left, QStringLiteral("Numbers 1:2"));
    QVERIFY(window->rows().at(0).differs());
    QVERIFY(tableOf(window)->model()->index(0, 1).data(Qt::ToolTipRole).toString().contains(QStringLiteral("the first 10000 are shown")));
    window->grab().save(QStringLiteral("/tmp/compare-long.png"));

    for (int i = 0; i < 100; ++i) {
        window->close();
        // Opening must give back the same window each time and not pile up new ones.
        QCOMPARE(openCompare(*main), window);
    }
    QCOMPARE(window->rows().size(), 3);
    // Destroys the main window while the comparison is visible, which must not crash. The pointers
    // in ui are dead from here on.
    main.reset(); // the program ends with the window open
}

// QTEST_MAIN supplies the QApplication that the widgets need. The include below it is required
// because a class with Q_OBJECT is defined in this .cpp file.
QTEST_MAIN(TestCompare)
#include "tst_compare.moc"
