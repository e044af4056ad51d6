/*
 * Drives the Paint window as a user would, with clicks, strokes and text in named controls, and
 * checks the canvas pixels, the dialogs raised and the files left on disk. Most tests build a
 * PaintRig, which fills a temporary data folder and puts a PaintWindow with fake services over it;
 * they call open(), then stroke or click, then read the canvas, the recorded dialogs and the list
 * of saved pictures. Answers to dialogs are queued in the fakes before the click that raises the
 * dialog. The last test goes through MainWindow instead, so that the viewer and Paint work on one
 * catalogue.
 */
#include "fakeservices.h"
#include "fixture.h"
#include "paintfixtures.h"
#include "paint/canvas.h"
#include "paint/paintcanvas.h"
#include "paint/paintwidgets.h"
#include "paint/paintwindow.h"
#include "paint/palette.h"
#include "paint/pen.h"
#include "paint/picturename.h"
#include "paint/savepicture.h"
#include "pictures/catalogue.h"
#include "pictures/picturebox.h"
#include "platform/textfile.h"
#include "shell/mainwindow.h"
#include "windowparts.h"

#include <QDir>
#include <QFile>
#include <QApplication>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <memory>
#include <QTemporaryDir>
#include <QTest>

using namespace paint;
using namespace paintfixtures;

namespace {


} // namespace

// A data folder with the shipped Paint files, a catalogue and one picture, and the Paint
// window over it, handed the picture as the viewer hands it, with the pictures it saves recorded.
struct PaintRig
{
    // Members are destroyed in reverse order, so the window goes first, while the folder, the
    // fakes and the list its signal writes to still exist. Keep the window last.
    QTemporaryDir dir;
    FakeServices fakes;
    // The file stays empty until open() fills it in. The two equal texts let savePictureFlows
    // change or blank the reference alone and still see the other one used.
    pictures::PictureSelection selection{{}, "Flood", "Genesis 7: 17", "Genesis 7: 17", "Sunday school class"};
    QList<pictures::PictureSelection> saved;
    std::unique_ptr<PaintWindow> window;

    // The folder is filled before the window is made, so whatever the window reads while it is
    // built is already there.
    PaintRig()
    {
        const QDir shipped(fixture::shippedDataFolder());
        // These are copies, so a test may overwrite colors.dat or delete newpic.jpg without
        // touching the shipped files.
        for (const char *name : {"colors.dat", "newpic.jpg", "bbl1.ico", "bbl2.ico", "bbl3.ico", "bbl4.ico", "bbl5.ico"})
            fixture::writeFile(dir.path(), name, fixture::fileBytes(shipped.filePath(name)));
        fixture::writeFile(dir.path(), "pics2.dat", catalogue);
        QDir(dir.path()).mkdir("pics");
        // Plain white comes through JPEG coding unchanged, which lets tests compare unpainted
        // pixels with exactly 0xFFFFFF.
        QImage flood(40, 30, QImage::Format_RGB32);
        flood.fill(Qt::white);
        flood.save(picture("Flood.jpg"), "JPG");
        text::FeatureContext context{nullptr, dir.path(), fakes.services(), {}};
        window = std::make_unique<PaintWindow>(context);
        // The lambda holds this, so a rig has to stay where it was built for as long as its window
        // lives.
        QObject::connect(window.get(), &PaintWindow::pictureSaved, [this](const pictures::PictureSelection &s) { saved.append(s); });
    }

    // Tests compare the whole catalogue file with this text plus whatever the save should have
    // appended, so a stray byte shows up as well.
    static inline const QByteArray catalogue = "\"Flood\",\"Genesis 7: 17\",\"Sunday school class\"\r\n";

