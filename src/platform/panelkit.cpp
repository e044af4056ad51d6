/*
 * Supplies the window's painted panels, its design fonts, labels and buttons, and helpers for
 * colours, the wait cursor and delayed work. Colours go through each widget's palette. Delayed
 * work passes from an event filter, which sees the first paint, to a zero timer that runs it from
 * the event loop.
 */
#include "panelkit.h"

#include "designfonts.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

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
    // With plainTop 0.25 and a height of 200, the upper 50 pixels stay m_top and the blend fills
    // the other 150.
    gradient.setColorAt(m_plainTop, m_top);
    gradient.setColorAt(1, m_bottom);
    painter.fillRect(rect(), gradient);
    // Ended here because the base class opens its own painter on this widget; the frame then lies
    // over the gradient.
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
    // Override cursors form a stack, so nested WaitCursor objects keep the hourglass until the
    // outermost one ends.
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
        // A child widget does not fill its background by default, so the palette colour alone
        // would not show.
        widget->setAutoFillBackground(true);
    }
    widget->setPalette(colours);
}

namespace {

// Watches one widget for its first paint, then hands the work to the event loop and goes.
class FirstPaintWatch final : public QObject
{
public:
    FirstPaintWatch(QWidget *widget, std::function<void()> work) : QObject(widget), m_work(std::move(work))
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_done) {
            m_done = true;
            watched->removeEventFilter(this);
            // With the widget as context, the work is dropped if the widget is destroyed before
            // the timer fires.
            QTimer::singleShot(0, watched, std::move(m_work));
            // Deferred, since this object's own eventFilter is still running.
            deleteLater();
        }
        return false;
    }

private:
    std::function<void()> m_work;
    bool m_done = false;
};

} // namespace

void afterFirstPaint(QWidget *widget, std::function<void()> work)
{
    // Not leaked: the watch is a child of the widget and goes with it if no paint ever comes.
    new FirstPaintWatch(widget, std::move(work));
}
