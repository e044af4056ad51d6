#include "panelkit.h"

#include "designfonts.h"

#include <QApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

PaintedPanel::PaintedPanel(const QString &objectName, const QRect &place, QColor top, QColor bottom, QWidget *parent,
                           double plainTop)
    : QFrame(parent), m_top(top), m_bottom(bottom), m_plainTop(plainTop)
{
    setObjectName(objectName);
    setGeometry(place);
}

void PaintedPanel::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, m_top);
    gradient.setColorAt(m_plainTop, m_top);
    gradient.setColorAt(1, m_bottom);
    painter.fillRect(rect(), gradient);
    painter.end();
    QFrame::paintEvent(event);
}

bool FeaturePanel::prepare(bool)
{
    return true;
}

WaitCursor::WaitCursor()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

WaitCursor::~WaitCursor()
{
    QApplication::restoreOverrideCursor();
}

MouseMoveStrip::MouseMoveStrip(const QString &objectName, const QRect &place, QWidget *parent) : QFrame(parent)
{
    setObjectName(objectName);
    setGeometry(place);
    setMouseTracking(true);
    setColours(this, Qt::white, QColor(0, 0, 255));
}

void MouseMoveStrip::mouseMoveEvent(QMouseEvent *event)
{
    Q_EMIT mouseMoved();
    event->accept();
}

QFont designFont(const QString &family, double points, bool bold)
{
    QFont font(platform::installedFamily(family));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

QLabel *makeLabel(const QString &objectName, const QString &caption, const QRect &place, QWidget *parent)
{
    auto *label = new QLabel(caption, parent);
    label->setObjectName(objectName);
    label->setGeometry(place);
    return label;
}

QPushButton *makeButton(const QString &objectName, const QString &caption, const QRect &place, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(objectName);
    button->setGeometry(place);
    return button;
}

void setColours(QWidget *widget, QColor text, QColor background)
{
    QPalette colours = widget->palette();
    colours.setColor(QPalette::WindowText, text);
    if (background.isValid()) {
        colours.setColor(QPalette::Window, background);
        widget->setAutoFillBackground(true);
    }
    widget->setPalette(colours);
}