    QString picture(const QString &name) const { return dir.path() + "/pics/" + name; }
    QString data(const QString &name) const { return dir.path() + "/" + name; }
    // Looks through the whole tree of child objects by object name and type. A wrong name or type
    // ends the test program instead of giving null, which is why callers use the result without a
    // check.
    template <typename T>
    T *find(const QString &name) const
    {
        T *found = window->findChild<T *>(name);
        if (!found)
            qFatal("no control %s", qPrintable(name));
        return found;
    }
    PaintCanvas *canvas() const { return find<PaintCanvas>("picbox"); }
    void click(const QString &name) const { QTest::mouseClick(find<QWidget>(name), Qt::LeftButton); }
    // Sends only the press half of a click, which is enough for the palette boxes: the right
    // button stores the current colour in a box and the left one picks it.
    void press(const QString &name, Qt::MouseButton button) const { QTest::mousePress(find<QWidget>(name), button); }
    // Only the file changes here. The title stays "Flood" whichever picture is opened, so a save
    // after open("Photo.jpg") would still carry the Flood title.
    void open(const QString &name = "Flood.jpg")
    {
        selection.file = picture(name);
        window->loadpic(selection);
    }
    // Reads the canvas's own image, not the screen, in image pixels. Black comes back as 0 and
    // white as 0xFFFFFF.
    qint64 at(int x, int y) const { return colourNumber(QColor(canvas()->canvas().image().pixel(x, y))); }
    // The list must hold at least one point. With one point there are no moves and the press alone
    // sets a single dot.
    void stroke(const QList<QPoint> &points) const
    {
        PaintCanvas *target = canvas();
        QTest::mousePress(target, Qt::LeftButton, {}, points.first());
        for (const QPoint &p : points.mid(1)) {
            // The event is built by hand to state that the left button is held during the move; a
            // move without a held button paints nothing, as strokesAreTrailsOfDots checks.
            QMouseEvent move(QEvent::MouseMove, p, target->mapToGlobal(p), Qt::NoButton, Qt::LeftButton, {});
            QApplication::sendEvent(target, &move);
        }
        QTest::mouseRelease(target, Qt::LeftButton, {}, points.last());
    }
};

// Qt Test runs the private slots in the order they are declared. A slot whose name ends in _data
// is not a test but fills the table for the test with the rest of its name, so the two names must
// change together.
class TestPaintPanel : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void windowOpensPicture();
    void largePictureOpensScaled();
    void strokesAreTrailsOfDots();
    void brushesAndSnapshots();
    void zoomThroughTheWindow();
    void zoomInAndOutLeavesNoStripes();
    void paletteColours();
    void savePalletteThroughTheWindow();
    void savePictureFlows_data();
    void savePictureFlows();
    void savePictureRefusals_data();
    void savePictureRefusals();
    void savePictureIntoReadOnlyFolder();
    void paintFromTheViewerAndSave();
};

void TestPaintPanel::windowOpensPicture()
{
    PaintRig rig;
    QCOMPARE(rig.window->objectName(), QString("Form4"));
    QCOMPARE(rig.window->windowTitle(), QString("paint"));
    QVERIFY(rig.window->isWindow() && !rig.window->parentWidget());
    rig.open();
    QVERIFY(rig.window->isVisible());
    const PaintCanvas *canvas = rig.canvas();
    QCOMPARE(canvas->size(), QSize(40, 30));
    // Twips are 15 to the pixel here: 40 pixels are 600.
    QCOMPARE(canvas->canvas().widthTwips(), 600);
    // A picture smaller than the 561 x 561 area is centred in it: 521 / 2 = 260 across and 531 / 2
    // = 265 down, in whole pixels.
    QCOMPARE(canvas->pos(), QPoint((561 - 40) / 2, (561 - 30) / 2));
    QCOMPARE(rig.find<PictureControl>("IMGSPB(0)")->picture().size(), QSize(40, 30));
    // The current colour is palette box 0 of the shipped palette: black on white.
    rig.stroke({QPoint(20, 15)});
    // The brush starts at width 15, so the dot reaches about 7 pixels from (20, 15). The point (2,
    // 2) is 18 columns and 13 rows away and has to stay white.
    QCOMPARE(rig.at(20, 15), qint64(0));
    QCOMPARE(rig.at(2, 2), qint64(0xFFFFFF));

    // A picture that cannot be loaded leaves nothing to paint or save.
    fixture::writeFile(rig.dir.path(), "pics/Broken.jpg", "\xff\xd8\xff not a jpeg");
    // The file begins with a JPEG signature and then holds plain text, so it looks like a picture
    // until it is decoded. The picture opened before must not remain on the canvas.
    rig.open("Broken.jpg");
    QVERIFY(rig.canvas()->canvas().isEmpty());
    // A bitmap header claiming 20000 x 20000 with no pixels after it: nothing, quickly.
    QByteArray huge("BM");
    // Appends a number low byte first, the order BMP headers use.
    auto le32 = [&huge](quint32 v) { for (int i = 0; i < 4; ++i) huge.append(char((v >> (8 * i)) & 0xFF)); };
    // File size, reserved, offset of the pixels, size of the second header, width and height. At
    // 24 bits a pixel the claimed picture would need 1.2 GB, while 12 bytes follow.
    le32(54 + 12); le32(0); le32(54); le32(40); le32(20000); le32(20000);
    // One plane and 24 bits per pixel. The length is given because the literal contains zero bytes
    // and would otherwise end at the first one.
    huge.append("\x01\x00\x18\x00", 4);
    le32(0); le32(0); le32(0); le32(0); le32(0); le32(0);
    huge.append(12, '\0');
    fixture::writeFile(rig.dir.path(), "pics/Huge.jpg", huge);
    rig.open("Huge.jpg");
    QVERIFY(rig.canvas()->canvas().isEmpty());
    // Saving an empty canvas gives one message and stops before any name is asked for.
    rig.click("Command2");
    QCOMPARE(rig.fakes.dialogs.messages.size(), 1);
    QCOMPARE(rig.fakes.dialogs.prompts.size(), 0);
}

