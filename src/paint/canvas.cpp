#include "canvas.h"

#include <QPainter>
#include <cmath>

namespace paint {

namespace {
QImage asCanvasImage(const QImage &picture)
{
    QImage image = picture.format() == QImage::Format_RGB32 ? picture : picture.convertToFormat(QImage::Format_RGB32);
    const QSize size = openingSize(image.size());
    if (size != image.size())
        image = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image;
}
} // namespace

QSize openingSize(QSize size)
{
    const qint64 pixels = qint64(size.width()) * size.height();
    if (pixels <= Canvas::maxPixels)
        return size;
    const double factor = std::sqrt(double(Canvas::maxPixels) / double(pixels));
    QSize scaled(std::max(1, int(size.width() * factor)), std::max(1, int(size.height() * factor)));
    while (qint64(scaled.width()) * scaled.height() > Canvas::maxPixels)
        scaled = QSize(std::max(1, scaled.width() - 1), std::max(1, scaled.height() - 1));
    return scaled;
}

Canvas::Canvas(double twipsPerPixel)
    : m_twipsPerPixel(twipsPerPixel > 0 ? twipsPerPixel : 15.0)
{
}

Canvas::~Canvas()
{
    endPainting();
}

void Canvas::endPainting()
{
    if (m_painter) {
        m_painter->end();
        m_painter.reset();
    }
}

Picture Canvas::newPicture(const QImage &image)
{
    return {image, m_nextId++};
}

int Canvas::toPixels(int twips) const
{
    return int(std::lround(twips / m_twipsPerPixel));
}

void Canvas::centre()
{
    m_top = (frameTwips - m_height) / 2;
    m_left = (frameTwips - m_width) / 2;
}

void Canvas::resizeImage(int widthTwips, int heightTwips)
{
    endPainting();
    m_width = widthTwips;
    m_height = heightTwips;
    const QSize size(toPixels(widthTwips), toPixels(heightTwips));
    if (size.isEmpty()) {
        m_image = QImage();
        return;
    }
    m_image = QImage(size, QImage::Format_RGB32);
    m_image.fill(Qt::white);
    if (!m_background.isNull()) {
        QPainter painter(&m_image);
        painter.drawImage(0, 0, m_background.image);
    }
}

void Canvas::open(const QImage &picture)
{
    const QImage image = picture.isNull() ? QImage() : asCanvasImage(picture);
    endPainting();
    m_background = newPicture(image);
    m_image = image;
    m_width = int(std::lround(image.width() * m_twipsPerPixel));
    m_height = int(std::lround(image.height() * m_twipsPerPixel));
    centre();
    m_slots[0] = m_background;
}

void Canvas::paintDot(QPoint at, const PenSettings &pen, qint64 colour)
{
    if (m_image.isNull())
        return;
    if (!m_painter)
        m_painter = std::make_unique<QPainter>(&m_image);
    drawDot(*m_painter, at, pen, colour);
}

void Canvas::commit()
{
    m_background = newPicture(m_image);
}

bool Canvas::pushSnapshot()
{
    if (m_background.id == m_slots[4].id)
        return false;
    for (int i = 1; i < snapshotSlots - 1; ++i)
        m_slots[i] = m_slots[i + 1];
    m_slots[4] = newPicture(m_image);
    return true;
}

bool Canvas::restore(int index)
{
    if (index < 0 || index >= snapshotSlots || m_slots[index].isNull())
        return false;
    endPainting();
    m_background = m_slots[index];
    m_image = m_background.image;
    m_width = int(std::lround(m_image.width() * m_twipsPerPixel));
    m_height = int(std::lround(m_image.height() * m_twipsPerPixel));
    centre();
    return true;
}

void Canvas::replaceBackground(const QImage &picture)
{
    if (picture.isNull())
        return;
    const QImage image = asCanvasImage(picture);
    endPainting();
    m_background = newPicture(image);
    if (m_image.isNull()) {
        m_image = image;
        m_width = int(std::lround(image.width() * m_twipsPerPixel));
        m_height = int(std::lround(image.height() * m_twipsPerPixel));
        centre();
        return;
    }
    resizeImage(m_width, m_height);
}

bool Canvas::zoom(bool in)
{
    if (m_image.isNull())
        return false;
    const int width = in ? m_width * 2 : m_width / 2;
    const int height = in ? m_height * 2 : m_height / 2;
    const qint64 pixelWidth = toPixels(width);
    const qint64 pixelHeight = toPixels(height);
    if (in ? pixelWidth * pixelHeight > maxPixels : (pixelWidth < minPixels || pixelHeight < minPixels))
        return false;
    endPainting();
    commit();
    m_zoom += in ? 1 : -1;
    m_width = width;
    m_height = height;
    // The committed picture is stretched to a little short of the new edge: 15.08 twips a pixel
    // where the screen has 15. The strips it leaves show the committed picture unstretched,
    // then white, as a resized canvas does.
    const double stretch = m_twipsPerPixel * 15.08 / 15.0;
    const QSize size(toPixels(width), toPixels(height));
    const QSize target(int(std::lround(width / stretch)), int(std::lround(height / stretch)));
    m_image = QImage(size, QImage::Format_RGB32);
    QPainter painter(&m_image);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!target.isEmpty())
        painter.drawImage(QRect(QPoint(0, 0), target), m_background.image);
    const QRect strips[2] = {QRect(target.width(), 0, size.width() - target.width(), size.height()),
                             QRect(0, target.height(), std::min(target.width(), size.width()), size.height() - target.height())};
    for (const QRect &strip : strips) {
        if (strip.isEmpty())
            continue;
        painter.fillRect(strip, Qt::white);
        painter.drawImage(strip.topLeft(), m_background.image, strip);
    }
    painter.end();
    centre();
    return true;
}

std::optional<ZoomButtons> Canvas::zoomButtons(int level)
{
    switch (level) {
    case 0: return ZoomButtons{true, false};
    case 1: return ZoomButtons{true, true};
    case 2: return ZoomButtons{false, true};
    default: return std::nullopt;
    }
}

bool Canvas::scroll(int arrow)
{
    switch (arrow) {
    case 0:
        if (m_left >= 1)
            return false;
        m_left += scrollStep;
        return true;
    case 1:
        if (m_top >= 1)
            return false;
        m_top += scrollStep;
        return true;
    case 2:
        if (m_width + m_left <= frameTwips)
            return false;
        m_left -= scrollStep;
        return true;
    case 3:
        if (m_height + m_top <= frameTwips)
            return false;
        m_top -= scrollStep;
        return true;
    default:
        return false;
    }
}

} // namespace paint
