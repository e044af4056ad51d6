#pragma once

#include "pen.h"

#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QSize>
#include <array>
#include <memory>
#include <optional>

// The paint canvas as plain state: the background picture, the current image (background plus
// all drawing, RGB32), the canvas's size and place inside its frame in twips, the zoom level and
// the snapshot strip. The window draws it and forwards clicks; all rules live here.
namespace paint {

// A picture with an identity: copies of one picture share its id, so the strip can tell
// "the very picture held in slot 4" from an equal-looking one.
struct Picture
{
    QImage image;
    quint64 id = 0;

    bool isNull() const { return image.isNull(); }
};

// Zoom-in and zoom-out buttons' enabled states.
struct ZoomButtons
{
    bool zoomIn = true;
    bool zoomOut = true;
};

class Canvas
{
public:
    static constexpr int frameTwips = 8415;
    static constexpr int scrollStep = 2000;
    static constexpr qint64 maxPixels = 4'000'000;
    static constexpr int minPixels = 8;
    static constexpr int snapshotSlots = 5;

    explicit Canvas(double twipsPerPixel = 15.0);
    ~Canvas();
    Canvas(const Canvas &) = delete;
    Canvas &operator=(const Canvas &) = delete;

    // Opens `picture` for painting: the canvas takes its size (a picture over 4 Mpx is scaled
    // down to fit), is centred in the frame and slot 0 holds it. Zoom level and slots 1 to 4
    // stay.
    void open(const QImage &picture);

    const QImage &image() const { return m_image; }
    const Picture &background() const { return m_background; }
    bool isEmpty() const { return m_image.isNull(); }

    int widthTwips() const { return m_width; }
    int heightTwips() const { return m_height; }
    int leftTwips() const { return m_left; }
    int topTwips() const { return m_top; }
    QSize pixelSize() const { return m_image.size(); }

    // Dots keep one painter open on the image until the image is next replaced, so a stroke
    // pays for it once. (A copy of the image taken meanwhile is a deep copy.)
    void paintDot(QPoint at, const PenSettings &pen, qint64 colour);

    // The current image becomes the background picture (a new picture).
    void commit();

    // Pushes the current image into slot 4 (slots move down, slot 1's picture leaves), unless
    // the background picture is the very picture held in slot 4. True when it pushed.
    bool pushSnapshot();
    const Picture &slot(int index) const { return m_slots.at(index); }

    // The canvas becomes slot `index`'s picture at its size, centred. An empty slot does nothing
    // (false).
    bool restore(int index);

    // The background becomes `picture`; the canvas keeps its size (New).
    void replaceBackground(const QImage &picture);

    int zoomLevel() const { return m_zoom; }
    void setZoomLevel(int level) { m_zoom = level; }
    // Zoom in (true) or out: commit, double or halve the size in twips, draw the committed
    // picture stretched onto it, centre. Refused (false, nothing changed) when the canvas is
    // empty, when zooming out would make a side shorter than 8 px, or when zooming in would
    // pass 4 Mpx.
    bool zoom(bool in);
    // The buttons for a zoom level; nothing for a level that leaves them as they are.
    static std::optional<ZoomButtons> zoomButtons(int level);

    // Arrow 0 left, 1 top, 2 right, 3 bottom; false when the canvas does not move.
    bool scroll(int arrow);

    double twipsPerPixel() const { return m_twipsPerPixel; }

private:
    Picture newPicture(const QImage &image);
    int toPixels(int twips) const;
    void centre();
    void resizeImage(int widthTwips, int heightTwips);
    void endPainting();

    double m_twipsPerPixel;
    quint64 m_nextId = 1;
    Picture m_background;
    QImage m_image;
    int m_width = 0;
    int m_height = 0;
    int m_left = 0;
    int m_top = 0;
    int m_zoom = 0;
    std::array<Picture, snapshotSlots> m_slots;
    std::unique_ptr<QPainter> m_painter; // after m_image: it ends first
};

// The size a picture of `size` opens at: itself, or scaled down with its proportions kept to
// hold at most 4 Mpx.
QSize openingSize(QSize size);

} // namespace paint