void TestPaintPanel::largePictureOpensScaled()
{
    // A 6 Mpx picture in PNG under a .jpg name opens by its content, scaled to 4 Mpx at most.
    PaintRig rig;
    QImage photo(3000, 2000, QImage::Format_RGB32);
    photo.fill(Qt::darkGreen);
    QVERIFY(photo.save(rig.picture("Photo.jpg"), "PNG"));
    rig.open("Photo.jpg");
    const QSize size = rig.canvas()->size();
    QVERIFY(qint64(size.width()) * size.height() <= Canvas::maxPixels);
    // At 3 : 2, four million pixels are about 2449 x 1633. The lower bound on the width catches a
    // picture shrunk more than it had to be, and 2 x 2449 = 4898 against 3 x 1633 = 4899 shows why
    // a few units of rounding are allowed.
    QVERIFY(size.width() > 2400 && std::abs(size.width() * 2 - size.height() * 3) < 6);
    // PNG loses nothing and scaling one flat colour leaves it as it is, so the comparison can be
    // exact.
    QCOMPARE(QColor(rig.canvas()->canvas().image().pixel(100, 100)), QColor(Qt::darkGreen));
    QVERIFY(!rig.canvas()->canvas().zoom(true)); // past 4 Mpx: nothing
}

void TestPaintPanel::strokesAreTrailsOfDots()
{
    PaintRig rig;
    QImage wide(200, 40, QImage::Format_RGB32);
    wide.fill(Qt::white);
    QVERIFY(wide.save(rig.picture("Wide.jpg"), "JPG"));
    rig.open("Wide.jpg");
    rig.click("picpbs(0)"); // width 5
    // The dots are 30 pixels apart and 5 wide, so column 25 lies 15 pixels from the nearest two
    // centres. The slow stroke has a point at each column from 10 to 70, and its row is 20 below,
    // so the strokes cannot touch.
    QList<QPoint> quick{{10, 10}, {40, 10}, {70, 10}};
    QList<QPoint> slow;
    for (int x = 10; x <= 70; ++x)
        slow.append({x, 30});
    rig.stroke(quick);
    rig.stroke(slow);
    QCOMPARE(rig.at(40, 10), qint64(0));
    QCOMPARE(rig.at(25, 10), qint64(0xFFFFFF)); // gap between the dots
    for (int x = 10; x <= 70; ++x)
        QCOMPARE(rig.at(x, 30), qint64(0));
    // A move with no button held paints nothing.
    QMouseEvent hover(QEvent::MouseMove, QPointF(150, 20), QPointF(150, 20), Qt::NoButton, Qt::NoButton, {});
    QApplication::sendEvent(rig.canvas(), &hover);
    QCOMPARE(rig.at(150, 20), qint64(0xFFFFFF));
    // A drawing mode that is not a number keeps the mode in force.
    rig.find<QLineEdit>("mde(3)")->setText("bad");
    // The hover above left this spot white, so black here can come only from this stroke.
    rig.stroke({QPoint(150, 20)});
    QCOMPARE(rig.at(150, 20), qint64(0));
}

