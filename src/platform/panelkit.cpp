#include "panelkit.h"

#include "designfonts.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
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

namespace {

// Qt hands a fill of 96 or more row pieces at once to its threads; 40 rows keep even the two
// sides of a drawn rectangle (80 pieces) under that.
constexpr int bandSize = 40;

// Paints its scroll bar once per band along its length, each pass held to its band by the paint
// engine's own clip, which the style's clipping can only narrow: every pixel gets the same
// drawing as in one pass.
class BandPainter final : public QObject
{
public:
    explicit BandPainter(QScrollBar *bar) : QObject(bar), m_bar(bar) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_bar || event->type() != QEvent::Paint || m_inBand)
            return false;
        QPaintEngine *engine = nullptr;
        {
            QPainter probe(m_bar);
            engine = probe.paintEngine();
        }
        const QRegion whole = engine ? engine->systemClip() : QRegion();
        const QRect bounds = whole.boundingRect();
        const bool rows = m_bar->orientation() == Qt::Vertical;
        const int length = rows ? bounds.height() : bounds.width();
        if (whole.isEmpty() || length <= bandSize)
            return false;
        m_inBand = true;
        for (int start = 0; start < length; start += bandSize) {
            const QRect band = rows ? QRect(bounds.left(), bounds.top() + start, bounds.width(), bandSize)
                                    : QRect(bounds.left() + start, bounds.top(), bandSize, bounds.height());
            const QRegion part = whole & band;
            // An empty system clip would let the pass paint everywhere.
            if (part.isEmpty())
                continue;
            engine->setSystemClip(part);
            QCoreApplication::sendEvent(m_bar, event);
        }
        engine->setSystemClip(whole);
        m_inBand = false;
        return true;
    }

private:
    QScrollBar *m_bar;
    bool m_inBand = false;
};

} // namespace

void paintInBands(QScrollBar *bar)
{
    bar->installEventFilter(new BandPainter(bar));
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
