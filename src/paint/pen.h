#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QString>
#include <array>
#include <optional>

// The pen of the paint canvas: its five settings (held as text in the window's hidden `mde`
// boxes), the drawing modes, and the dot a mouse event paints.
namespace paint {

// The QPainter mode of drawing-mode code 1 to 16, each the same bit formula over pen P and
// pixel D (1: 0, 2: NOT (P OR D), 3: D AND NOT P, ... 13: P, ... 16: all ones); nothing for any
// other code.
std::optional<QPainter::CompositionMode> drawingMode(int code);

// A colour number (red in the low byte, green in the middle, blue in the high byte) as a colour;
// bits above the low 24 are ignored.
QColor colourOf(qint64 number);
qint64 colourNumber(QColor colour);

struct PenSettings
{
    int width = 15;
    int style = 1;
    int fillStyle = 1;
    int drawMode = 3;
    qint64 fillColour = 7;
    QPainter::CompositionMode mode = QPainter::RasterOp_NotSourceAndDestination;

    // Takes the five settings from their texts (width, style, fill style, drawing mode, fill
    // colour); a text that is not a valid value leaves its setting as it was.
    void apply(const std::array<QString, 5> &texts);
};

// A filled round dot of the pen's width centred on `at`, combined with the pixels by the
// pen's mode, without antialiasing.
void drawDot(QImage &image, QPoint at, const PenSettings &pen, qint64 penColour);
// The same with a painter already open on the image.
void drawDot(QPainter &painter, QPoint at, const PenSettings &pen, qint64 penColour);

} // namespace paint
