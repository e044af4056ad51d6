#include "picturebox.h"

#include <QMouseEvent>
#include <QPainter>

namespace pictures {

PictureBox::PictureBox(const QString &objectName, const QRect &place, QWidget *parent) : QFrame(parent)
{
    setObjectName(objectName);
    setGeometry(place);
    setCursor(Qt::PointingHandCursor);
}

void PictureBox::setImage(const QImage &image)
{
    // The picture it shows already (the picture cache hands out the same image while the file
    // is unchanged): nothing to repaint.
    if (image.cacheKey() == m_image.cacheKey())
        return;
    m_image = image;
    // A picture covers the whole inside: nothing behind it needs painting first.
    setAttribute(Qt::WA_OpaquePaintEvent, !m_image.isNull() && !m_image.hasAlphaChannel());
    update();
}

void PictureBox::paintEvent(QPaintEvent *event)
{
    if (!m_image.isNull()) {
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(contentsRect(), m_image);
    }
    QFrame::paintEvent(event);
}

void PictureBox::mouseReleaseEvent(QMouseEvent *event)
{
    // Qt sends the release to the box that was pressed even after the mouse has left it, so rect()
    // keeps a press dragged off the box from counting.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
    QFrame::mouseReleaseEvent(event);
}

} // namespace pictures
