/*
 * Builds the Paint window and ties its controls to the canvas inside picbox. Clicks arrive as
 * signals, a handler changes the canvas, and follow() then fits the widget to the canvas's new
 * size and place. Several controls are also the store of their value: the mde boxes hold the pen
 * settings, txt5 the zoom level, and the circles with their labels the palette, so handlers read
 * them back when needed. Brush and colour changes push a snapshot first. The create functions run
 * once, in an order that matters, before the palette is shown.
 */
#include "paintwindow.h"
#include "platform/programtitle.h"

#include "paintcanvas.h"
#include "paintwidgets.h"
#include "picturename.h"
#include "savepicture.h"
#include "pictures/pictureloader.h"
#include "platform/panelkit.h"
#include "platform/textfile.h"
#include "platform/twips.h"
#include "text/readingarea.h"

#include <QCursor>
#include <QGroupBox>
#include <QGuiApplication>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>

using platform::twipsRect;
using platform::twipsToPixels;

namespace paint {

namespace {

// Indexed by brush: createBrushes() draws each sample dot at this width and chooseBrush() writes
// the same number into mde[0].
constexpr int brushWidths[5] = {5, 10, 15, 20, 25};
const QString serif = QStringLiteral("Times New Roman");
const QColor ink(60, 45, 25);

// A picture decoded by its content at its natural size, or scaled down to the canvas limit.
QImage readPicture(const QString &file)
{
    return pictures::readPicture(file, openingSize);
}

QImage brushPicture(int width, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawEllipse(QRectF(QPointF(size.width(), size.height()) / 2.0 - QPointF(width, width) / 2.0, QSizeF(width, width)));
    return image;
}

// An arrow pointing left (0), up (1), right (2) or down (3).
QImage arrowPicture(int direction, QSize size)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(size.width() / 2.0, size.height() / 2.0);
    // The path below points left about the origin, and a positive angle turns clockwise on screen,
    // so direction 1 gives up and 2 gives right. The painter must be moved to the middle first, or
    // the arrow would turn about the corner.
    painter.rotate(90.0 * direction);
    // Taking the shorter side keeps the arrow inside at every quarter turn: for 24 by 40 px, r is
    // about 10, so the base is about 20 px long.
    const double r = std::min(size.width(), size.height()) * 0.42;
    QPainterPath arrow;
    arrow.moveTo(-r, 0);
    arrow.lineTo(r * 0.6, -r);
    arrow.lineTo(r * 0.6, r);
    arrow.closeSubpath();
    painter.setPen(QPen(QColor(90, 60, 20), 1.5));
    painter.setBrush(QColor(0xe8, 0xb8, 0x50));
    painter.drawPath(arrow);
    return image;
}

// All measures are fractions of `size`, so the icon keeps its proportions at any button size. The
// minus bar is drawn for both icons and `plus` adds the upright one.
QIcon magnifierIcon(bool plus, int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const double r = size * 0.28;
    const QPointF centre(size * 0.42, size * 0.42);
    painter.setPen(QPen(ink, size * 0.09));
    painter.setBrush(QColor(220, 235, 250));
    painter.drawEllipse(centre, r, r);
    painter.setPen(QPen(ink, size * 0.14, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(centre + QPointF(r * 0.75, r * 0.75), QPointF(size * 0.9, size * 0.9));
    painter.setPen(QPen(ink, size * 0.07, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(centre - QPointF(r * 0.55, 0), centre + QPointF(r * 0.55, 0));
    if (plus)
        painter.drawLine(centre - QPointF(0, r * 0.55), centre + QPointF(0, r * 0.55));
    return QIcon(pixmap);
}

QLabel *caption(const QString &text, const QRect &place, QWidget *parent, double points = 12, bool bold = true)
{
    QLabel *label = makeLabel(QString(), text, place, parent);
    label->setFont(designFont(serif, points, bold));
    setColours(label, ink);
    return label;
}

QPushButton *button(const char *name, const char *text, const QRect &place, QWidget *parent)
{
    QPushButton *made = makeButton(QString::fromLatin1(name), QString::fromLatin1(text), place, parent);
    made->setFont(designFont(serif, 12, true));
    return made;
}

} // namespace

// The order of the create calls counts: createColourBars() copies the geometry of the frame made
// by createSnapshots(), and the colour set at the end writes to clr1, clr2, Label3 and Text3,
// which createPalette() and createColourBars() make.
PaintWindow::PaintWindow(const text::FeatureContext &context, QWidget *parent)
    : QWidget(parent, Qt::Window), m_context(context)
{
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(QStringLiteral("paint"));
    setFixedSize(twipsToPixels(15675), twipsToPixels(10080));
    setAutoFillBackground(true);
    setColours(this, ink, Qt::white);

    createCanvasArea();
    createBrushes();
    createSnapshots();
    createPalette();
    createColourBars();
    createPenBoxes();

    // Load: centre the window, then the palette file over the designed palette.
    centreOnScreen();
    Palette palette = designedPalette();
    loadPalette(platform::resolvePath(m_context.dataFolder, QStringLiteral("colors.dat")), palette);
    showPalette(palette);
    // The number painted with and the colour shown are separate values: here the swatch becomes
    // yellow while the paint number keeps its starting value. loadpic() later replaces both with
    // palette entry 0.
    setCurrentColour(m_paintColour, QColor(255, 255, 0));
}

PaintWindow::~PaintWindow() = default;

void PaintWindow::centreOnScreen()
{
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
}

void PaintWindow::createCanvasArea()
{
    // The frame is exactly Canvas::frameTwips square, and picbox is its child, so the canvas's
    // left and top in twips serve directly as its place in the frame.
    const QRect framePlace = twipsRect(480, 480, Canvas::frameTwips, Canvas::frameTwips);
    auto *edge = new QFrame(this);
    // The sunken edge is a sibling 2 px larger on each side. It is created before Frame6 and so
    // lies beneath it, leaving just its rim in view.
    edge->setGeometry(framePlace.adjusted(-2, -2, 2, 2));
    edge->setFrameShape(QFrame::Panel);
    edge->setFrameShadow(QFrame::Sunken);
    Frame6 = new QFrame(this);
    Frame6->setObjectName(QStringLiteral("Frame6"));
    Frame6->setGeometry(framePlace);
    Frame6->setAutoFillBackground(true);
    setColours(Frame6, ink, QColor(0xe6, 0xe0, 0xd4));
    picbox = new PaintCanvas(Frame6);
    // The signal is emitted before the dot is painted and the connection is direct, so applyPen()
    // has finished when the press paints.
    connect(picbox, &PaintCanvas::aboutToPaint, this, &PaintWindow::applyPen);

    // The order left, top, right, bottom is shared with arrowPicture() and Canvas::scroll(), so
    // one index serves for place, picture and movement. The right arrow's 8955 is the frame's far
    // edge, 480 + 8415, plus a gap of 60.
    const QRect arrows[4] = {twipsRect(60, 4387, 360, 600), twipsRect(4387, 60, 600, 360), twipsRect(8955, 4387, 360, 600),
                             twipsRect(4387, 8955, 600, 360)};
    for (int i = 0; i < 4; ++i) {
        imgs[i] = new PictureControl(QStringLiteral("imgs(%1)").arg(i), arrows[i], this);
        imgs[i]->setPicture(arrowPicture(i, arrows[i].size()));
        connect(imgs[i], &PictureControl::clicked, this, [this, i] { scroll(i); });
    }

    Command2 = button("Command2", "Save Picture", twipsRect(480, 9480, 2400, 450), this);
    connect(Command2, &QPushButton::clicked, this, &PaintWindow::savePicture);
    caption(QStringLiteral("Zoom"), twipsRect(3180, 9540, 780, 360), this);
    // Index 0 zooms in and index 1 zooms out, which zoom() relies on.
    const QRect zoomPlaces[2] = {twipsRect(3960, 9435, 540, 540), twipsRect(4560, 9435, 540, 540)};
    for (int i = 0; i < 2; ++i) {
        cmdm[i] = makeButton(QStringLiteral("cmdm(%1)").arg(i), QString(), zoomPlaces[i], this);
        cmdm[i]->setIcon(magnifierIcon(i == 0, zoomPlaces[i].height() - 8));
        cmdm[i]->setIconSize(QSize(zoomPlaces[i].height() - 8, zoomPlaces[i].height() - 8));
        cmdm[i]->setToolTip(i == 0 ? QStringLiteral("Zoom in") : QStringLiteral("Zoom out"));
        connect(cmdm[i], &QPushButton::clicked, this, [this, i] { zoom(i); });
    }
    // Typing here does nothing by itself; zoom() reads the number at the next click on a zoom
    // button.
    txt5 = new QLineEdit(QStringLiteral("0"), this);
    txt5->setObjectName(QStringLiteral("txt5"));
    txt5->setGeometry(twipsRect(5220, 9525, 600, 375));
    txt5->setAlignment(Qt::AlignCenter);
    Command1 = button("Command1", "Close Paint", twipsRect(6495, 9480, 2400, 450), this);
    // Closing by this button only hides the window, so the painting, snapshots and palette remain
    // until loadpic() shows it again.
    connect(Command1, &QPushButton::clicked, this, &QWidget::hide);
}

// Boxes 0 to 4 are the brushes to choose from; box 5, set apart at the right, shows the one in
// use.
void PaintWindow::createBrushes()
{
    auto *frame = new QGroupBox(QStringLiteral("Paint Brush Size"), this);
    frame->setGeometry(twipsRect(9600, 4740, 5535, 1500));
    frame->setFont(designFont(serif, 12, true));
    for (int i = 0; i < 6; ++i) {
        const QRect place = i < 5 ? twipsRect(180 + i * 840, 480, 720, 720) : twipsRect(4620, 480, 720, 720);
        picpbs[i] = new PictureControl(QStringLiteral("picpbs(%1)").arg(i), place, frame);
        if (i < 5)
            picpbs[i]->setPicture(brushPicture(brushWidths[i], place.size()));
        connect(picpbs[i], &PictureControl::clicked, this, [this, i] { chooseBrush(i); });
    }
    // Brush 2 starts as the chosen one. Its width of 15 must agree with the starting text of
    // mde[0] in createPenBoxes(), since that text, not the border, sets the pen.
    picpbs[5]->setPicture(picpbs[2]->picture());
    picpbs[2]->setBorder(true);
}

void PaintWindow::createSnapshots()
{
    snapshotFrame = new QGroupBox(QStringLiteral("   Original               Saves  "), this);
    snapshotFrame->setObjectName(QStringLiteral("Frame5"));
    snapshotFrame->setGeometry(twipsRect(9600, 6420, 5535, 1860));
    snapshotFrame->setFont(designFont(serif, 12, true));
    for (int i = 0; i < 5; ++i) {
        // Slot 0 stands apart under "Original" and slots 1 to 4 follow 1020 twips apart under
        // "Saves": slot 4 starts at 4440 and ends at 5400, inside the 5535 wide frame.
        const QRect place = i == 0 ? twipsRect(180, 480, 960, 1110) : twipsRect(1380 + (i - 1) * 1020, 480, 960, 1110);
        IMGSPB[i] = new PictureControl(QStringLiteral("IMGSPB(%1)").arg(i), place, snapshotFrame);
        connect(IMGSPB[i], &PictureControl::clicked, this, [this, i] { restore(i); });
    }
}

void PaintWindow::createPalette()
{
    auto *panel = new PaintedPanel(QStringLiteral("Picture1"), twipsRect(9600, 240, 5535, 4335), QColor(0xfb, 0xf3, 0xdc),
                                   QColor(0xd9, 0xc2, 0x8e), this);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Raised);
    Picture1 = panel;
    QLabel *title = caption(QStringLiteral("Colours"), twipsRect(0, 120, 5535, 360), panel, 14.25);
    title->setAlignment(Qt::AlignCenter);
    const QFont captionFont = designFont(QStringLiteral("@FangSong"), 14.25, false);
    for (int i = 0; i < paletteSize; ++i) {
        // Six circles to a row: entry 7 falls in column 1 of row 1, at 1350, 1320.
        const QRect place = twipsRect(570 + (i % 6) * 780, 660 + (i / 6) * 660, 375, 375);
        clrbox[i] = new ColourCircle(QStringLiteral("clrbox(%1)").arg(i), place, panel);
        // Created after the circle at the same place, the label lies on top and receives the
        // clicks for both.
        clrboxs[i] = new CircleLabel(QStringLiteral("clrboxs(%1)").arg(i), place, panel);
        clrboxs[i]->setFont(captionFont);
        connect(clrboxs[i], &CircleLabel::pressed, this, [this, i](Qt::MouseButton b) { paletteBoxPressed(i, b); });
    }
    clr2 = new QFrame(panel);
    clr2->setObjectName(QStringLiteral("clr2"));
    clr2->setGeometry(twipsRect(240, 3660, 495, 495));
    clr2->setFrameShape(QFrame::Box);
    clr2->setAutoFillBackground(true);
    clr2->setToolTip(QStringLiteral("The colour you paint with"));
    // clr1 and Label3 are hidden but still kept up to date: clr1 takes the paint number as a
    // colour, Label3 the number of the shown colour.
    clr1 = new QFrame(panel);
    clr1->setObjectName(QStringLiteral("clr1"));
    clr1->hide();
    Label3 = makeLabel(QStringLiteral("Label3"), QString(), QRect(), panel);
    Label3->hide();

    Command5 = button("Command5", "New", twipsRect(900, 3690, 1335, 435), panel);
    Command3 = button("Command3", "Save Pallette", twipsRect(2340, 3690, 1500, 435), panel);
    Command4 = button("Command4", "More Colors", twipsRect(3930, 3690, 1440, 435), panel);
    connect(Command5, &QPushButton::clicked, this, &PaintWindow::newPicture);
    connect(Command3, &QPushButton::clicked, this, &PaintWindow::savePallette);
    connect(Command4, &QPushButton::clicked, this, [this] {
        Frame3->show();
        // The colour bars occupy the same place as the snapshot frame, so they have to be raised
        // to cover it.
        Frame3->raise();
    });
}

void PaintWindow::createColourBars()
{
    Frame3 = new QGroupBox(this);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    // Needs snapshotFrame to exist already.
    Frame3->setGeometry(snapshotFrame->geometry());
    Frame3->setAutoFillBackground(true);
    setColours(Frame3, ink, QColor(0xfb, 0xf3, 0xdc));
    const char *names[3] = {"Red", "Green", "Blue"};
    for (int i = 0; i < 3; ++i) {
        caption(QString::fromLatin1(names[i]), twipsRect(240, 240 + i * 420, 900, 330), Frame3);
        scr1[i] = new QScrollBar(Qt::Horizontal, Frame3);
        scr1[i]->setObjectName(QStringLiteral("scr1(%1)").arg(i));
        scr1[i]->setGeometry(twipsRect(1200, 270 + i * 420, 3000, 255));
        // Each bar has 26 positions, 0 to 25; paint::mixColour() turns the three positions into
        // colours.
        scr1[i]->setRange(0, 25);
        scr1[i]->setValue(0);
        connect(scr1[i], &QScrollBar::valueChanged, this, &PaintWindow::mixColour);
    }
    Text3 = new QLineEdit(Frame3);
    Text3->setObjectName(QStringLiteral("Text3"));
    Text3->setGeometry(twipsRect(4380, 240, 1000, 330));
    Clear = button("Clear", "Hide Color Bars", twipsRect(1200, 1440, 2400, 360), Frame3);
    connect(Clear, &QPushButton::clicked, Frame3, &QWidget::hide);
    Frame3->hide();
}

// These boxes are never laid before the user by this function, yet they hold the live pen
// settings: applyPen() passes their texts, in this order, to the pen at each button press.
void PaintWindow::createPenBoxes()
{
    penFrame = new QFrame(this);
    penFrame->setObjectName(QStringLiteral("Frame1"));
    penFrame->setGeometry(twipsRect(0, 0, 4000, 2200));
    const char *labels[5] = {"DrawWidth = ", "DrawStyle =", "FillStyle =", "DrawMode =", "Fill Color  = "};
    const char *values[5] = {"15", "1", "1", "3", "7"};
    for (int i = 0; i < 5; ++i) {
        makeLabel(QString(), QString::fromLatin1(labels[i]), twipsRect(0, i * 400, 1800, 360), penFrame);
        mde[i] = new QLineEdit(QString::fromLatin1(values[i]), penFrame);
        mde[i]->setObjectName(QStringLiteral("mde(%1)").arg(i));
        mde[i]->setGeometry(twipsRect(1800, i * 400, 1200, 360));
    }
    Text2 = new QLineEdit(QStringLiteral("3"), penFrame);
    Text2->setObjectName(QStringLiteral("Text2"));
    penFrame->hide();
}

// --- canvas ------------------------------------------------------------------------------

void PaintWindow::loadpic(const pictures::PictureSelection &picture)
{
    // Kept for savePicture(), which takes the proposed title, the reference and the author from
    // it.
    m_picture = picture;
    show();
    raise();
    // The canvas must be opened before follow(), which reads the new size and place from it.
    picbox->canvas().open(readPicture(picture.file));
    picbox->follow();
    // Painting starts with palette entry 0 as it stands now, including a colour the user has put
    // there by right-click.
    setCurrentColour(captionColour(clrboxs[0]->text()), clrbox[0]->colour());
    loadPointer(1);
    showSnapshots();
}

// Copies the settings and paint number into picbox. Because this runs on a press only, a change to
// the boxes or the colour reaches the canvas with the next press, not in the middle of a stroke.
void PaintWindow::applyPen()
{
    std::array<QString, 5> texts;
    for (int i = 0; i < 5; ++i)
        texts[i] = mde[i]->text();
    picbox->pen().apply(texts);
    picbox->setPaintColour(m_paintColour);
}

// File names count from 1, so brush 0 uses bbl1.ico. When the icon can't be read or a side exceeds
// 256 px, the result is false and the former pointer stays.
bool PaintWindow::loadPointer(int brush)
{
    const QString file = platform::resolvePath(m_context.dataFolder, QStringLiteral("bbl%1.ico").arg(brush + 1));
    QImageReader reader(file);
    // The format is judged from the file's bytes, so the .ico ending need not be true.
    reader.setDecideFormatFromContent(true);
    const QImage icon = reader.read();
    if (icon.isNull() || icon.width() > 256 || icon.height() > 256)
        return false;
    picbox->setCursor(QCursor(QPixmap::fromImage(icon)));
    return true;
}

// Called before a brush or colour change, so the strip records the painting as it was up to then.
// The canvas declines when its background is the picture already in slot 4, and the strip is then
// left alone.
void PaintWindow::pushSnapshot()
{
    if (picbox->canvas().pushSnapshot())
        showSnapshots();
}

void PaintWindow::showSnapshots()
{
    // Offering all five each time is cheap: setPicture() returns at once for a slot whose image is
    // unchanged.
    for (int i = 0; i < 5; ++i)
        IMGSPB[i]->setPicture(picbox->canvas().slot(i).image);
}

void PaintWindow::chooseBrush(int index)
{
    pushSnapshot();
    // Box 5 only removes the borders; the width stays as it was. Returning here also keeps index 5
    // away from brushWidths, which has five entries.
    if (index == 5) {
        for (int k = 0; k < 5; ++k)
            picpbs[k]->setBorder(false);
        return;
    }
    for (int k = 0; k < 5; ++k) {
        if (k == index) {
            loadPointer(k);
            picpbs[k]->setBorder(true);
            picpbs[5]->setPicture(picpbs[k]->picture());
        } else {
            picpbs[k]->setBorder(false);
        }
    }
    // The width takes effect through this text at the next press: choosing brush 3 writes "20",
    // borders box 3, copies its dot to box 5 and tries bbl4.ico.
    mde[0]->setText(QString::number(brushWidths[index]));
}

void PaintWindow::zoom(int index)
{
    Canvas &canvas = picbox->canvas();
    // The typed level goes to the canvas before zooming, so the step starts from what the user
    // entered.
    canvas.setZoomLevel(int(roundedNumber(txt5->text())));
    // On a refusal the text, the widget and the buttons stay as they are.
    if (!canvas.zoom(index == 0))
        return;
    txt5->setText(QString::number(canvas.zoomLevel()));
    picbox->follow();
    // A level for which zoomButtons() returns nothing leaves both buttons in their present state.
    if (const auto buttons = Canvas::zoomButtons(canvas.zoomLevel())) {
        cmdm[0]->setEnabled(buttons->zoomIn);
        cmdm[1]->setEnabled(buttons->zoomOut);
    }
}

void PaintWindow::scroll(int index)
{
    if (picbox->canvas().scroll(index))
        picbox->follow();
}

void PaintWindow::restore(int index)
{
    if (picbox->canvas().restore(index))
        picbox->follow();
}

// The blank is read before the canvas is touched, so a missing or unreadable newpic.jpg leaves the
// painting as it is.
void PaintWindow::newPicture()
{
    const QString file = platform::resolvePath(m_context.dataFolder, QStringLiteral("newpic.jpg"));
    const QImage blank = readPicture(file);
    if (blank.isNull())
        return;
    picbox->canvas().replaceBackground(blank);
    // Needed even though the canvas keeps its size, because follow() also requests the repaint.
    picbox->follow();
}

// --- colours -----------------------------------------------------------------------------

void PaintWindow::showPalette(const Palette &palette)
{
    // From here on the controls hold the palette: the caption carries the number to paint with,
    // the circle the colour to show. shownPalette() reads both back.
    for (int i = 0; i < paletteSize; ++i) {
        const QColor colour = colourOf(palette[i].display);
        clrbox[i]->setColour(colour);
        clrboxs[i]->setText(palette[i].caption);
        clrboxs[i]->setTextColour(colour);
        clrboxs[i]->setToolTip(QStringLiteral("Click to paint with this colour; right-click to keep the current colour here"));
    }
}

// Sets the two halves of the current colour: `paint` is the number handed to the canvas, `display`
// is what the swatch shows.
void PaintWindow::setCurrentColour(qint64 paint, QColor display)
{
    m_paintColour = paint;
    setColours(clr1, ink, colourOf(paint));
    // Compared before the old value is overwritten. Choosing the colour already shown therefore
    // leaves the texts of Text3 and Label3 alone, even when the paint number differs.
    const bool changed = display != m_displayColour;
    m_displayColour = display;
    setColours(clr2, ink, display);
    if (changed)
        clr2Change();
}

// Writes the number of the shown colour, not the paint number; mixColour() replaces the one in
// Text3 afterwards.
void PaintWindow::clr2Change()
{
    const QString number = QString::number(colourNumber(m_displayColour));
    Text3->setText(number);
    Label3->setText(number);
}

void PaintWindow::paletteBoxPressed(int index, Qt::MouseButton button)
{
    pushSnapshot();
    // A right-click stores the current colour in the box and leaves the current colour alone. Any
    // other button makes the box's colour current. The stored colour reaches colors.dat only
    // through savePallette().
    if (button == Qt::RightButton) {
        clrbox[index]->setColour(m_displayColour);
        clrboxs[index]->setText(QString::number(m_paintColour));
        // The caption must match its circle's colour, or the number would become visible on it.
        clrboxs[index]->setTextColour(m_displayColour);
        return;
    }
    setCurrentColour(captionColour(clrboxs[index]->text()), clrbox[index]->colour());
}

// The reverse of showPalette(), so right-click changes are included in what is saved.
Palette PaintWindow::shownPalette() const
{
    Palette palette;
    for (int i = 0; i < paletteSize; ++i)
        palette[i] = {clrboxs[i]->text(), colourNumber(clrbox[i]->colour())};
    return palette;
}

void PaintWindow::mixColour()
{
    const MixedColour colour = paint::mixColour(scr1[0]->value(), scr1[1]->value(), scr1[2]->value());
    setCurrentColour(colour.paint, colourOf(colour.display));
    // Has to follow setCurrentColour(), which may have put the shown colour's number in Text3;
    // after mixing, the box gives the paint number instead.
    Text3->setText(QString::number(colour.paint));
}

void PaintWindow::savePallette()
{
    // The same file that the constructor loads, so a saved palette returns when the window is next
    // built.
    const QString path = platform::resolvePath(m_context.dataFolder, QStringLiteral("colors.dat"));
    if (!paint::savePalette(path, shownPalette()))
        m_context.services.dialogs->message(QStringLiteral("The palette could not be saved to %1.").arg(path),
                                            platform::programTitle);
}

void PaintWindow::savePicture()
{
    platform::Dialogs *dialogs = m_context.services.dialogs;
    Canvas &canvas = picbox->canvas();
    if (canvas.isEmpty()) {
        dialogs->message(QStringLiteral("There is no picture to save."), platform::programTitle);
        return;
    }
    // The background picture is what gets saved, so the drawing must be merged into it first. This
    // happens before the name is asked for, and cancelling does not undo it.
    canvas.commit();
    const PictureName typed = pictureName(dialogs->input(QStringLiteral("Save Picture as"), QStringLiteral("Save Picture"), m_picture.title));
    // Cancelling ends without a word, while a refused name is explained. Neither reopens the input
    // box.
    if (typed.kind == PictureName::Kind::Cancel)
        return;
    if (typed.kind == PictureName::Kind::Refused) {
        dialogs->message(typed.message, platform::programTitle);
        return;
    }
    const QString &name = typed.name;
    const NameInUse inUse = nameInUse(m_context.dataFolder, name);
    // The question appears only when the name is taken, and declining it writes nothing.
    if (inUse.any() && !dialogs->ask(replaceQuestion(name), QStringLiteral("File Found")))
        return;

    // A saved picture always belongs to a book: the thumbnail's reference, else the viewer's,
    // else the chapter being read.
    QString reference = m_picture.reference;
    if (reference.isEmpty())
        reference = m_picture.caption;
    // Book and chapter are joined by a space, "Mark" and "3" giving "Mark 3". With no reading area
    // the reference stays empty; trimming below removes a stray space when one part is empty.
    if (reference.isEmpty() && m_context.reading)
        reference = m_context.reading->book() + u' ' + m_context.reading->chapter();

    // Created after the questions and alive until the function returns, so it also spans the
    // failure message and the pictureSaved signal.
    WaitCursor wait;
    // The last argument is true only when nameInUse() reported no record under this name.
    const SaveResult result = paint::savePicture(m_context.dataFolder, name, canvas.background().image, reference.trimmed(),
                                                 m_picture.author, !inUse.record);
    if (!result.saved) {
        dialogs->message(result.message, QStringLiteral("Save Picture"));
        return;
    }
    // From now on the painting is the saved picture: a second Save proposes its name.
    m_picture.file = result.file;
    m_picture.title = name;
    // Remembering the reference here means a second save of the same painting keeps it, even if
    // the reader has since moved to another chapter.
    m_picture.caption = reference.trimmed();
    // Sent only after a successful save, with the file, title and caption already updated.
    Q_EMIT pictureSaved(m_picture);
}

} // namespace paint
