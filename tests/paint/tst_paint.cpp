/*
 * Checks the drawing, zoom, palette, naming and saving code with Qt Test, comparing pixels, sizes
 * in twips and file bytes with fixed expected values. Functions ending in _data fill tables, and
 * the slot of the same name runs once per row, fetching its columns by name. The drawing tests
 * make plain pictures with filled, draw with a pen from penWith and read the result back as a
 * colour number. The file tests work in a temporary folder of their own, except the last one,
 * which reads the shipped data and ties palette and drawing together. No state passes from one
 * test to the next.
 */
#include "fixture.h"
#include "paintfixtures.h"
#include "paint/canvas.h"
#include "paint/palette.h"
#include "paint/pen.h"
#include "paint/picturename.h"
#include "paint/savepicture.h"
#include "platform/textfile.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>

using namespace paint;
using namespace paintfixtures;

namespace {


// The texts go to apply by position: width first, draw mode fourth. Apply keeps the old value for
// a text it refuses, so a width of 0 or a mode outside 1 to 16 would quietly give the default 15
// or 3 and the test would draw with another pen than it asked for.
PenSettings penWith(int width, int mode)
{
    PenSettings pen;
    pen.apply({QString::number(width), "1", "1", QString::number(mode), "7"});
    return pen;
}

} // namespace

// Qt Test finds the tests through the private slots and runs them in this order, so a new test
// must be declared here to run at all. A _data slot is not a test itself; it must carry the exact
// name of its test plus the suffix.
class TestPaint : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void drawingModes_data();
    void drawingModes();
    void penSettingsKeepInvalidValues_data();
    void penSettingsKeepInvalidValues();
    void dotIsRoundAndHard();

    void zoomSizes_data();
    void zoomSizes();
    void zoomStretchFallsShortOfTheEdge();
    void zoomButtons_data();
    void zoomButtons();
    void hugePictureOpensAtFourMegapixels();
    void scrolling_data();
    void scrolling();

    void snapshotQueue();
    void restoreAndNew();

    void paletteFile_data();
    void paletteFile();
    void paletteSaveWritesTwentyFourLines();
    void paletteSaveFailureKeepsOldFile();
    void captionColours_data();
    void captionColours();
    void colourBars_data();
    void colourBars();

    void pictureNames_data();
    void pictureNames();

    void saveNewPicture();
    void saveOverExistingSpelling();
    void saveFailuresLeaveFilesWhole_data();
    void saveFailuresLeaveFilesWhole();

    void shippedPaintData();
};

// Pen P = 0x00F0CC33, pixel D = 0x005A3C96 (colour numbers); every mode as its bit formula.
void TestPaint::drawingModes_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<qint64>("pen");
    QTest::addColumn<qint64>("pixel");
    QTest::addColumn<qint64>("expected");
    // Colour numbers hold red in the low byte and blue in the high one. The formulas work bit by
    // bit, so the channel order does not affect them.
    const qint64 p = 0xF0CC33;
    const qint64 d = 0x5A3C96;
    const qint64 all = 0xFFFFFF;
    QTest::newRow("1 black") << 1 << p << d << qint64(0);
    // The ~ operator also sets the 40 bits above the colour in a qint64, so the rows that invert
    // need the mask. Rows with plain &, | or ^ cannot leave the 24 bits.
    QTest::newRow("2 not merge pen") << 2 << p << d << (~(p | d) & all);
    // Worked per byte: 5A & ~F0 = 0A, 3C & ~CC = 30, 96 & ~33 = 84, so 0x0A3084 is expected.
    QTest::newRow("3 mask not pen") << 3 << p << d << (d & ~p & all);
    QTest::newRow("4 not copy pen") << 4 << p << d << (~p & all);
    QTest::newRow("5 mask pen not") << 5 << p << d << (p & ~d & all);
    QTest::newRow("6 not") << 6 << p << d << (~d & all);
    QTest::newRow("7 xor pen") << 7 << p << d << (p ^ d);
    QTest::newRow("8 not mask pen") << 8 << p << d << (~(p & d) & all);
    QTest::newRow("9 mask pen") << 9 << p << d << (p & d);
    QTest::newRow("10 not xor pen") << 10 << p << d << (~(p ^ d) & all);
    QTest::newRow("11 nop") << 11 << p << d << d;
    QTest::newRow("12 merge not pen") << 12 << p << d << ((~p | d) & all);
    QTest::newRow("13 copy pen") << 13 << p << d << p;
    QTest::newRow("14 merge pen not") << 14 << p << d << ((p | ~d) & all);
    QTest::newRow("15 merge pen") << 15 << p << d << (p | d);
    QTest::newRow("16 white") << 16 << p << d << all;
    // Mode 3 clears in the pixel the bits the pen has set. On white this leaves the inverse of the
    // pen colour, which the dot test and the shipped palette test build on.
    QTest::newRow("3 with pen 0 keeps white") << 3 << qint64(0) << all << all;
    QTest::newRow("3 with pen white gives black") << 3 << all << all << qint64(0);
}