void TestPaintPanel::brushesAndSnapshots()
{
    PaintRig rig;
    rig.open();
    auto *width = rig.find<QLineEdit>("mde(0)");
    // Width 15 goes with the bordered brush picpbs(2). A click on another brush has to move the
    // border and the width together.
    QCOMPARE(width->text(), QString("15"));
    QVERIFY(rig.find<PictureControl>("picpbs(2)")->hasBorder());
    rig.click("picpbs(4)");
    QCOMPARE(width->text(), QString("25"));
    QVERIFY(rig.find<PictureControl>("picpbs(4)")->hasBorder());
    QVERIFY(!rig.find<PictureControl>("picpbs(2)")->hasBorder());
    // picpbs(5) shows the picture of the brush in use, so it follows the click on picpbs(4).
    QCOMPARE(rig.find<PictureControl>("picpbs(5)")->picture(), rig.find<PictureControl>("picpbs(4)")->picture());
    QVERIFY(!rig.canvas()->canvas().slot(4).isNull());
    // Nothing is painted between the two clicks, so both snapshots look alike. Only the id can
    // show that the older one moved from slot 4 to slot 3 when the newer one came in.
    const quint64 first = rig.canvas()->canvas().slot(4).id;
    rig.click("picpbs(4)"); // the same brush again: a second snapshot
    QCOMPARE(rig.canvas()->canvas().slot(3).id, first);
    rig.click("picpbs(5)"); // the brush in use: a snapshot, no border, width kept
    QCOMPARE(width->text(), QString("25"));
    for (int i = 0; i < 5; ++i)
        QVERIFY(!rig.find<PictureControl>(QString("picpbs(%1)").arg(i))->hasBorder());

    rig.stroke({QPoint(20, 15)});
    QCOMPARE(rig.at(20, 15), qint64(0));
    rig.click("IMGSPB(4)"); // back to before the dot
    QCOMPARE(rig.at(20, 15), qint64(0xFFFFFF));
    // Once a snapshot is restored, the canvas's background is that very snapshot, and the next
    // brush click has nothing new to keep. The repeated click on picpbs(4) above differs: there an
    // equal picture is pushed again.
    const quint64 restored = rig.canvas()->canvas().slot(4).id;
    rig.click("picpbs(1)"); // the background is slot 4's picture: nothing pushed
    QCOMPARE(rig.canvas()->canvas().slot(4).id, restored);

    rig.stroke({QPoint(20, 15)});
    rig.click("Command5"); // New: white, same size
    QCOMPARE(rig.canvas()->size(), QSize(40, 30));
    QCOMPARE(rig.at(20, 15), qint64(0xFFFFFF));
    // The blank picture is read at the click and not held from the earlier one: with the file
    // gone, the second click must leave the dot in place instead of clearing the canvas.
    QFile::remove(rig.data("newpic.jpg"));
    rig.stroke({QPoint(20, 15)});
    rig.click("Command5"); // no blank picture: as it was
    QCOMPARE(rig.at(20, 15), qint64(0));
}

void TestPaintPanel::zoomThroughTheWindow()
{
    PaintRig rig;
    rig.open();
    auto *zoomIn = rig.find<QPushButton>("cmdm(0)");
    auto *zoomOut = rig.find<QPushButton>("cmdm(1)");
    auto *level = rig.find<QLineEdit>("txt5");
    // A newly opened window has both buttons enabled at level 0. Level 0 reached again from level
    // 2 has zoom-out disabled, as checked further down.
    QVERIFY(zoomIn->isEnabled() && zoomOut->isEnabled()); // as designed
    // click() does nothing on a disabled button, so these steps respect the enabled state as a
    // user's clicks would. This one halves the canvas to 20 x 15.
    zoomOut->click();
    QCOMPARE(level->text(), QString("-1"));
    QVERIFY(zoomIn->isEnabled() && zoomOut->isEnabled()); // levels past 0..2 leave them
    zoomOut->click(); // 10 x 7 px would be below 8 px: nothing
    QCOMPARE(level->text(), QString("-1"));
    zoomIn->click();
    QCOMPARE(level->text(), QString("0"));
    QCOMPARE(rig.canvas()->size(), QSize(40, 30));
    zoomIn->click();
    zoomIn->click();
    QCOMPARE(level->text(), QString("2"));
    // Two doublings from level 0: 40 x 4 = 160 and 30 x 4 = 120.
    QCOMPARE(rig.canvas()->size(), QSize(160, 120));
    QVERIFY(!zoomIn->isEnabled() && zoomOut->isEnabled());
    zoomOut->click();
    zoomOut->click();
    QCOMPARE(level->text(), QString("0"));
    QVERIFY(zoomIn->isEnabled() && !zoomOut->isEnabled());
    QCOMPARE(rig.canvas()->size(), QSize(40, 30));
    QCOMPARE(rig.canvas()->pos(), QPoint((561 - 40) / 2, (561 - 30) / 2));
    // Scrolling: the right arrow only moves a canvas that reaches past the frame.
    const QPoint place = rig.canvas()->pos();
    rig.click("imgs(2)");
    QCOMPARE(rig.canvas()->pos(), place);
}

