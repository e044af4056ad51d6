#pragma once

// Pictures made in memory for the picture tests: encoded fixtures, headers that lie about the
// size, and colour checks on what a holder shows.
#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QImageWriter>
#include <QSize>
#include <cstdlib>

namespace picturefixtures {

inline QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (!writer.write(image))
        qFatal("cannot encode a %s fixture", format);
    return bytes;
}

inline QImage filled(QColor colour, QSize size = QSize(43, 50))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

inline QByteArray jpeg(QColor colour)
{
    return encoded(filled(colour), "jpeg");
}

// A small picture whose header claims `side` x `side`: a JPEG (baseline or progressive) or a
// PNG (its header's checksum made to match).
enum class Lying { Baseline, Progressive, Png };
inline QByteArray lyingHeader(Lying kind, int side = 60000)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, kind == Lying::Png ? "png" : "jpeg");
    writer.setProgressiveScanWrite(kind == Lying::Progressive);
    writer.setQuality(10);
    if (!writer.write(filled(Qt::gray, QSize(8, 8))))
        qFatal("cannot encode a lying header");
    const char big[2] = {char(side >> 8), char(side & 0xff)};
    if (kind == Lying::Png) {
        bytes.replace(16, 4, QByteArray(2, '\0') + QByteArray(big, 2));
        bytes.replace(20, 4, QByteArray(2, '\0') + QByteArray(big, 2));
        quint32 crc = 0xffffffffu;
        for (char c : bytes.mid(12, 17)) {
            crc ^= quint8(c);
            for (int k = 0; k < 8; ++k)
                crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
        }
        crc = ~crc;
        const char sum[4] = {char(crc >> 24), char(crc >> 16), char(crc >> 8), char(crc)};
        bytes.replace(29, 4, QByteArray(sum, 4));
    } else {
        const qsizetype sof = bytes.indexOf(kind == Lying::Progressive ? "\xff\xc2" : "\xff\xc0");
        if (sof < 0)
            qFatal("no frame header");
        bytes.replace(sof + 5, 2, QByteArray(big, 2));
        bytes.replace(sof + 7, 2, QByteArray(big, 2));
    }
    return bytes;
}

// The colour in the middle of a picture holder's image.
inline QColor middle(const QImage &image)
{
    return image.isNull() ? QColor() : image.pixelColor(image.width() / 2, image.height() / 2);
}

inline bool near(QColor a, QColor b)
{
    return a.isValid() && b.isValid() && std::abs(a.red() - b.red()) < 24 && std::abs(a.green() - b.green()) < 24
        && std::abs(a.blue() - b.blue()) < 24;
}

} // namespace picturefixtures