void TestPaint::drawingModes()
{
    QFETCH(int, code);
    QFETCH(qint64, pen);
    QFETCH(qint64, pixel);
    QFETCH(qint64, expected);
    // The 3 by 3 picture leaves a neighbour on each side of the centre, so a dot of width 1 that
    // spills over can be seen.
    QImage image = filled(3, 3, colourOf(pixel));
    drawDot(image, QPoint(1, 1), penWith(1, code), pen);
    QCOMPARE(numberAt(image, 1, 1), expected);
    QCOMPARE(numberAt(image, 0, 1), pixel); // only the dot's pixel
    // Drawing again on the result still combines colours, not stray alpha bits.
    drawDot(image, QPoint(1, 1), penWith(1, 11), pen);
    QCOMPARE(image.pixel(1, 1) >> 24, 0xFFu);
    QCOMPARE(QColor(image.pixel(1, 1)).alpha(), 255);
}

void TestPaint::penSettingsKeepInvalidValues_data()
{
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("expectedWidth");
    QTest::addColumn<int>("expectedMode");
    // Rows that expect 15 and 3 show a refusal, since these are the values a new PenSettings
    // starts with.
    QTest::newRow("valid") << "25" << "7" << 25 << 7;
    QTest::newRow("not numbers") << "wide" << "xor" << 15 << 3;
    QTest::newRow("empty") << "" << "" << 15 << 3;
    QTest::newRow("mode 0 and 17") << "0" << "0" << 15 << 3;
    QTest::newRow("mode past 16") << "-4" << "17" << 15 << 3;
    // The width does not fit even 64 bits and the mode is past 32 bits; both must count as invalid
    // and not be cut down to a smaller number.
    QTest::newRow("huge numbers") << "99999999999999999999" << "4294967299" << 15 << 3;
    // Blanks around a number are dropped before it is read, and 16 is the highest mode accepted.
    QTest::newRow("blanks around") << " 5 " << " 16 " << 5 << 16;
}

void TestPaint::penSettingsKeepInvalidValues()
{
    QFETCH(QString, width);
    QFETCH(QString, mode);
    QFETCH(int, expectedWidth);
    QFETCH(int, expectedMode);
    PenSettings pen; // the designed 15 and mode 3
    // Width and mode are judged separately from the other texts: the three "x" entries are invalid
    // in each row, yet a good width or mode beside them must still be taken.
    pen.apply({width, "x", "x", mode, "x"});
    QCOMPARE(pen.width, expectedWidth);
    QCOMPARE(pen.drawMode, expectedMode);
    // The pen holds the mode twice, as number and as looked-up drawing mode, and both must change
    // together. The rows expect only 3, 7 and 16, so the lookup has a value to dereference.
    QCOMPARE(pen.mode, *drawingMode(expectedMode));
    QCOMPARE(pen.fillColour, qint64(7));
}

void TestPaint::dotIsRoundAndHard()
{
    QImage image = filled(41, 41, Qt::white);
    // A white pen in mode 3 on white gives black (white & ~white = 0), so the dot can be counted
    // as black pixels. A width of 15 around 20 covers 13 to 27, which is 7 to each side.
    drawDot(image, QPoint(20, 20), penWith(15, 3), 0xFFFFFF);
    int black = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const qint64 n = numberAt(image, x, y);
            QVERIFY2(n == 0 || n == 0xFFFFFF, "antialiased pixel");
            if (n == 0) {
                ++black;
                QVERIFY(std::abs(x - 20) <= 7 && std::abs(y - 20) <= 7);
                // Column 40 - x is the mirror image of x about the centre 20, so 13 pairs with 27.
                QCOMPARE(numberAt(image, 40 - x, y), qint64(0)); // symmetric
                QCOMPARE(numberAt(image, x, 40 - y), qint64(0));
            }
        }
    }
    QCOMPARE(numberAt(image, 13, 20), qint64(0)); // 15 across the middle row
    QCOMPARE(numberAt(image, 27, 20), qint64(0));
    QCOMPARE(numberAt(image, 13, 13), qint64(0xFFFFFF)); // not a square
    // A disc 15 across has an area of about 177 pixels, while a full square would have 225. The
    // range leaves room for rounding at the rim but shuts out the square.
    QVERIFY2(black > 150 && black < 200, qPrintable(QString::number(black)));
}