// Zoomed in and out again, the picture falls a little short of the canvas's right and bottom
// edges: those bands are white on screen and in the saved picture, not parts of the zoomed one.
void TestPaintPanel::zoomInAndOutLeavesNoStripes()
{
    PaintRig rig;
    // Replaces the rig's white picture. Written as BMP under the .jpg name, the black stays exact,
    // so a lighter pixel can only come from the zooming.
    QVERIFY(filled(432, 500, Qt::black).save(rig.picture("Flood.jpg"), "BMP"));
    rig.open();
    rig.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(rig.window.get()));
    // In and then out: 432 x 500 grows to 864 x 1000 and comes back to the same size, though the
    // picture inside falls short of it.
    rig.click("cmdm(0)");
    rig.click("cmdm(1)");
    QCOMPARE(rig.canvas()->size(), QSize(432, 500));
    QCoreApplication::processEvents();
    // The screen and the saved file are both checked, since a band could be white in one and not
    // in the other.
    const QImage shown = rig.canvas()->grab().toImage();
    // Set PAINT_GRAB to a file name to keep a picture of the window for looking at; the test's
    // result does not depend on it.
    if (qEnvironmentVariableIsSet("PAINT_GRAB"))
        rig.window->grab().save(qEnvironmentVariable("PAINT_GRAB"));
    rig.fakes.dialogs.inputs.enqueue("Zoomed");
    rig.click("Command2");
    const QImage saved(rig.picture("Zoomed.jpg"));
    QCOMPARE(saved.size(), QSize(432, 500));
    // 6480 / 15.08 = 430 columns and 7500 / 15.08 = 497 rows of the zoomed picture, whose own
    // white bands (859 of 864 columns, 995 of 1000 rows) shrink with it.
    for (const QImage &image : {shown, saved}) {
        // The black ends at about 859 x 430 / 864 = 427 columns and 995 x 497 / 1000 = 494 rows,
        // so column 425 and row 492 are still inside it.
        QCOMPARE(numberAt(image, 425, 250), qint64(0));
        QCOMPARE(numberAt(image, 200, 492), qint64(0));
        for (const QPoint &p : {QPoint(430, 0), QPoint(431, 250), QPoint(431, 499), QPoint(0, 497), QPoint(200, 499)})
            QCOMPARE(numberAt(image, p.x(), p.y()), qint64(0xFFFFFF));
    }
}

void TestPaintPanel::paletteColours()
{
    PaintRig rig;
    rig.open();
    auto *text3 = rig.find<QLineEdit>("Text3");
    auto bars = std::array{rig.find<QScrollBar>("scr1(0)"), rig.find<QScrollBar>("scr1(1)"), rig.find<QScrollBar>("scr1(2)")};
    auto *clr2 = rig.find<QWidget>("clr2");
    rig.click("Command4");
    QVERIFY(rig.find<QWidget>("Frame3")->isVisible());
    bars[0]->setValue(25);
    QCOMPARE(text3->text(), QString("25"));
    // The pen number and the colour shown are two different values: number 25 goes with a swatch
    // of red 6 and full green and blue.
    QCOMPARE(clr2->palette().color(QPalette::Window), QColor(6, 255, 255));
    rig.stroke({QPoint(20, 15)}); // pen 25 on white leaves NOT 25
    // 25 is 0x19, so white without those bits is 0xFFFFE6, or 16777190.
    QCOMPARE(rig.at(20, 15), qint64(0xFFFFFF & ~25));

    // Store the mixed colour in box 5 with the right button, then pick it: the colour stays.
    rig.press("clrboxs(5)", Qt::RightButton);
    // A box keeps the pen number in its label and the colour shown in its circle. Picking the box
    // has to bring both back, which is why both are checked after each step.
    QCOMPARE(rig.find<QLabel>("clrboxs(5)")->text(), QString("25"));
    QCOMPARE(rig.find<ColourCircle>("clrbox(5)")->colour(), QColor(6, 255, 255));
    rig.press("clrboxs(5)", Qt::LeftButton);
    QCOMPARE(text3->text(), QString("25"));
    QCOMPARE(clr2->palette().color(QPalette::Window), QColor(6, 255, 255));
    rig.click("Clear");
    QVERIFY(!rig.find<QWidget>("Frame3")->isVisible());

    // A box with a design caption paints with colour 0: nothing changes.
    rig.find<QLabel>("clrboxs(7)")->setText("X");
    // "X" is no number, so the pen becomes 0. On white that leaves NOT 0, which is white again.
    rig.press("clrboxs(7)", Qt::LeftButton);
    rig.stroke({QPoint(5, 5)});
    QCOMPARE(rig.at(5, 5), qint64(0xFFFFFF));
}

void TestPaintPanel::savePalletteThroughTheWindow()
{
    PaintRig rig;
    rig.open();
    rig.press("clrboxs(23)", Qt::RightButton); // box 0's black stored in box 23
    rig.click("Command3");
    QVERIFY(rig.fakes.dialogs.messages.isEmpty());
    // loadPalette writes into a palette that already exists, so the designed one is the starting
    // point.
    Palette saved = designedPalette();
    loadPalette(rig.data("colors.dat"), saved);
    QCOMPARE(saved[23].display, qint64(0));
    // 16777215 is 0xFFFFFF, the pen number whose inverse on white is black. That is why the box
    // displays 0 while its caption holds the largest number.
    QCOMPARE(saved[23].caption, QString("16777215"));
    QCOMPARE(fixture::fileBytes(rig.data("colors.dat")).count("\r\n"), 24);

    const QByteArray before = fixture::fileBytes(rig.data("colors.dat"));
    // Declared after the rig, so it is destroyed before the rig's temporary folder is removed.
    // Where permissions do not bind the user, as for an administrator, the failure cannot be
    // provoked and the test is skipped.
    fixture::ReadOnlyFolder readOnly(rig.dir.path());
    if (readOnly.writable())
        QSKIP("cannot make a folder read-only here");
    // Changes a second box, so the failed save has something new to write and equal bytes mean
    // that the file was left alone.
    rig.press("clrboxs(22)", Qt::RightButton);
    rig.click("Command3");
    QCOMPARE(rig.fakes.dialogs.messages.size(), 1);
    QCOMPARE(fixture::fileBytes(rig.data("colors.dat")), before);
}

