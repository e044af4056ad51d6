/*
 * Keeps a text, paints it inside the frame and gives assistive technology the same text as its
 * name.
 */
#include "changelabel.h"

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
    update();
    // Comes last, so a handler that reads text() or writes again finds the new text already
    // stored.
    Q_EMIT changed();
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
}
