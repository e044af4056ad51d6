#pragma once

#include "canvas.h"
#include "pen.h"

#include <QWidget>

namespace paint {

// The canvas `picbox`: a widget that owns the canvas (picture, drawing, zoom, snapshots), the
// pen and the paint colour, and whether anything was painted. A button press paints a dot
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

    qint64 paintColour() const { return m_colour; }
    void setPaintColour(qint64 colour) { m_colour = colour; }
    bool isModified() const { return m_modified; }
    void setModified(bool modified) { m_modified = modified; }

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
    bool m_modified = false;
};

} // namespace paint
