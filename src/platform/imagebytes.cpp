/*
 * Encodes an image in memory through Qt's BMP writer.
 */
#include "imagebytes.h"

#include <QBuffer>
#include <QImageWriter>

namespace platform {

QByteArray bitmapBytes(const QImage &image)
{
    if (image.isNull())
        return {};
    QByteArray bytes;
    // Only an estimate: at width 5 it allows 27 bytes a row where the padded row takes 16.
    bytes.reserve(qsizetype(image.width() + 4) * image.height() * 3 + 1024); // 24-bit rows and the headers
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "bmp");
    if (!writer.write(image))
        return {};
    return bytes;
}

} // namespace platform
