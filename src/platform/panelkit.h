#pragma once

#include <functional>

#include <QColor>
#include <QFont>
#include <QFrame>

class QLabel;
class QPushButton;
class QScrollBar;

// A panel or area of the window with its painted background: a soft vertical gradient from
// `top` to `bottom`, optionally framed. `plainTop` is the share of the height kept in `top`.
class PaintedPanel : public QFrame
{
    Q_OBJECT
public:
    PaintedPanel(const QString &objectName, const QRect &place, QColor top, QColor bottom, QWidget *parent,
                 double plainTop = 0.0);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_top;
    QColor m_bottom;
    double m_plainTop;
};

// A feature's panel over the reading area. The host opens it: prepare() runs first (fill lists,
// read files) and may refuse, then the host shows it. The panel's own closer emits closed();
// the host then hides it and enables the feature buttons again.
class FeaturePanel : public PaintedPanel
{
    Q_OBJECT
public:
    using PaintedPanel::PaintedPanel;

    // Runs before the panel is shown; `fromButton` tells a feature button from a menu entry.
    // False keeps the panel hidden.
    virtual bool prepare(bool fromButton);

Q_SIGNALS:
    void closed();
};

// Runs `work` once, from the event loop, after `widget` has first painted: for work the first
// paint does not show, so that it never delays what the user sees first.
void afterFirstPaint(QWidget *widget, std::function<void()> work);

// Shows the hourglass for as long as it lives.
class WaitCursor
{
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

// The strip whose every mouse move counts as one event; it tracks the mouse without a button.
class MouseMoveStrip : public QFrame
{
    Q_OBJECT
public:
    MouseMoveStrip(const QString &objectName, const QRect &place, QWidget *parent);

Q_SIGNALS:
    void mouseMoved();

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
};

// A font of the window's design, in points (fractions allowed).
QFont designFont(const QString &family, double points, bool bold = true);

// Controls placed at their design places, named for finding them.
QLabel *makeLabel(const QString &objectName, const QString &caption, const QRect &place, QWidget *parent);
QPushButton *makeButton(const QString &objectName, const QString &caption, const QRect &place, QWidget *parent);

// Has a scroll bar drawn by the window's style in bands along its length, with the same pixels.
// Drawn in one pass, a long bar's gradient and edges go to Qt's painting threads: starting them
// (at the first paint) and waiting for them (at every paint) costs more than the drawing.
void paintInBands(QScrollBar *bar);

// Text colour and, when `background` is valid, a filled background of its own.
void setColours(QWidget *widget, QColor text, QColor background = QColor());
