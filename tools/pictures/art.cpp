/*
 * Paints the building blocks of a picture with QPainter: paper and frames, captions, skies, land,
 * water, small figures and a finishing layer of light. Blocks cover what is already there, so a
 * scene is built from back to front, with the sky first and the light and caption late. Scattered
 * detail comes from a generator seeded by the caller, which makes a picture repeatable. sky() also
 * records where the light stands and sceneLight() hands it on, so the two must be called in that
 * order. Most blocks restore the painter's state, but antialias() and fitText() leave their
 * settings on it.
 */
#include "art.h"

#include <QLinearGradient>
#include <QRadialGradient>

#include <cmath>

namespace art {

// Advances the state by three xorshift steps and scales the remainder to a value from 0 up to, but
// not including, 1. State 1 becomes 270369 and yields about 0.27. A state of 0 would stay 0, since
// shifting and XOR cannot leave it. Each call moves the sequence on, so adding or removing a draw
// changes everything drawn after it from the same seed.
double Random::next()
{
    m_state ^= m_state << 13;
    m_state ^= m_state >> 17;
    m_state ^= m_state << 5;
    return (m_state % 1000003u) / 1000003.0;
}

// Blends each channel in a straight line: t = 0 gives a, t = 1 gives b, and black with white at
// 0.25 gives a grey of about 64. The alpha of both colours is dropped and the result is opaque, so
// callers set transparency after mixing. t should stay within 0 to 1 to keep the channels in
// range.
QColor mix(QColor a, QColor b, qreal t)
{
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
                            a.blueF() + (b.blueF() - a.blueF()) * t);
}

QImage page()
{
    QImage image(width, height, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so it is filled before anything is painted on it.
    image.fill(Qt::white);
    return image;
}

void antialias(QPainter &p)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
}

QFont serif(qreal pixels, bool bold, bool italic)
{
    QFont font(QStringLiteral("Liberation Serif"));
    // Sizes are in pixels, so text keeps its proportion to the picture whatever the screen
    // resolution. The floor of 1 is there because Qt refuses a pixel size of zero or less.
    font.setPixelSize(std::max(1, int(std::lround(pixels))));
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

QFont sans(qreal pixels, bool bold)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(std::max(1, int(std::lround(pixels))));
    font.setBold(bold);
    return font;
}

// Shrinks the font a pixel at a time until the wrapped text fits the box or minPixels is reached,
// then draws it in either case, so very long text can still overflow. The font must have been
// given a pixel size, because pixelSize() is -1 for one set in points and the loop would end at
// once. The font used is returned and also stays set on the painter.
QFont fitText(QPainter &p, const QRectF &box, const QString &text, QFont font, int flags, qreal minPixels)
{
    for (;;) {
        p.setFont(font);
        const QRectF needed = p.boundingRect(box, flags | Qt::TextWordWrap, text);
        // The width is tested as well as the height, because a single word wider than the box
        // cannot be wrapped.
        if ((needed.height() <= box.height() && needed.width() <= box.width()) || font.pixelSize() <= minPixels)
            break;
        font.setPixelSize(font.pixelSize() - 1);
    }
    p.drawText(box, flags | Qt::TextWordWrap, text);
    return font;
}

void outlinedText(QPainter &p, const QRectF &box, const QString &text, const QFont &font, int flags, QColor fill,
                  QColor outline, qreal w)
{
    p.save();
    p.setFont(font);
    p.setPen(outline);
    // The outline is the same text drawn at the eight positions around the box, each w away along
    // an axis or along both. The centre is skipped because the fill goes there, and it must come
    // last to lie on top.
    for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy) {
            if (dx || dy)
                p.drawText(box.translated(dx * w, dy * w), flags | Qt::TextWordWrap, text);
        }
    }
    p.setPen(fill);
    p.drawText(box, flags | Qt::TextWordWrap, text);
    p.restore();
}