void TestPaintPanel::savePictureFlows_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("replace");        // the answer to "File Found"
    QTest::addColumn<QString>("reference");   // of the thumbnail clicked last
    QTest::addColumn<bool>("asked");
    QTest::addColumn<QString>("file");        // the picture file written, empty for none
    QTest::addColumn<QByteArray>("appended"); // to the catalogue
    QTest::addColumn<QString>("name");        // the saved picture's name, handed back
    // Blanks around the typed name are dropped before it becomes a file name and a record.
    QTest::newRow("new name") << "  Ark  " << false << "Genesis 6: 14" << false << "Ark.jpg"
                              << QByteArray("\"Ark\",\"Genesis 6: 14\",\"Sunday school class\"\r\n") << "Ark";
    QTest::newRow("no thumbnail: the viewer's caption")
        << "Ark" << false << "" << false << "Ark.jpg" << QByteArray("\"Ark\",\"Genesis 7: 17\",\"Sunday school class\"\r\n") << "Ark";
    // Replacing a picture appends nothing, because the catalogue already has its record.
    QTest::newRow("existing, Yes") << "Flood" << true << "Genesis 6: 14" << true << "Flood.jpg" << QByteArray() << "Flood";
    QTest::newRow("existing, No") << "Flood" << false << "Genesis 6: 14" << true << "" << QByteArray() << "";
    // The name matches Flood.jpg in all but case. The file keeps its spelling on disk, while the
    // name handed back is the one typed.
    QTest::newRow("case only, Yes") << "FLOOD" << true << "Genesis 6: 14" << true << "Flood.jpg" << QByteArray() << "FLOOD";
    // Each double quote becomes two single quotes and the slash becomes one, so the end of "ark"/
    // turns into three in a row.
    QTest::newRow("quotes and slashes") << "the \"ark\"/boat" << false << "Genesis 6: 14" << false << "the ''ark'''boat.jpg"
                                        << QByteArray("\"the ''ark'''boat\",\"Genesis 6: 14\",\"Sunday school class\"\r\n")
                                        << "the ''ark'''boat";
}

void TestPaintPanel::savePictureFlows()
{
    QFETCH(QString, answer);
    QFETCH(bool, replace);
    QFETCH(QString, reference);
    QFETCH(QString, file);
    QFETCH(QByteArray, appended);
    QFETCH(QString, name);
    PaintRig rig;
    // Set before open(), which hands the selection to the window.
    rig.selection.reference = reference;
    rig.open();
    rig.stroke({QPoint(20, 15)});
    const QByteArray oldFlood = fixture::fileBytes(rig.picture("Flood.jpg"));
    rig.fakes.dialogs.inputs.enqueue(answer);
    // Queued in all rows, including those where no question comes up; there it just stays in the
    // queue.
    rig.fakes.dialogs.answers.enqueue(replace);
    rig.click("Command2");

    QCOMPARE(rig.fakes.dialogs.prompts, QStringList{"Save Picture as"});
    QCOMPARE(rig.fakes.dialogs.proposals, QStringList{"Flood"}); // the title of the picture painted over
    // QTEST compares with the "asked" column itself, so that column is not fetched above.
    QTEST(!rig.fakes.dialogs.messages.isEmpty(), "asked");
    if (!rig.fakes.dialogs.messages.isEmpty()) {
        QCOMPARE(rig.fakes.dialogs.messages.first().title, QString("File Found"));
        QVERIFY(rig.fakes.dialogs.messages.first().text.startsWith("Picture: " + answer.trimmed() + " already exists."));
        QCOMPARE(rig.fakes.dialogs.messages.size(), 1);
    }
    QCOMPARE(fixture::fileBytes(rig.data("pics2.dat")), PaintRig::catalogue + appended);
    // Counts the files to catch leftovers too: one when nothing new was written or Flood.jpg was
    // replaced, two when a new picture joined it.
    QCOMPARE(QDir(rig.dir.path() + "/pics").entryList(QDir::Files).size(), file.isEmpty() || file == "Flood.jpg" ? 1 : 2);
    if (file.isEmpty()) {
        QCOMPARE(fixture::fileBytes(rig.picture("Flood.jpg")), oldFlood);
        QVERIFY(rig.saved.isEmpty());
        return;
    }
    QImageReader reader(rig.picture(file));
    // The file holds BMP data despite its .jpg name. BMP loses nothing, so the painted dot can be
    // compared exactly.
    QCOMPARE(reader.format(), QByteArray("bmp"));
    const QImage saved = reader.read();
    QCOMPARE(saved.size(), QSize(40, 30));
    QCOMPARE(colourNumber(QColor(saved.pixel(20, 15))), qint64(0)); // the painting is in it
    QCOMPARE(rig.saved.size(), 1);
    QCOMPARE(rig.saved.first().file, rig.picture(file));
    QCOMPARE(rig.saved.first().title, name);
    QCOMPARE(rig.saved.first().author, QString("Sunday school class"));
    // Saving again proposes the name just saved.
    rig.click("Command2");
    QCOMPARE(rig.fakes.dialogs.proposals.last(), name);
}

