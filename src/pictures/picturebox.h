#pragma once

#include <QFrame>
#include <QImage>

namespace pictures {

// An image holder that stretches its picture over its whole inside and reports clicks.
class PictureBox : public QFrame
{
    Q_OBJECT
public:
    PictureBox(const QString &objectName, const QRect &place, QWidget *parent);

    const QImage &image() const { return m_image; }
    void setImage(const QImage &image);
    // The inside that the picture covers, so a picture can be decoded at exactly that size.
    QSize pictureSize() const { return contentsRect().size(); }

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QImage m_image;
};

} // namespace pictures
