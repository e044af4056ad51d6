/*
 * Draws the Paint window's small controls and turns mouse events on them into signals. Setters
 * store a new value and cause a repaint, and the paint handlers draw from that stored state. The
 * controls know nothing of the canvas or each other: whoever owns them connects their signals and
 * keeps a circle and the label over it in step.
 */
#include "paintwidgets.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace paint {

PictureControl::PictureControl(const QString &objectName, const QRect &place, QWidget *parent) : QWidget(parent)
{
    setObjectName(objectName);
    setGeometry(place);
    setCursor(Qt::PointingHandCursor);
}

void PictureControl::setPicture(const QImage &picture)
{
    // Copies of one QImage share a cacheKey, so passing the same picture again costs no smooth
    // rescale. An equal-looking image built separately has another key and is scaled anew.
    if (picture.cacheKey() == m_picture.cacheKey())
        return; // the same picture: its scaled copy stands
    m_picture = picture;
    m_shown = picture.isNull() ? QImage() : picture.scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    update();
}

void PictureControl::setBorder(bool border)
{
    m_border = border;
    update();
}

void PictureControl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (!m_shown.isNull())
        painter.drawImage(0, 0, m_shown);
    if (m_border) {
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(Qt::NoBrush);
        // A 1-px outline reaches one pixel past the rectangle's width and height, so without the
        // -1 the right and bottom edges would be cut off.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void PictureControl::mousePressEvent(QMouseEvent *event)
{
    event->accept();
}

void PictureControl::mouseReleaseEvent(QMouseEvent *event)
{
    // Dragging off the control before letting go cancels the click. The button is not checked.
    if (rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
    event->accept();
}

ColourCircle::ColourCircle(const QString &objectName, const QRect &place, QWidget *parent) : QWidget(parent)
{
    setObjectName(objectName);
    setGeometry(place);
}

void ColourCircle::setColour(QColor colour)
{
    m_colour = colour;
    update();
}

void ColourCircle::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(60, 45, 25), 1));
    painter.setBrush(m_colour);
    painter.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}


CircleLabel::CircleLabel(const QString &objectName, const QRect &place, QWidget *parent) : QLabel(parent)
{
    setObjectName(objectName);
    setGeometry(place);
    setAlignment(Qt::AlignCenter);
    setAttribute(Qt::WA_TranslucentBackground);
    setCursor(Qt::PointingHandCursor);
}

void CircleLabel::setTextColour(QColor colour)
{
    m_textColour = colour;
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, colour);
    setPalette(palette);
}

void CircleLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QPainterPath circle;
    circle.addEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
    painter.setClipPath(circle);
    painter.setPen(m_textColour);
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignCenter, text());
}

void CircleLabel::mousePressEvent(QMouseEvent *event)
{
    Q_EMIT pressed(event->button());
    event->accept();
}

} // namespace paint
