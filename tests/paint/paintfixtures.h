#pragma once

// Pictures made for the paint tests, and the colour number at a point of one.
#include "paint/pen.h"

#include <QColor>
#include <QImage>

namespace paintfixtures {

inline QImage filled(int width, int height, QColor colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

inline qint64 numberAt(const QImage &image, int x, int y)
{
    return paint::colourNumber(QColor(image.pixel(x, y)));
}

} // namespace paintfixtures
