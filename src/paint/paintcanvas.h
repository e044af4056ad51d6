#pragma once

#include "canvas.h"
#include "pen.h"

#include <QWidget>

namespace paint {

// The canvas `picbox`: a widget that owns the canvas (picture, drawing, zoom, snapshots), the
// pen and the paint colour. A button press paints a dot
// with the pen settings taken just before (aboutToPaint()); a move with a button held paints
// a dot with the settings then in force.
class PaintCanvas : public QWidget
{
    Q_OBJECT
public:
    explicit PaintCanvas(QWidget *parent);

    Canvas &canvas() { return m_canvas; }
    const Canvas &canvas() const { return m_canvas; }
    PenSettings &pen() { return m_pen; }

    void setPaintColour(qint64 colour) { m_colour = colour; }

    // Size and place follow the canvas (its place inside the frame is kept in twips).
    void follow();

Q_SIGNALS:
    // A button went down on the canvas: the settings are read now.
    void aboutToPaint();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void paintAt(QPoint at);

    Canvas m_canvas;
    PenSettings m_pen;
    qint64 m_colour = 0;
    QRect m_dirty; // round the dots not painted on screen yet
};

} // namespace paint
