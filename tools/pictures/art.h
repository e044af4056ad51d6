#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

// Drawing helpers shared by every kind of picture: the page, its lettering and small motifs.
namespace art {

constexpr int width = 432;
constexpr int height = 500;

QImage page();
void antialias(QPainter &p);

QFont serif(qreal pixels, bool bold = false, bool italic = false);
QFont sans(qreal pixels, bool bold = false);

// Text fitted into `box`: the font shrinks until the wrapped text fits. Returns the font used.
QFont fitText(QPainter &p, const QRectF &box, const QString &text, QFont font, int flags, qreal minPixels = 9);
void outlinedText(QPainter &p, const QRectF &box, const QString &text, const QFont &font, int flags, QColor fill,
                  QColor outline, qreal width);

// A parchment page: warm gradient, soft vignette, a few fibres; deterministic for `seed`.
void parchment(QPainter &p, const QRectF &r, QColor light, QColor dark, unsigned seed);
// A double rule around the page with corner ornaments.
void border(QPainter &p, const QRectF &r, QColor ink, qreal inset = 10);
// A caption band at the foot of a picture: title and reference.
void captionBand(QPainter &p, const QString &title, const QString &reference, QColor band, QColor ink);
// A horizontal ornament: a rule with a diamond in its middle.
void ornament(QPainter &p, QPointF centre, qreal halfWidth, QColor ink);

// Sky from `top` to `bottom`, with a glow around `sun` (radius 0: none).
void sky(QPainter &p, const QRectF &r, QColor top, QColor bottom, QPointF sun = {}, qreal sunRadius = 0,
         QColor sunColour = QColor());
// Where the light of the last sky drawn comes from: its sun, or the middle of its top.
QPointF sceneLight();
void stars(QPainter &p, const QRectF &r, int count, unsigned seed, qreal maxRadius = 1.4);
// A ridge of hills across the picture at `baseline`, `amplitude` high, filled down to the bottom.
void hills(QPainter &p, qreal baseline, qreal amplitude, QColor fill, unsigned seed, qreal roughness = 1.0);
// Over a finished scene: a warm light from `light`, shadowed corners and a fine canvas grain.
void lightAndTexture(QPainter &p, const QRectF &r, QPointF light, QColor warmth, unsigned seed);
void water(QPainter &p, const QRectF &r, QColor top, QColor bottom, unsigned seed);

// Small figures, drawn as silhouettes around an anchor at their feet.
void palm(QPainter &p, QPointF foot, qreal size, QColor colour);
void tent(QPainter &p, QPointF foot, qreal size, QColor colour, QColor light);
void sheep(QPainter &p, QPointF foot, qreal size, QColor wool, QColor dark);
void figure(QPainter &p, QPointF foot, qreal size, QColor colour, bool staff = false);
void flame(QPainter &p, QPointF foot, qreal size);
void cloud(QPainter &p, QPointF centre, qreal size, QColor colour);
void houseRow(QPainter &p, qreal baseline, qreal left, qreal right, qreal size, QColor colour, QColor window, unsigned seed);

// Deterministic pseudo-random numbers.
class Random
{
public:
    explicit Random(unsigned seed) : m_state(seed * 2654435761u + 1) {}
    double next(); // [0, 1)
    double between(double low, double high) { return low + (high - low) * next(); }

private:
    unsigned m_state;
};

QColor mix(QColor a, QColor b, qreal t);

} // namespace art