void TestPaint::zoomSizes_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QString>("steps"); // i = zoom in, o = zoom out
    QTest::addColumn<int>("widthTwips");
    QTest::addColumn<QSize>("pixels");
    QTest::addColumn<int>("level");
    // Sizes are kept in twips, 15 to a pixel: 561 px is 8415 twips, and doubling gives 16830 twips
    // or 1122 px.
    QTest::newRow("in") << QSize(561, 561) << "i" << 16830 << QSize(1122, 1122) << 1;
    QTest::newRow("in then out restores") << QSize(561, 561) << "io" << 8415 << QSize(561, 561) << 0;
    // Halving 8415 in whole numbers gives 4207, and doubling that gives 8414. The pixel size still
    // comes out as 561, because 8414 / 15 = 560.93 is rounded to the nearest pixel.
    QTest::newRow("out then in loses half a twip") << QSize(561, 561) << "oi" << 8414 << QSize(561, 561) << 0;
    QTest::newRow("out twice") << QSize(432, 500) << "oo" << 1620 << QSize(108, 125) << -2;
    QTest::newRow("in twice") << QSize(432, 500) << "ii" << 25920 << QSize(1728, 2000) << 2;
    // The second step would need 2244 x 2244, about 5.04 million pixels, and is refused whole:
    // size and level both stay. The row above reaches 1728 x 2000, about 3.46 million, and is
    // allowed.
    QTest::newRow("in past 4 Mpx does nothing") << QSize(561, 561) << "ii" << 16830 << QSize(1122, 1122) << 1;
    // The first step gives 10 x 20. The second would make the width 5 px, so it is refused
    // although the height of 10 would still pass.
    QTest::newRow("out below 8 px does nothing") << QSize(20, 40) << "oo" << 150 << QSize(10, 20) << -1;
}

void TestPaint::zoomSizes()
{
    QFETCH(QSize, picture);
    QFETCH(QString, steps);
    Canvas canvas;
    canvas.open(filled(picture.width(), picture.height(), Qt::red));
    // The result of zoom is not checked here, because some rows contain a step that is meant to be
    // refused.
    for (const QChar step : steps)
        canvas.zoom(step == u'i');
    QTEST(canvas.widthTwips(), "widthTwips");
    QTEST(canvas.pixelSize(), "pixels");
    QTEST(canvas.zoomLevel(), "level");
    // The canvas is centred again after zooming. A canvas wider than the frame gets a negative
    // left, and the division drops the fraction towards zero: (8415 - 16830) / 2 = -4207.
    QCOMPARE(canvas.leftTwips(), (Canvas::frameTwips - canvas.widthTwips()) / 2);
    QCOMPARE(canvas.topTwips(), (Canvas::frameTwips - canvas.heightTwips()) / 2);
}

void TestPaint::zoomStretchFallsShortOfTheEdge()
{
    Canvas canvas;
    QVERIFY(!canvas.zoom(true)); // nothing open
    canvas.open(filled(200, 100, Qt::black));
    canvas.paintDot(QPoint(100, 50), penWith(9, 13), 0x0000FF); // red dot, kept by the commit
    QVERIFY(canvas.zoom(true));
    const QImage &image = canvas.image();
    QCOMPARE(image.size(), QSize(400, 200));
    QCOMPARE(numberAt(image, 0, 0), qint64(0));
    // Near the far corner the black picture still reaches, while the very last pixel checked below
    // is left white by the stretch.
    QCOMPARE(numberAt(image, 396, 198), qint64(0));
    QCOMPARE(numberAt(image, 399, 199), qint64(0xFFFFFF)); // 3000 / 15.08 = 199 px of picture
    // The dot was painted around (100, 50), so after doubling it lies around (200, 100), and this
    // point is well inside it.
    QCOMPARE(QColor(image.pixel(199, 99)).red(), 255);
    // Zooming stretches the kept picture into the view and leaves the background at its own size,
    // so the enlarged pixels do not become the new source.
    QCOMPARE(canvas.background().image.size(), QSize(200, 100)); // the committed picture
}

