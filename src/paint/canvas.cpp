#include "canvas.h"

#include <QPainter>
#include <QSemaphore>
#include <QThreadPool>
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
// Draws `picture` stretched over the top-left `target` of `canvas`, in bands of rows drawn at
// once on the thread pool (each band paints its own rows of the canvas).
void stretchInto(QImage &canvas, const QImage &picture, QSize target)
{
    const int bands = std::clamp(QThreadPool::globalInstance()->maxThreadCount(), 1, 8);
    const int rows = (target.height() + bands - 1) / bands;
    uchar *bits = canvas.bits();
    const qsizetype stride = canvas.bytesPerLine();
    QSemaphore done;
    int started = 0;
    for (int top = 0; top < target.height(); top += rows, ++started) {
        const int height = std::min(rows, target.height() - top);
        QThreadPool::globalInstance()->start([&, top, height] {
            QImage band(bits + top * stride, target.width(), height, stride, QImage::Format_RGB32);
            QPainter painter(&band);
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(QRectF(0, -top, target.width(), target.height()), picture);
            painter.end();
            done.release();
        });
    }
    done.acquire(started);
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
    // where the screen has 15. The strips it leaves along the right and bottom edges are the
    // canvas's white.
    const double stretch = m_twipsPerPixel * 15.08 / 15.0;
    const QSize size(toPixels(width), toPixels(height));
    const QSize target = QSize(int(std::lround(width / stretch)), int(std::lround(height / stretch))).boundedTo(size);
    m_image = QImage(size, QImage::Format_RGB32);
    if (!target.isEmpty())
        stretchInto(m_image, m_background.image, target);
    QPainter painter(&m_image);
    painter.fillRect(QRect(target.width(), 0, size.width() - target.width(), size.height()), Qt::white);
    painter.fillRect(QRect(0, target.height(), target.width(), size.height() - target.height()), Qt::white);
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
