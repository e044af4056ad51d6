#include "paintcanvas.h"

#include "platform/twips.h"

#include <QMouseEvent>
#include <QPainter>

namespace paint {

namespace {
double twipsPerPixel()
{
    const int pixels = platform::twipsToPixels(1440);
    return pixels > 0 ? 1440.0 / pixels : 15.0;
}
} // namespace

PaintCanvas::PaintCanvas(QWidget *parent) : QWidget(parent), m_canvas(twipsPerPixel())
{
    setObjectName(QStringLiteral("picbox"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    follow();
}

void PaintCanvas::follow()
{
    const QSize size = m_canvas.pixelSize();
    setGeometry(platform::twipsToPixels(m_canvas.leftTwips()), platform::twipsToPixels(m_canvas.topTwips()), size.width(),
                size.height());
    setVisible(!size.isEmpty());
    update();
}

void PaintCanvas::paintEvent(QPaintEvent *event)
{
    m_dirty = QRect();
    QPainter painter(this);
    const QRect area = event->rect();
    // The widget is the image's size: the image covers every pixel it paints.
    if (m_canvas.image().isNull())
        painter.fillRect(area, Qt::white);
    else
        painter.drawImage(area.topLeft(), m_canvas.image(), area);
}

void PaintCanvas::mousePressEvent(QMouseEvent *event)
{
    Q_EMIT aboutToPaint();
    paintAt(event->position().toPoint());
    event->accept();
}

void PaintCanvas::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() == Qt::NoButton)
        return;
    paintAt(event->position().toPoint());
    event->accept();
}

void PaintCanvas::paintAt(QPoint at)
{
    if (m_canvas.isEmpty())
        return;
    m_canvas.paintDot(at, m_pen, m_colour);
    // The dots painted since the window last painted are shown together at the next paint:
    // one rectangle round all of them (inside the canvas), so a burst of mouse moves costs one
    // paint.
    const int reach = m_pen.width / 2 + 2;
    const QRect dot = QRect(at - QPoint(reach, reach), QSize(2 * reach + 1, 2 * reach + 1)) & rect();
    if (dot.isEmpty())
        return;
    m_dirty |= dot;
    update(m_dirty);
}

} // namespace paint