void TestPaint::zoomButtons_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("leaves");
    QTest::addColumn<bool>("zoomIn");
    QTest::addColumn<bool>("zoomOut");
    QTest::newRow("0") << 0 << false << true << false;
    QTest::newRow("1") << 1 << false << true << true;
    QTest::newRow("2") << 2 << false << false << true;
    // Levels outside 0 to 2 give no value at all, which means the buttons stay as they are. The
    // last two columns are only fillers in these rows and are not read.
    QTest::newRow("-1 leaves them") << -1 << true << false << false;
    QTest::newRow("3 leaves them") << 3 << true << false << false;
}

void TestPaint::zoomButtons()
{
    QFETCH(int, level);
    QFETCH(bool, leaves);
    const auto buttons = Canvas::zoomButtons(level);
    QCOMPARE(!buttons, leaves);
    if (buttons) {
        QTEST(buttons->zoomIn, "zoomIn");
        QTEST(buttons->zoomOut, "zoomOut");
    }
}

void TestPaint::hugePictureOpensAtFourMegapixels()
{
    QCOMPARE(openingSize(QSize(432, 500)), QSize(432, 500));
    const QSize big = openingSize(QSize(8000, 6000));
    QVERIFY(qint64(big.width()) * big.height() <= Canvas::maxPixels);
    // The shape must stay 4 to 3. If each side is off by one pixel through rounding, the
    // difference is at most 6 + 8 = 14, hence the limit of 16.
    QVERIFY(big.width() >= 2300 && std::abs(big.width() * 6 - big.height() * 8) < 16);
    QVERIFY(openingSize(QSize(200000, 1)).width() >= 1);
    Canvas canvas;
    canvas.open(filled(4000, 1001, Qt::gray));
    QVERIFY(qint64(canvas.pixelSize().width()) * canvas.pixelSize().height() <= Canvas::maxPixels);
    // The twips must follow the size after opening, not the size of the picture handed in.
    QCOMPARE(canvas.widthTwips(), canvas.pixelSize().width() * 15);
}

void TestPaint::scrolling_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<int>("arrow");
    QTest::addColumn<bool>("moves");
    QTest::addColumn<QPoint>("place"); // left, top in twips afterwards
    // 1122 px = 16830 twips: left = (8415 - 16830) / 2 = -4207.
    QTest::newRow("left of a wide canvas") << QSize(1122, 100) << 0 << true << QPoint(-2207, 3457);
    // Arrows are 0 left, 1 top, 2 right, 3 bottom, and a step is 2000 twips. The right arrow moves
    // the canvas to the left: -4207 - 2000 = -6207. The other axis stays centred at (8415 - 1500)
    // / 2 = 3457.
    QTest::newRow("right of a wide canvas") << QSize(1122, 100) << 2 << true << QPoint(-6207, 3457);
    QTest::newRow("top of a tall canvas") << QSize(100, 1122) << 1 << true << QPoint(3457, -2207);
    QTest::newRow("bottom of a tall canvas") << QSize(100, 1122) << 3 << true << QPoint(3457, -6207);
    // An edge that already lies inside the frame has nothing hidden behind it, so the scroll
    // returns false and the place stays.
    QTest::newRow("right inside the frame") << QSize(100, 100) << 2 << false << QPoint(3457, 3457);
    QTest::newRow("left inside the frame") << QSize(100, 100) << 0 << false << QPoint(3457, 3457);
}

void TestPaint::scrolling()
{
    QFETCH(QSize, picture);
    QFETCH(int, arrow);
    Canvas canvas;
    canvas.open(filled(picture.width(), picture.height(), Qt::white));
    QTEST(canvas.scroll(arrow), "moves");
    QTEST(QPoint(canvas.leftTwips(), canvas.topTwips()), "place");
}

void TestPaint::snapshotQueue()
{
    Canvas canvas;
    QVERIFY(!canvas.pushSnapshot()); // nothing open: nothing to keep
    canvas.open(filled(10, 10, Qt::white));
    // Slot 0 holds the opened picture itself, with the same id as the background, not an equal
    // copy.
    QCOMPARE(canvas.slot(0).id, canvas.background().id);
    for (int i = 1; i <= 5; ++i) {
        // Round i paints pixel i with colour number i, so the last painted pixel tells which push
        // a picture came from.
        canvas.paintDot(QPoint(i, 0), penWith(1, 13), i);
        QVERIFY(canvas.pushSnapshot()); // the same brush twice pushes twice
    }
    // Slots hold the last four, oldest in 1; slot 1's first picture left the queue.
    for (int slot = 1; slot <= 4; ++slot) {
        const QImage &image = canvas.slot(slot).image;
        // Five pushes into four slots leave pushes 2 to 5, so slot 1 holds push 2: pixel 2 is
        // painted and pixel 3 is still white. Slot 4 holds push 5.
        QCOMPARE(numberAt(image, slot + 1, 0), qint64(slot + 1));
        QCOMPARE(numberAt(image, slot + 2, 0), qint64(0xFFFFFF));
    }
    QCOMPARE(numberAt(canvas.slot(0).image, 1, 0), qint64(0xFFFFFF)); // the original stays

    QVERIFY(canvas.restore(4));
    // Whether a picture is already kept is decided by its identity, not by its pixels. The commit
    // below makes a new picture with the same content, and that one can be pushed.
    QVERIFY(!canvas.pushSnapshot()); // the background is slot 4's very picture
    canvas.commit();                  // an equal copy is another picture
    QVERIFY(canvas.pushSnapshot());
}

