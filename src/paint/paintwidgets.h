#pragma once

#include <QLabel>
#include <QWidget>

// Small controls of the Paint window.
namespace paint {

// A picture control that reports a click (picpbs, imgs, IMGSPB): it shows a picture stretched
// to its size, optionally inside a single border.
class PictureControl : public QWidget
{
    Q_OBJECT
public:
    PictureControl(const QString &objectName, const QRect &place, QWidget *parent);

    void setPicture(const QImage &picture); // a null picture empties it
    const QImage &picture() const { return m_picture; }
    void setBorder(bool border);
    bool hasBorder() const { return m_border; }

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QImage m_picture;
    QImage m_shown; // scaled once to the control's size
    bool m_border = false;
};

// A palette circle `clrbox`: a filled circle of its colour.
class ColourCircle : public QWidget
{
    Q_OBJECT
public:
    ColourCircle(const QString &objectName, const QRect &place, QWidget *parent);
    void setColour(QColor colour);
    QColor colour() const { return m_colour; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_colour;
};

// The transparent label `clrboxs` over a palette circle: its caption holds the paint colour and
// is drawn in the circle's own colour, inside the circle only, so the number does not show.
class CircleLabel : public QLabel
{
    Q_OBJECT
public:
    CircleLabel(const QString &objectName, const QRect &place, QWidget *parent);
    void setTextColour(QColor colour);

Q_SIGNALS:
    void pressed(Qt::MouseButton button);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QColor m_textColour;
};

} // namespace paint