void TestPaintPanel::savePictureRefusals_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("messages");
    // An empty answer is what cancelling gives, and blanks are treated the same way: no message.
    // The other two rows are answers the user has to be told about. None of the four saves
    // anything.
    QTest::newRow("cancel") << "" << 0;
    QTest::newRow("blanks") << "   " << 0;
    QTest::newRow("dots") << ".." << 1;
    QTest::newRow("control character") << "a\tb" << 1;
}

void TestPaintPanel::savePictureRefusals()
{
    QFETCH(QString, answer);
    PaintRig rig;
    rig.open();
    rig.fakes.dialogs.inputs.enqueue(answer);
    rig.click("Command2");
    QTEST(int(rig.fakes.dialogs.messages.size()), "messages");
    QCOMPARE(fixture::fileBytes(rig.data("pics2.dat")), PaintRig::catalogue);
    QCOMPARE(QDir(rig.dir.path() + "/pics").entryList(QDir::Files), QStringList{"Flood.jpg"});
    // Looks one level above pics, where a picture saved under a name made of dots could have
    // landed. Only the blank picture belongs there.
    QCOMPARE(QDir(rig.dir.path()).entryList({"*.jpg", "*.JPG"}, QDir::Files), QStringList{"newpic.jpg"});
    QVERIFY(rig.saved.isEmpty());
}

void TestPaintPanel::savePictureIntoReadOnlyFolder()
{
    PaintRig rig;
    rig.open();
    rig.stroke({QPoint(20, 15)});
    const QByteArray oldFlood = fixture::fileBytes(rig.picture("Flood.jpg"));
    fixture::ReadOnlyFolder readOnly(rig.dir.path() + "/pics");
    if (readOnly.writable())
        QSKIP("cannot make a folder read-only here");
    // Two saves in a row: "Dove" would be a new file, while "Flood" exists and raises the question
    // answered by the queued Yes.
    rig.fakes.dialogs.inputs.append({"Dove", "Flood"});
    rig.fakes.dialogs.answers.enqueue(true);
    rig.click("Command2");
    rig.click("Command2");
    QCOMPARE(rig.fakes.dialogs.messages.size(), 3); // failed, File Found, failed
    QCOMPARE(rig.fakes.dialogs.messages[0].title, QString("Save Picture"));
    QCOMPARE(rig.fakes.dialogs.messages[2].title, QString("Save Picture"));
    // The catalogue lies outside the read-only folder, so nothing but the order of work protects
    // it: no record may be added for a picture that was not written.
    QCOMPARE(fixture::fileBytes(rig.data("pics2.dat")), PaintRig::catalogue);
    QCOMPARE(fixture::fileBytes(rig.picture("Flood.jpg")), oldFlood);
    QCOMPARE(QDir(rig.dir.path() + "/pics").entryList(QDir::Files), QStringList{"Flood.jpg"});
    QVERIFY(rig.saved.isEmpty());
}