void TestPaint::restoreAndNew()
{
    Canvas canvas;
    canvas.open(filled(30, 20, Qt::white));
    QVERIFY(!canvas.restore(3)); // an empty slot does nothing
    QCOMPARE(canvas.pixelSize(), QSize(30, 20));
    // Zooming first makes the view 60 x 40, so the restore has to bring back size and place as
    // well as the pixels.
    QVERIFY(canvas.zoom(true));
    canvas.paintDot(QPoint(5, 5), penWith(3, 13), 0xFF);
    QVERIFY(canvas.restore(0)); // drawing since is gone, the size is the picture's
    QCOMPARE(canvas.pixelSize(), QSize(30, 20));
    QCOMPARE(canvas.widthTwips(), 450);
    QCOMPARE(numberAt(canvas.image(), 5, 5), qint64(0xFFFFFF));
    QCOMPARE(canvas.leftTwips(), (8415 - 450) / 2);

    // The dot makes the two calls below tell apart: the null picture must leave it standing, the
    // real one must wipe it out.
    canvas.paintDot(QPoint(5, 5), penWith(3, 13), 0xFF);
    canvas.replaceBackground(QImage());
    QCOMPARE(numberAt(canvas.image(), 5, 5), qint64(0xFF)); // no picture: as it was
    canvas.replaceBackground(filled(561, 561, Qt::white));
    QCOMPARE(canvas.pixelSize(), QSize(30, 20));            // New keeps the size
    QCOMPARE(numberAt(canvas.image(), 5, 5), qint64(0xFFFFFF));
}

void TestPaint::paletteFile_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("box");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<qint64>("display");
    // A line is a quoted caption and a display colour, and line n fills box n, counting from 0.
    const QByteArray three = "\"16777215\",0\r\n\"65535\",16711680\r\n\"x\",255\r\n";
    QTest::newRow("empty file: designed box 0") << QByteArray() << 0 << "x" << qint64(0x0080FF);
    QTest::newRow("three lines: box 1") << three << 1 << "65535" << qint64(16711680);
    QTest::newRow("three lines: box 3 designed") << three << 3 << "X" << qint64(0x0000FF);
    QTest::newRow("bad number keeps the box") << QByteArray("\"5\",blue\r\n") << 0 << "x" << qint64(0x0080FF);
    QTest::newRow("negative colour keeps the box") << QByteArray("\"5\",-1\r\n") << 0 << "x" << qint64(0x0080FF);
    // 16777216 is 2 to the power 24, one more than the largest colour number.
    QTest::newRow("colour past 24 bits keeps the box") << QByteArray("\"5\",16777216\r\n") << 0 << "x" << qint64(0x0080FF);
    // A faulty line still uses up its box, so the next line goes to box 1. Blank lines, in the row
    // below, use up none.
    QTest::newRow("one field keeps its box only") << QByteArray("\"5\"\r\n\"6\",7\r\n") << 1 << "6" << qint64(7);
    QTest::newRow("blank lines skipped") << QByteArray("\r\n\r\n\"6\",7\n") << 0 << "6" << qint64(7);
    QTest::newRow("open quote") << QByteArray("\"6,7") << 0 << "x" << qint64(0x0080FF);
    QTest::newRow("no final line end") << QByteArray("\"1\",2\r\n\"3\",4") << 1 << "3" << qint64(4);
    QByteArray thirty;
    for (int i = 0; i < 30; ++i)
        thirty += QByteArray("\"") + QByteArray::number(i) + "\"," + QByteArray::number(i * 10) + "\r\n";
    QTest::newRow("thirty lines: box 23") << thirty << 23 << "23" << qint64(230);
}

void TestPaint::paletteFile()
{
    QFETCH(QByteArray, file);
    QFETCH(int, box);
    // Starting from the designed palette lets a row show that a refused or absent line leaves the
    // designed caption and colour in place.
    Palette palette = designedPalette();
    readPalette(platform::decodeText(file), palette);
    QTEST(palette[box].caption, "caption");
    QTEST(palette[box].display, "display");
}