void parchment(QPainter &p, const QRectF &r, QColor light, QColor dark, unsigned seed)
{
    // The bright spot sits a tenth of the height above the centre. Beyond the gradient's radius
    // the last colour continues, so the far edges of a wide box are plain dark.
    QRadialGradient glow(r.center() - QPointF(0, r.height() * 0.1), r.height() * 0.75);
    glow.setColorAt(0, light);
    glow.setColorAt(0.7, mix(light, dark, 0.45));
    glow.setColorAt(1, dark);
    p.fillRect(r, glow);
    Random random(seed);
    p.save();
    p.setPen(Qt::NoPen);
    // Each stain has an alpha between 0.05 and 0.10, so that they show as soft blotches where they
    // overlap. Their centres lie within r, but nothing clips them and an edge can reach up to 46
    // pixels further.
    for (int i = 0; i < 26; ++i) {
        const QPointF at(random.between(r.left(), r.right()), random.between(r.top(), r.bottom()));
        QColor stain = dark;
        stain.setAlphaF(0.05 + random.next() * 0.05);
        p.setBrush(stain);
        const qreal size = random.between(10, 46);
        p.drawEllipse(at, size, size * random.between(0.5, 1.0));
    }
    p.restore();
}

void border(QPainter &p, const QRectF &r, QColor ink, qreal inset)
{
    p.save();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(ink, 2.2));
    // With an inset of 10 the heavy line runs 10 pixels inside r and the light one 15. The box
    // must be more than twice that distance in each direction, or the inner frame would turn
    // inside out. The corner diamonds reach 6 pixels from the inner corners, just across the 5
    // pixel gap to the outer line.
    const QRectF outer = r.adjusted(inset, inset, -inset, -inset);
    p.drawRect(outer);
    p.setPen(QPen(ink, 0.8));
    const QRectF inner = outer.adjusted(5, 5, -5, -5);
    p.drawRect(inner);
    p.setBrush(ink);
    p.setPen(Qt::NoPen);
    for (const QPointF corner : {inner.topLeft(), inner.topRight(), inner.bottomLeft(), inner.bottomRight()}) {
        QPainterPath diamond;
        diamond.moveTo(corner + QPointF(0, -6));
        diamond.lineTo(corner + QPointF(6, 0));
        diamond.lineTo(corner + QPointF(0, 6));
        diamond.lineTo(corner + QPointF(-6, 0));
        diamond.closeSubpath();
        p.drawPath(diamond);
    }
    p.restore();
}

// Occupies the bottom 74 pixels of the page whatever was painted there, so it belongs after the
// scene. The band is slightly transparent at its top edge and takes on the full band colour
// towards the bottom.
void captionBand(QPainter &p, const QString &title, const QString &reference, QColor band, QColor ink)
{
    p.save();
    const QRectF r(0, height - 74, width, 74);
    QLinearGradient fill(r.topLeft(), r.bottomLeft());
    QColor top = band;
    top.setAlphaF(0.82);
    fill.setColorAt(0, top);
    fill.setColorAt(1, band);
    p.fillRect(r, fill);
    p.setPen(QPen(mix(band, ink, 0.5), 1));
    p.drawLine(r.topLeft() + QPointF(0, 0.5), r.topRight() + QPointF(0, 0.5));
    p.setPen(ink);
    // The title shrinks until it fits its 38 pixels, from 6 to 44 below the top of the band. The
    // reference keeps its size, and its font is set afterwards because fitText() leaves the
    // title's font on the painter.
    fitText(p, QRectF(14, r.top() + 6, width - 28, 38), title, serif(27, true), Qt::AlignCenter);
    p.setFont(serif(16, false, true));
    p.drawText(QRectF(14, r.top() + 44, width - 28, 24), Qt::AlignCenter, reference);
    p.restore();
}

// half is the distance from the centre to either end and should exceed 10, where the lines begin.
// The diamond reaches 7 pixels to each side, which leaves a gap of 3 before each line.
void ornament(QPainter &p, QPointF c, qreal half, QColor ink)
{
    p.save();
    p.setPen(QPen(ink, 1.2));
    p.drawLine(QPointF(c.x() - half, c.y()), QPointF(c.x() - 10, c.y()));
    p.drawLine(QPointF(c.x() + 10, c.y()), QPointF(c.x() + half, c.y()));
    p.setBrush(ink);
    QPainterPath diamond;
    diamond.moveTo(c + QPointF(0, -5));
    diamond.lineTo(c + QPointF(7, 0));
    diamond.lineTo(c + QPointF(0, 5));
    diamond.lineTo(c + QPointF(-7, 0));
    diamond.closeSubpath();
    p.drawPath(diamond);
    p.drawEllipse(QPointF(c.x() - half, c.y()), 2, 2);
    p.drawEllipse(QPointF(c.x() + half, c.y()), 2, 2);
    p.restore();
}

