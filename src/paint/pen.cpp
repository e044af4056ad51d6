/*
 * Turns the pen's text settings into checked values and paints its round dot. PenSettings::apply
 * looks up the drawing mode through drawingMode and stores it beside its code; drawDot then
 * combines the dot with the image by that mode. The dot's shape comes from dotSpans, which keeps
 * the row lists it has worked out in static storage, so calls share them and must not overlap on
 * different threads.
 */
#include "pen.h"

#include <cmath>

namespace paint {

std::optional<QPainter::CompositionMode> drawingMode(int code)
{
    switch (code) {
    case 1: return QPainter::RasterOp_ClearDestination;
    case 2: return QPainter::RasterOp_NotSourceAndNotDestination;
    case 3: return QPainter::RasterOp_NotSourceAndDestination;
    case 4: return QPainter::RasterOp_NotSource;
    case 5: return QPainter::RasterOp_SourceAndNotDestination;
    case 6: return QPainter::RasterOp_NotDestination;
    case 7: return QPainter::RasterOp_SourceXorDestination;
    case 8: return QPainter::RasterOp_NotSourceOrNotDestination;
    case 9: return QPainter::RasterOp_SourceAndDestination;
    case 10: return QPainter::RasterOp_NotSourceXorDestination;
    case 11: return QPainter::CompositionMode_Destination;
    case 12: return QPainter::RasterOp_NotSourceOrDestination;
    case 13: return QPainter::CompositionMode_Source;
    case 14: return QPainter::RasterOp_SourceOrNotDestination;
    case 15: return QPainter::RasterOp_SourceOrDestination;
    case 16: return QPainter::RasterOp_SetDestination;
    default: return std::nullopt;
    }
}

// 0x0080FF gives red 255, green 128, blue 0. The masks keep each channel within 0 to 255 whatever
// number comes in.
QColor colourOf(qint64 number)
{
    return QColor(int(number & 0xFF), int((number >> 8) & 0xFF), int((number >> 16) & 0xFF));
}

qint64 colourNumber(QColor colour)
{
    return colour.red() + 256 * qint64(colour.green()) + 65536 * qint64(colour.blue());
}

namespace {
std::optional<qint64> number(const QString &text)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}
} // namespace

void PenSettings::apply(const std::array<QString, 5> &texts)
{
    if (const auto w = number(texts[0]); w && *w >= 1 && *w <= 32767)
        width = int(*w);
    if (const auto s = number(texts[1]); s && *s >= 0 && *s <= 6)
        style = int(*s);
    if (const auto f = number(texts[2]); f && *f >= 0 && *f <= 7)
        fillStyle = int(*f);
    // Clamping comes before the narrowing to int, so 4294967309 becomes 17, which has no mode,
    // instead of wrapping round to 13. The code and its mode change together or not at all.
    if (const auto m = number(texts[3])) {
        if (const auto found = drawingMode(int(std::clamp<qint64>(*m, -1, 17)))) {
            drawMode = int(*m);
            mode = *found;
        }
    }
    if (const auto c = number(texts[4]); c && *c >= 0 && *c <= 0xFFFFFF)
        fillColour = *c;
}

namespace {
// The dot's pixels as one span a row, relative to the pixel under the mouse: every pixel whose
// centre lies within the pen's radius of the dot's centre (a pixel centre for odd widths, a
// pixel corner for even ones), so the dot is symmetric and exactly the pen's width across.
const QList<QRect> &dotSpans(int width)
{
    // Widths below 64 keep a list each; wider pens share one, rebuilt when the width changes, so a
    // returned reference to it holds only until then. The width indexes the array and must not be
    // negative; drawDot clamps it to at least 1.
    static QList<QRect> cache[64];
    static QList<QRect> large;
    static int largeWidth = 0;
    QList<QRect> &spans = width < 64 ? cache[width] : large;
    if (!spans.isEmpty() && (width < 64 || largeWidth == width))
        return spans;
    spans.clear();
    largeWidth = width;
    const double radius = width / 2.0;
    const double centre = (width % 2) ? 0.5 : 0.0;
    const int reach = width / 2 + 1;
    for (int y = -reach; y <= reach; ++y) {
        const double dy = y + 0.5 - centre;
        const double left = radius * radius - dy * dy;
        if (left < 0)
            continue;
        const double half = std::sqrt(left);
        // Rounding inwards keeps just the pixels whose centres are inside. Width 5, radius 2.5:
        // the middle row runs from -2 to 2, and row 2 has half-width 1.5, so it runs from -1 to 1.
        // Width 2 covers -1 to 0 in both directions.
        const int from = int(std::ceil(centre - half - 0.5));
        const int to = int(std::floor(centre + half - 0.5));
        if (to >= from)
            spans.append(QRect(from, y, to - from + 1, 1));
    }
    return spans;
}
} // namespace

void drawDot(QImage &image, QPoint at, const PenSettings &pen, qint64 penColour)
{
    // A painter cannot be opened on a null image.
    if (image.isNull())
        return;
    QPainter painter(&image);
    drawDot(painter, at, pen, penColour);
}

void drawDot(QPainter &painter, QPoint at, const PenSettings &pen, qint64 penColour)
{
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setCompositionMode(pen.mode);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colourOf(penColour));
    // This replaces the painter's transform, and the other settings stay changed too, so a caller
    // drawing more with the same painter must set its own again.
    painter.setTransform(QTransform::fromTranslate(at.x(), at.y()));
    // The spans are one to a row and do not overlap, so a mode such as exclusive or meets each
    // pixel once and cannot cancel itself within a dot.
    painter.drawRects(dotSpans(std::clamp(pen.width, 1, 32767)));
}

} // namespace paint