void TestPaint::paletteSaveWritesTwentyFourLines()
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath("colors.dat");
    QByteArray thirty;
    for (int i = 0; i < 30; ++i)
        thirty += "\"1\",1\r\n";
    fixture::writeFile(dir.path(), "colors.dat", thirty);
    Palette palette = designedPalette();
    loadPalette(path, palette);
    palette[5] = {QStringLiteral("say \"hi\", friend"), 0x123456};
    QVERIFY(savePalette(path, palette));
    const QByteArray bytes = fixture::fileBytes(path);
    // The count includes the end of the last line, and the six surplus lines of the old file are
    // gone.
    QCOMPARE(bytes.count("\r\n"), 24);
    QVERIFY(bytes.startsWith("\"1\",1\r\n"));
    Palette again = designedPalette();
    loadPalette(path, again);
    // A double quote would end the field, so it is saved as two apostrophes and does not come back
    // as typed. The comma survives inside the quotes.
    QCOMPARE(again[5].caption, QStringLiteral("say ''hi'', friend"));
    QCOMPARE(again[5].display, qint64(0x123456));
    QCOMPARE(again[0], palette[0]);
    QCOMPARE(again[23], palette[23]);
}

void TestPaint::paletteSaveFailureKeepsOldFile()
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath("colors.dat");
    fixture::writeFile(dir.path(), "colors.dat", "\"1\",1\r\n");
    fixture::ReadOnlyFolder readOnly(dir.path());
    // Some accounts, such as root on Unix, can write despite the permissions; the save would then
    // succeed and the test would prove nothing.
    if (readOnly.writable())
        QSKIP("cannot make a folder read-only here");
    QVERIFY(!savePalette(path, designedPalette()));
    // The old bytes must outlive a failed save, so savePalette may not empty the file before the
    // new content is certain.
    QCOMPARE(fixture::fileBytes(path), QByteArray("\"1\",1\r\n"));
}

void TestPaint::captionColours_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<qint64>("colour");
    QTest::newRow("number") << "65535" << qint64(65535);
    QTest::newRow("design caption") << "X" << qint64(0);
    QTest::newRow("blank and x") << " x" << qint64(0);
    // The number at the start of the caption is used and what follows is ignored; a caption
    // without one gives 0. Fractions round, so 12.6 becomes 13, and a number too large stops at
    // 2147483647.
    QTest::newRow("leading blanks, fraction rounds") << "  12.6" << qint64(13);
    QTest::newRow("number then text") << "255abc" << qint64(255);
    QTest::newRow("empty") << "" << qint64(0);
    QTest::newRow("huge") << "99999999999999999999999" << qint64(2147483647);
}

void TestPaint::captionColours()
{
    QFETCH(QString, caption);
    QTEST(captionColour(caption), "colour");
}

void TestPaint::colourBars_data()
{
    QTest::addColumn<int>("red");
    QTest::addColumn<int>("green");
    QTest::addColumn<int>("blue");
    QTest::addColumn<qint64>("paint");
    QTest::addColumn<qint64>("display");
    QTest::newRow("all at 0") << 0 << 0 << 0 << qint64(0) << qint64(0xFFFFFF);
    // The paint colour takes the bar positions as they are, while the display channels fall by 10
    // per step: 256 - 10 * 25 = 6. A bar at 0 would give 256 and is held at 255.
    QTest::newRow("red at 25") << 25 << 0 << 0 << qint64(25) << qint64(6 + 255 * 256 + 255 * 65536);
    QTest::newRow("mixed") << 1 << 2 << 3 << qint64(1 + 512 + 3 * 65536) << qint64(246 + 236 * 256 + 226 * 65536);
}

void TestPaint::colourBars()
{
    QFETCH(int, red);
    QFETCH(int, green);
    QFETCH(int, blue);
    const MixedColour colour = mixColour(red, green, blue);
    QTEST(colour.paint, "paint");
    QTEST(colour.display, "display");
}