namespace {
QPointF lastLight(width / 2.0, 0); // the sun of the last sky drawn, or the top of the picture
}

// The value is shared by all pictures and lasts until the next sky(). A picture without a sky of
// its own gets the light of the one painted before it.
QPointF sceneLight()
{
    return lastLight;
}

void sky(QPainter &p, const QRectF &r, QColor top, QColor bottom, QPointF sun, qreal radius, QColor sunColour)
{
    // A radius of 0 or less means a sky without a sun. The light is then taken to fall from the
    // middle of the top edge, and sun is ignored.
    lastLight = radius > 0 ? sun : QPointF(r.center().x(), r.top());
    QLinearGradient fill(r.topLeft(), r.bottomLeft());
    fill.setColorAt(0, top);
    fill.setColorAt(1, bottom);
    p.fillRect(r, fill);
    if (radius <= 0)
        return;
    QRadialGradient glow(sun, radius * 5);
    QColor inner = sunColour;
    inner.setAlphaF(0.55);
    // The glow ends in the sun's own colour at zero alpha rather than in a plain transparent
    // black, so the hue stays the same while it fades.
    QColor outer = sunColour;
    outer.setAlphaF(0);
    glow.setColorAt(0, inner);
    glow.setColorAt(1, outer);
    p.fillRect(r, glow);
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(mix(sunColour, Qt::white, 0.5));
    p.drawEllipse(sun, radius, radius);
    p.restore();
}

void stars(QPainter &p, const QRectF &r, int count, unsigned seed, qreal maxRadius)
{
    Random random(seed);
    p.save();
    p.setPen(Qt::NoPen);
    for (int i = 0; i < count; ++i) {
        const QPointF at(random.between(r.left(), r.right()), random.between(r.top(), r.bottom()));
        QColor star(255, 250, 230);
        star.setAlphaF(random.between(0.35, 1.0));
        p.setBrush(star);
        // maxRadius should be at least 0.4, the lower end of the range.
        const qreal size = random.between(0.4, maxRadius);
        p.drawEllipse(at, size, size);
    }
    p.restore();
}

