#include "changelabel.h"

#include <QPaintEvent>
#include <QPainter>

ChangeLabel::ChangeLabel(const QString &text, QWidget *parent) : QFrame(parent), m_text(text)
{
    setAccessibleName(text);
}

void ChangeLabel::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    setAccessibleName(text);
    // A chain of writes often ends on the text shown (the book written empty, then again):
    // whether to repaint is asked once the writes are over, still before the window repaints
    // (its repaint request waits behind every event of normal priority).
    if (!m_repaintAsked) {
        m_repaintAsked = true;
        QMetaObject::invokeMethod(this, &ChangeLabel::repaintIfChanged, Qt::QueuedConnection);
    }
    Q_EMIT changed();
}

void ChangeLabel::repaintIfChanged()
{
    m_repaintAsked = false;
    if (m_painted != m_text)
        update();
}

void ChangeLabel::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    update();
}

void ChangeLabel::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.setFont(font());
    painter.drawText(contentsRect(), static_cast<int>(m_alignment), m_text);
    // A part repainted with another text leaves the label showing neither.
    if ((QRegion(rect()) - event->region()).isEmpty())
        m_painted = m_text;
    else if (m_painted != m_text)
        m_painted.reset();
}