void TestPaint::pictureNames_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("name");
    const int cancel = int(PictureName::Kind::Cancel);
    const int refused = int(PictureName::Kind::Refused);
    const int ok = int(PictureName::Kind::Name);
    QTest::newRow("plain") << "Ark" << ok << "Ark";
    // Trimming comes before the check for control characters, so a tab at the end is dropped while
    // a tab inside the name is refused.
    QTest::newRow("trimmed") << "  Ark at rest \t" << ok << "Ark at rest";
    QTest::newRow("empty is cancel") << "" << cancel << "";
    QTest::newRow("blanks are cancel") << "   " << cancel << "";
    QTest::newRow("quote") << "the \"ark\"" << ok << "the ''ark''";
    // Both slashes become an apostrophe, so the answer stays one file name and cannot lead into
    // another folder.
    QTest::newRow("slashes") << "../up\\down/x" << ok << "..'up'down'x";
    QTest::newRow("other marks stay") << "a:b*c?d<e>f|g" << ok << "a:b*c?d<e>f|g";
    QTest::newRow("dots") << "..." << refused << "";
    QTest::newRow("dot") << " . " << refused << "";
    QTest::newRow("tab inside") << "a\tb" << refused << "";
    QTest::newRow("line end inside") << "a\r\nb" << refused << "";
    // The text is put together from pieces because a plain literal would end at the nul character.
    QTest::newRow("nul") << QString("a") + QChar(0) + "b" << refused << "";
}

void TestPaint::pictureNames()
{
    QFETCH(QString, answer);
    QFETCH(int, kind);
    const PictureName result = pictureName(answer);
    QCOMPARE(int(result.kind), kind);
    QTEST(result.name, "name");
    // A message comes only with a refusal; a cancelled question ends silently, though its name is
    // empty too.
    QCOMPARE(result.message.isEmpty(), kind != int(PictureName::Kind::Refused));
}

void TestPaint::saveNewPicture()
{
    QTemporaryDir dir;
    // Without a final line end the new record would run into the last one, so the save has to add
    // the line end first, as the comparison below expects.
    const QByteArray catalogue = "\"Flood\",\"Genesis 7: 17\",\"class\""; // no final line end
    fixture::writeFile(dir.path(), "pics2.dat", catalogue);
    QDir(dir.path()).mkdir("pics");
    QVERIFY(!nameInUse(dir.path(), "Ark").any());

    const SaveResult result = savePicture(dir.path(), "Ark", filled(12, 8, Qt::blue), "Genesis 6: 14", "me", true);
    QVERIFY2(result.saved, qPrintable(result.message));
    const QString file = QDir(dir.path()).filePath("pics/Ark.jpg");
    QImageReader reader(file);
    QCOMPARE(reader.format(), QByteArray("bmp")); // bitmap data under the picture name
    const QImage back = reader.read();
    QCOMPARE(back.size(), QSize(12, 8));
    // Bitmap data loses nothing, so the colour can be compared exactly.
    QCOMPARE(QColor(back.pixel(3, 3)), QColor(Qt::blue));
    QCOMPARE(fixture::fileBytes(QDir(dir.path()).filePath("pics2.dat")),
             catalogue + "\r\n\"Ark\",\"Genesis 6: 14\",\"me\"\r\n");
    // The name is found in another case in both places, also where the file system tells upper and
    // lower case apart.
    const NameInUse inUse = nameInUse(dir.path(), "aRK");
    QVERIFY(inUse.record && inUse.file);
}

void TestPaint::saveOverExistingSpelling()
{
    // "ark" typed over "Ark": one file, spelled as on disk, replaced; the catalogue untouched.
    QTemporaryDir dir;
    // The blanks after the name in the record must not hide the match, just as the case must not.
    const QByteArray catalogue = "\"Ark  \",\"Genesis 6: 14\",\"x\"\r\n";
    fixture::writeFile(dir.path(), "pics2.dat", catalogue);
    fixture::writeFile(dir.path(), "pics/Ark.JPG", "old");
    const NameInUse inUse = nameInUse(dir.path(), "ark");
    QVERIFY(inUse.record && inUse.file);
    const SaveResult result = savePicture(dir.path(), "ark", filled(4, 4, Qt::red), "", "", false);
    QVERIFY2(result.saved, qPrintable(result.message));
    // Exactly one file may be left; a save under the typed name would put ark.jpg beside it on a
    // file system that tells case apart.
    QCOMPARE(QDir(dir.path() + "/pics").entryList(QDir::Files), QStringList{"Ark.JPG"});
    QVERIFY(fixture::fileBytes(dir.path() + "/pics/Ark.JPG").startsWith("BM"));
    QCOMPARE(fixture::fileBytes(dir.path() + "/pics2.dat"), catalogue);
}