// Builds a ridge from three sine waves with random phases and fills everything below it down to
// the foot of the page. roughness scales the two shorter waves and leaves the long one, about 450
// to 785 pixels from crest to crest, as it is.
void hills(QPainter &p, qreal baseline, qreal amplitude, QColor fill, unsigned seed, qreal roughness)
{
    Random random(seed);
    const double a = random.between(0, 6.28), b = random.between(0, 6.28), c = random.between(0, 6.28);
    const double f1 = random.between(0.008, 0.014), f2 = random.between(0.02, 0.03) * roughness,
                 f3 = random.between(0.05, 0.07) * roughness;
    QPainterPath path;
    // The outline runs 2 pixels past the sides and the bottom of the page, so that the rim stroked
    // along the whole path shows on the ridge and not along the picture's edges.
    path.moveTo(-2, height + 2);
    for (int x = -2; x <= width + 2; x += 3) {
        // The weights 0.55, 0.3 and 0.15 add up to 1, so the ridge never leaves the band of one
        // amplitude above and below the baseline. This is what makes crest below its highest
        // possible point.
        const double y = baseline - amplitude * (0.55 * std::sin(x * f1 + a) + 0.3 * std::sin(x * f2 + b) + 0.15 * std::sin(x * f3 + c));
        path.lineTo(x, y);
    }
    path.lineTo(width + 2, height + 2);
    path.closeSubpath();
    // Light falls on the crest and fades into the ground below it; a pale rim along the top
    // and a scatter of short strokes give the ridge its depth and grain.
    const qreal crest = baseline - amplitude;
    // For a baseline of 300 and an amplitude of 40 the shading runs from 260 to 420, if the page
    // is that tall, and reaches the plain fill colour at 332.
    QLinearGradient shade(0, crest, 0, std::min<qreal>(height, baseline + 120));
    shade.setColorAt(0, mix(fill, Qt::white, 0.16));
    shade.setColorAt(0.45, fill);
    shade.setColorAt(1, mix(fill, Qt::black, 0.28));
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(shade);
    p.drawPath(path);
    // From here on paint stays inside the ridge. Strokes are placed from the highest possible
    // crest downwards, so some begin in the sky above a dip and are cut away by this clip.
    p.setClipPath(path);
    QColor rim = mix(fill, Qt::white, 0.45);
    rim.setAlphaF(0.45);
    p.setPen(QPen(rim, 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    for (int i = 0; i < 160; ++i) {
        const qreal x = random.between(0, width), y = random.between(crest, std::min<qreal>(height, baseline + 110));
        QColor stroke = random.next() < 0.5 ? mix(fill, Qt::black, 0.3) : mix(fill, Qt::white, 0.25);
        stroke.setAlphaF(0.22);
        p.setPen(QPen(stroke, 1.1, Qt::SolidLine, Qt::RoundCap));
        const qreal len = random.between(2, 6);
        p.drawLine(QPointF(x, y), QPointF(x + len, y - len * 0.25));
    }
    p.restore();
}

// Works over what is already painted in r, so it goes after the scene it is meant to unify;
// anything drawn later gets neither shadow nor weave.
void lightAndTexture(QPainter &p, const QRectF &r, QPointF light, QColor warmth, unsigned seed)
{
    p.save();
    p.setClipRect(r);
    // A warm light from its source, falling off across the picture.
    QRadialGradient glow(light, r.width() * 0.9);
    QColor inner = warmth;
    inner.setAlphaF(0.20);
    QColor outer = warmth;
    outer.setAlphaF(0);
    glow.setColorAt(0, inner);
    glow.setColorAt(1, outer);
    p.setCompositionMode(QPainter::CompositionMode_Screen);
    p.fillRect(r, glow);
    // Screen can only lighten, and black has no effect under it. Without the return to normal
    // painting the shadow below would vanish.
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    // The corners fall into shadow, which draws the eye to the middle.
    QRadialGradient vignette(r.center(), r.width() * 0.78);
    // The shadow starts at 55 percent of the radius and grows to an alpha of 80 out of 255, about
    // a third, so the middle keeps its colours.
    vignette.setColorAt(0.55, QColor(0, 0, 0, 0));
    vignette.setColorAt(1, QColor(0, 0, 0, 80));
    p.fillRect(r, vignette);
    // A fine canvas weave over everything.
    Random random(seed);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 2600; ++i) {
        const QPointF at(random.between(r.left(), r.right()), random.between(r.top(), r.bottom()));
        p.setBrush(random.next() < 0.5 ? QColor(255, 255, 255, 14) : QColor(0, 0, 0, 16));
        p.drawRect(QRectF(at, QSizeF(random.between(1, 3), 1)));
    }
    p.restore();
}

// Ripples grow longer, thicker and fainter towards the lower edge, which makes the surface seem to
// come nearer. Halfway down, depth is 0.5, the length 21, the alpha 0.425 and the pen width 1.4. r
// needs a height above zero because depth divides by it.
void water(QPainter &p, const QRectF &r, QColor top, QColor bottom, unsigned seed)
{
    QLinearGradient fill(r.topLeft(), r.bottomLeft());
    fill.setColorAt(0, top);
    fill.setColorAt(1, bottom);
    p.fillRect(r, fill);
    Random random(seed);
    p.save();
    QColor crest = mix(top, Qt::white, 0.45);
    for (int i = 0; i < 60; ++i) {
        // Starting 4 pixels down keeps the arc's box, which begins 3 above y, below the water
        // line.
        const qreal y = random.between(r.top() + 4, r.bottom());
        const qreal depth = (y - r.top()) / r.height();
        const qreal x = random.between(r.left(), r.right());
        const qreal len = 8 + depth * 26;
        crest.setAlphaF(0.25 + 0.35 * (1 - depth));
        p.setPen(QPen(crest, 0.8 + depth * 1.2, Qt::SolidLine, Qt::RoundCap));
        // Qt counts arc angles in sixteenths of a degree, so this is the upper part of the ellipse
        // from 20 to 160 degrees.
        p.drawArc(QRectF(x - len / 2, y - 3, len, 6), 20 * 16, 140 * 16);
    }
    p.restore();
}

// foot is where the trunk meets the ground and s is the height of the trunk; all other sizes scale
// with s.
void palm(QPainter &p, QPointF foot, qreal s, QColor colour)
{
    p.save();
    p.setPen(QPen(colour, s * 0.06, Qt::SolidLine, Qt::RoundCap));
    QPainterPath trunk;
    trunk.moveTo(foot);
    const QPointF top = foot + QPointF(s * 0.15, -s);
    trunk.quadTo(foot + QPointF(s * 0.2, -s * 0.5), top);
    p.setBrush(Qt::NoBrush);
    p.drawPath(trunk);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    for (int i = 0; i < 7; ++i) {
        // The seven angles run from -170 to -8 in steps of 27. As y grows downwards, negative
        // angles point up, and the added s * 0.12 makes the leaves droop: the outermost tips end
        // slightly below the top of the trunk.
        const qreal angle = -170 + i * 27;
        const qreal rad = angle * M_PI / 180;
        const QPointF tip = top + QPointF(std::cos(rad) * s * 0.5, std::sin(rad) * s * 0.32 + s * 0.12);
        QPainterPath leaf;
        leaf.moveTo(top);
        const QPointF mid = (top + tip) / 2 + QPointF(0, -s * 0.08);
        // One curve goes out to the tip and another comes back with its control point lower, so
        // the two enclose a thin blade instead of a line.
        leaf.quadTo(mid + QPointF(0, -s * 0.04), tip);
        leaf.quadTo(mid + QPointF(0, s * 0.05), top);
        p.drawPath(leaf);
    }
    p.restore();
}

// foot is the middle of the ground edge, not a corner. s is half the width there, so the tent is
// 2s wide and 0.6s high.
void tent(QPainter &p, QPointF foot, qreal s, QColor colour, QColor light)
{
    p.save();
    p.setPen(Qt::NoPen);
    QPainterPath body;
    body.moveTo(foot + QPointF(-s, 0));
    body.lineTo(foot + QPointF(-s * 0.55, -s * 0.6));
    body.lineTo(foot + QPointF(s * 0.55, -s * 0.6));
    body.lineTo(foot + QPointF(s, 0));
    body.closeSubpath();
    p.setBrush(colour);
    p.drawPath(body);
    QPainterPath door;
    door.moveTo(foot + QPointF(-s * 0.18, 0));
    door.lineTo(foot + QPointF(0, -s * 0.45));
    door.lineTo(foot + QPointF(s * 0.18, 0));
    door.closeSubpath();
    p.setBrush(light);
    p.drawPath(door);
    p.restore();
}

void sheep(QPainter &p, QPointF foot, qreal s, QColor wool, QColor dark)
{
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(dark);
    // The legs come first and reach up to 0.3s, while the body ends at 0.17s above the ground, so
    // the wool covers their upper ends. The head is on the right, so the animal faces that way.
    for (qreal dx : {-0.3, -0.1, 0.15, 0.32})
        p.drawRect(QRectF(foot.x() + dx * s, foot.y() - s * 0.3, s * 0.07, s * 0.3));
    p.setBrush(wool);
    p.drawEllipse(QRectF(foot.x() - s * 0.45, foot.y() - s * 0.62, s * 0.9, s * 0.45));
    p.setBrush(dark);
    p.drawEllipse(QRectF(foot.x() + s * 0.33, foot.y() - s * 0.68, s * 0.24, s * 0.2));
    p.restore();
}

// foot is the point on the ground midway under the robe, and s is close to the full height: the
// robe ends at 0.78s and the head reaches 0.97s.
void figure(QPainter &p, QPointF foot, qreal s, QColor colour, bool staff)
{
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    QPainterPath robe;
    robe.moveTo(foot + QPointF(-s * 0.2, 0));
    robe.quadTo(foot + QPointF(-s * 0.17, -s * 0.5), foot + QPointF(-s * 0.09, -s * 0.78));
    robe.lineTo(foot + QPointF(s * 0.09, -s * 0.78));
    robe.quadTo(foot + QPointF(s * 0.17, -s * 0.5), foot + QPointF(s * 0.2, 0));
    robe.closeSubpath();
    p.drawPath(robe);
    p.drawEllipse(QRectF(foot.x() - s * 0.08, foot.y() - s * 0.97, s * 0.16, s * 0.19));
    if (staff) {
        p.setPen(QPen(colour, s * 0.035, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        const QPointF base = foot + QPointF(s * 0.3, 0);
        p.drawLine(base, base + QPointF(0, -s * 1.05));
        // The crook is the upper half of an ellipse whose right end meets the staff, so it opens
        // to the left, towards the figure.
        p.drawArc(QRectF(base.x() - s * 0.12, base.y() - s * 1.15, s * 0.12, s * 0.14), 0, 180 * 16);
    }
    p.restore();
}

void flame(QPainter &p, QPointF foot, qreal s)
{
    p.save();
    p.setPen(Qt::NoPen);
    const QColor colours[] = {QColor(200, 40, 10), QColor(240, 120, 20), QColor(255, 210, 80)};
    // The layers shrink to 1, 0.72 and 0.44 of the size on the same foot. The largest must be
    // painted first, or it would cover the brighter ones.
    for (int layer = 0; layer < 3; ++layer) {
        const qreal k = 1.0 - layer * 0.28;
        QPainterPath f;
        f.moveTo(foot + QPointF(-s * 0.35 * k, 0));
        f.cubicTo(foot + QPointF(-s * 0.5 * k, -s * 0.5 * k), foot + QPointF(-s * 0.05, -s * 0.6 * k), foot + QPointF(0, -s * k));
        f.cubicTo(foot + QPointF(s * 0.1, -s * 0.6 * k), foot + QPointF(s * 0.5 * k, -s * 0.45 * k), foot + QPointF(s * 0.35 * k, 0));
        f.closeSubpath();
        p.setBrush(colours[layer]);
        p.drawPath(f);
    }
    p.restore();
}

// c is the centre and the cloud spans about 0.95s to each side. The bar joins the three puffs
// along their lower part. The pieces are painted one over another, so a translucent colour becomes
// denser where they overlap.
void cloud(QPainter &p, QPointF c, qreal s, QColor colour)
{
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(c + QPointF(-s * 0.5, 0), s * 0.45, s * 0.3);
    p.drawEllipse(c + QPointF(0, -s * 0.15), s * 0.5, s * 0.4);
    p.drawEllipse(c + QPointF(s * 0.5, 0), s * 0.45, s * 0.3);
    p.drawRoundedRect(QRectF(c.x() - s * 0.9, c.y() - s * 0.05, s * 1.8, s * 0.3), s * 0.15, s * 0.15);
    p.restore();
}

// Sets houses side by side until the next would start at or beyond right, so the last one may pass
// it. s must be above zero: each step is at least 0.72s, and with no width the loop would not end.
void houseRow(QPainter &p, qreal baseline, qreal left, qreal right, qreal s, QColor colour, QColor window, unsigned seed)
{
    Random random(seed);
    p.save();
    p.setPen(Qt::NoPen);
    for (qreal x = left; x < right;) {
        const qreal w = s * random.between(0.8, 1.5);
        const qreal h = s * random.between(0.6, 1.3);
        p.setBrush(colour);
        p.drawRect(QRectF(x, baseline - h, w, h + 1));
        // The ellipse is centred on the roof line in the colour of the wall, so its lower half
        // merges with the house and the rest reads as a dome.
        if (random.next() < 0.3)
            p.drawEllipse(QRectF(x + w * 0.2, baseline - h - w * 0.3, w * 0.6, w * 0.6));
        p.setBrush(window);
        if (random.next() < 0.7)
            p.drawRect(QRectF(x + w * 0.35, baseline - h * 0.6, w * 0.22, h * 0.25));
        // A step below the house's width lets the next one overlap it, and a larger step leaves a
        // narrow gap, which keeps the row from looking even.
        x += w * random.between(0.9, 1.1);
    }
    p.restore();
}

} // namespace art