void TestPaintPanel::paintFromTheViewerAndSave()
{
    QTemporaryDir dir;
    fixture::makeDataFolder(dir.path());
    const QDir shipped(fixture::shippedDataFolder());
    for (const char *name : {"colors.dat", "newpic.jpg", "bbl1.ico", "bbl2.ico", "bbl3.ico", "bbl4.ico", "bbl5.ico"})
        fixture::writeFile(dir.path(), name, fixture::fileBytes(shipped.filePath(name)));
    QDir(dir.path()).mkdir("pics");
    // BMP data keeps red and green exact, so the colour read from the viewer can be compared
    // without tolerance.
    QVERIFY(filled(60, 40, Qt::red).save(dir.filePath("pics/g1.jpg"), "BMP"));
    QVERIFY(filled(60, 40, Qt::green).save(dir.filePath("pics/g2.jpg"), "BMP"));
    const QByteArray catalogue = "\"g1\",\"Genesis 1: 1\",\"cover\"\r\n\"g2\",\"Genesis 1: 5\",\"credit\"\r\n";
    fixture::writeFile(dir.path(), "pics2.dat", catalogue);

    FakeServices fakes;
    auto window = std::make_unique<MainWindow>(fakes.services(), dir.path());
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    auto child = [&](const char *name) { return WindowParts::find<QWidget>(window.get(), name); };
    auto text = [&](const char *name) { return WindowParts::find<QLabel>(window.get(), name)->text(); };
    // Samples the centre pixel, which is where the first dot is painted below.
    auto shown = [&] {
        const QImage image = WindowParts::find<pictures::PictureBox>(window.get(), "pick")->image();
        return image.pixelColor(image.width() / 2, image.height() / 2);
    };
    QTest::mouseClick(child("imgp(1)"), Qt::LeftButton);
    QTest::mouseClick(child("Command32"), Qt::LeftButton);
    PaintWindow *paint = nullptr;
    // Paint has no parent window, so it is found among the application's top-level windows by its
    // object name.
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (top->objectName() == "Form4")
            paint = qobject_cast<PaintWindow *>(top);
    }
    QVERIFY(paint && paint->isVisible());
    QVERIFY(!window->findChild<PaintWindow *>()); // a window of its own
    auto *canvas = paint->findChild<PaintCanvas *>("picbox");
    QCOMPARE(canvas->size(), QSize(60, 40));
    QTest::mousePress(canvas, Qt::LeftButton, {}, QPoint(30, 20)); // black in the middle

    // A new picture: the record takes the clicked thumbnail's reference and credit, the strip
    // shows it at once, and the viewer shows it with its own title and caption.
    fakes.dialogs.inputs.enqueue("Dove");
    QTest::mouseClick(paint->findChild<QPushButton *>("Command2"), Qt::LeftButton);
    QCOMPARE(fakes.dialogs.proposals, QStringList{"g2"});
    QCOMPARE(fixture::fileBytes(dir.filePath("pics2.dat")), catalogue + "\"Dove\",\"Genesis 1: 5\",\"credit\"\r\n");
    QCOMPARE(text("lblp(7)"), QString("3"));
    QCOMPARE(text("LBLPICP"), QString("Dove"));
    QCOMPARE(text("lblvs"), QString("Genesis 1: 5"));
    // Positions count from 0, so 2 is the third picture, the one just added.
    QCOMPARE(WindowParts::find<QScrollBar>(window.get(), "picnm")->value(), 2);
    QCOMPARE(shown(), QColor(Qt::black));
    if (qEnvironmentVariableIsSet("VIEWER_GRAB"))
        window->grab().save(qEnvironmentVariable("VIEWER_GRAB"));

    // Painted again and saved over the first picture: the viewer shows that one, as saved.
    QTest::mousePress(canvas, Qt::LeftButton, {}, QPoint(5, 5));
    fakes.dialogs.inputs.enqueue("g1");
    fakes.dialogs.answers.enqueue(true);
    QTest::mouseClick(paint->findChild<QPushButton *>("Command2"), Qt::LeftButton);
    QCOMPARE(fakes.dialogs.proposals.last(), QString("Dove"));
    QCOMPARE(fixture::fileBytes(dir.filePath("pics2.dat")), catalogue + "\"Dove\",\"Genesis 1: 5\",\"credit\"\r\n");
    QCOMPARE(text("LBLPICP"), QString("g1"));
    // The caption is g1's own reference, not that of the thumbnail Paint was opened from.
    QCOMPARE(text("lblvs"), QString("Genesis 1: 1"));
    QCOMPARE(WindowParts::find<QScrollBar>(window.get(), "picnm")->value(), 0);
    // The file g1 was red when the viewer started, so black proves that the picture was read again
    // after the save.
    QCOMPARE(shown(), QColor(Qt::black));

    window->close(); // ending the program hides Paint too
    QVERIFY(!paint->isVisible());
    // The first window is gone before the second is made, so what the second shows can come only
    // from the files. The paint and canvas pointers are not used from here on.
    window.reset();
    MainWindow again(fakes.services(), dir.path());
    QCOMPARE(again.findChild<QLabel *>("lblp(7)")->text(), QString("3"));
    QCOMPARE(again.findChild<QLabel *>("lblp(2)")->text(), QString("1: 5"));
}

// The moc output is included below because a class with Q_OBJECT is defined in a source file.
QTEST_MAIN(TestPaintPanel)
#include "tst_paintpanel.moc"