void TestPaint::saveFailuresLeaveFilesWhole_data()
{
    QTest::addColumn<QString>("readOnly"); // the folder made read-only
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("existing");   // the picture file is there before
    QTest::newRow("read-only pictures folder, new name") << "pics" << "Dove" << false;
    QTest::newRow("read-only pictures folder, existing") << "pics" << "Ark" << true;
    // In the catalogue rows the picture can be written but its record cannot, so the save must
    // undo the first step: remove a new file, or put the old bytes back.
    QTest::newRow("catalogue cannot grow, new file removed") << "catalogue" << "Dove" << false;
    QTest::newRow("catalogue cannot grow, old file back") << "catalogue" << "Ark" << true;
    QTest::newRow("no pictures folder") << "nopics" << "Dove" << false;
}

void TestPaint::saveFailuresLeaveFilesWhole()
{
    QFETCH(QString, readOnly);
    QFETCH(QString, name);
    QFETCH(bool, existing);
    QTemporaryDir dir;
    const QByteArray catalogue = "\"Flood\",\"Genesis 7: 17\",\"class\"\r\n";
    fixture::writeFile(dir.path(), "pics2.dat", catalogue);
    if (readOnly != "nopics")
        fixture::writeFile(dir.path(), "pics/Ark.jpg", "old bytes");
    const QString catalogueFile = dir.path() + "/pics2.dat";
    if (readOnly == "catalogue")
        QFile::setPermissions(catalogueFile, QFile::ReadOwner);
    {
        fixture::ReadOnlyFolder folder(readOnly == "pics" ? dir.path() + "/pics" : dir.path());
        if (readOnly != "nopics" && folder.writable() && readOnly == "pics")
            QSKIP("cannot make a folder read-only here");
        const SaveResult result = savePicture(dir.path(), name, filled(4, 4, Qt::red), "Genesis 8: 8", "", true);
        QVERIFY(!result.saved);
        QVERIFY(!result.message.isEmpty());
    }
    // Write permission returns before the temporary folder is cleared, since Windows does not
    // delete a read-only file.
    QFile::setPermissions(catalogueFile, QFile::ReadOwner | QFile::WriteOwner);
    QCOMPARE(fixture::fileBytes(catalogueFile), catalogue);
    const QString file = dir.path() + "/pics/" + name + ".jpg";
    QCOMPARE(QFileInfo::exists(file), existing);
    if (existing)
        QCOMPARE(fixture::fileBytes(file), QByteArray("old bytes"));
    // Ark.jpg must be the only file, so a half-written or temporary file left behind also fails
    // the test.
    if (readOnly != "nopics")
        QCOMPARE(QDir(dir.path() + "/pics").entryList(QDir::Files).size(), 1);
}

void TestPaint::shippedPaintData()
{
    const QDir data(fixture::shippedDataFolder());
    Palette palette = designedPalette();
    const auto text = platform::readText(data.filePath("colors.dat"));
    QVERIFY(text);
    QCOMPARE(platform::splitLines(*text).size(), paletteSize);
    readPalette(*text, palette);
    QCOMPARE(palette[0].display, qint64(0));
    for (int i = 0; i < paletteSize; ++i) {
        QImage white = filled(1, 1, Qt::white);
        // Mode 3 on white gives the inverse of the caption's colour, and that must be the display
        // colour stored beside it. Caption 65535 (0x00FFFF), for example, needs the display colour
        // 16711680 (0xFF0000).
        drawDot(white, QPoint(0, 0), penWith(1, 3), captionColour(palette[i].caption));
        QCOMPARE(numberAt(white, 0, 0), palette[i].display);
    }
    const QImage blank(data.filePath("newpic.jpg"));
    // 561 px are 8415 twips, so the blank picture fills the frame exactly.
    QCOMPARE(blank.size(), QSize(561, 561));
    // Every seventh pixel is enough as a sample and still reaches the last row and column, as 560
    // = 80 * 7. The mask leaves the alpha byte out of the comparison.
    for (int y = 0; y < blank.height(); y += 7)
        for (int x = 0; x < blank.width(); x += 7)
            QCOMPARE(blank.pixel(x, y) & 0xFFFFFFu, 0xFFFFFFu);
    for (int i = 1; i <= 5; ++i) {
        QImageReader reader(data.filePath(QStringLiteral("bbl%1.ico").arg(i)));
        QCOMPARE(reader.format(), QByteArray("ico"));
        const QImage icon = reader.read();
        QCOMPARE(icon.size(), QSize(32, 32));
        QVERIFY(icon.hasAlphaChannel());
    }
}

// The class with Q_OBJECT stands in this source file and not in a header, so the generated moc
// code must be included after it, or the build lacks its meta-object.
QTEST_MAIN(TestPaint)
#include "tst_paint.moc"
