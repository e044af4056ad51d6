#include "pictureloader.h"

#include "platform/textfile.h"

#include <QBuffer>
#include <QImageReader>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace pictures {

namespace {

// A decode that would need more memory than this is refused, whatever the header claims.
constexpr int allocationLimitMb = 256;

QString cacheKey(const QString &file, QSize size)
{
    return QStringLiteral("%1x%2:%3").arg(size.width()).arg(size.height()).arg(file);
}

} // namespace

// The format by the file's first bytes, so the reader need not ask every image plugin; empty
// when unknown (the reader then looks for itself).
QByteArray formatOf(const QByteArray &bytes)
{
    if (bytes.startsWith("\xff\xd8"))
        return "jpeg";
    if (bytes.startsWith("\x89PNG"))
        return "png";
    if (bytes.startsWith("BM"))
        return "bmp";
    if (bytes.startsWith(QByteArray("\0\0\1\0", 4)))
        return "ico";
    if (bytes.startsWith("GIF8"))
        return "gif";
    return {};
}

namespace {

quint16 bigEndian16(const QByteArray &bytes, qsizetype at)
{
    return quint16((quint8(bytes[at]) << 8) | quint8(bytes[at + 1]));
}

// Whether libjpeg must hold the whole picture's coefficients while it decodes: a progressive
// frame, or a sequential one whose first scan carries fewer components than the frame (more
// scans follow). Anything the walk cannot follow counts as whole.
bool jpegDecodesWhole(const QByteArray &bytes)
{
    int frameComponents = -1;
    qsizetype at = 2; // after SOI
    while (at + 4 <= bytes.size()) {
        if (quint8(bytes[at]) != 0xff)
            return true;
        const quint8 marker = quint8(bytes[at + 1]);
        if (marker == 0xff) { // fill byte
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7)) { // no length
            at += 2;
            continue;
        }
        const int length = bigEndian16(bytes, at + 2);
        if (length < 2)
            return true;
        const qsizetype body = at + 4;
        const bool frame = marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
        if (frame) {
            if (marker != 0xc0 && marker != 0xc1) // progressive, lossless, hierarchical, arithmetic
                return true;
            if (body + 6 > bytes.size())
                return true;
            frameComponents = quint8(bytes[body + 5]);
        } else if (marker == 0xda) { // the first scan
            if (frameComponents < 0 || body >= bytes.size())
                return true;
            return quint8(bytes[body]) < frameComponents;
        }
        at += 2 + length;
    }
    return true;
}

} // namespace

qint64 decodePixels(const QByteArray &bytes, QSize size, QSize scaled)
{
    const qint64 whole = qint64(std::max(0, size.width())) * std::max(0, size.height());
    if (!scaled.isValid() || scaled.isEmpty() || scaled == size || formatOf(bytes) != "jpeg" || jpegDecodesWhole(bytes))
        return whole;
    // libjpeg decodes at n/8 of the size, the smallest n that still reaches the size asked for.
    const double fraction = std::max(double(scaled.width()) / size.width(), double(scaled.height()) / size.height());
    const qint64 eighths = std::clamp<qint64>(qint64(std::ceil(8 * fraction)), 1, 8);
    return ((size.width() * eighths + 7) / 8) * ((size.height() * eighths + 7) / 8);
}

QImage decodePicture(const QByteArray &bytes, const DecodeSize &decodeSize)
{
    if (bytes.isEmpty())
        return {};
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, formatOf(bytes));
    reader.setDecideFormatFromContent(true);
    reader.setAllocationLimit(allocationLimitMb);
    const QSize full = reader.size();
    if (!full.isValid() || full.isEmpty())
        return {};
    const QSize wanted = decodeSize ? decodeSize(full) : full;
    if (wanted.isEmpty() || decodePixels(bytes, full, wanted) > decodeBudget)
        return {};
    if (wanted != full)
        reader.setScaledSize(wanted);
    return reader.read();
}

QImage readPicture(const QString &file, const DecodeSize &decodeSize)
{
    if (file.isEmpty())
        return {};
    const auto bytes = platform::readBytes(file);
    return bytes ? decodePicture(*bytes, decodeSize) : QImage();
}

QImage decodeForShowing(const QByteArray &bytes, QSize size)
{
    if (size.isEmpty())
        return {};
    // A picture at least twice the shown size is decoded straight at that size, which lets
    // the JPEG decoder skip most of a large photo's work; a smaller one is decoded as it is
    // and stretched when it is drawn.
    bool large = false;
    QImage image = decodePicture(bytes, [&](QSize full) {
        large = full.width() >= 2 * size.width() || full.height() >= 2 * size.height();
        return large ? size : full;
    });
    if (image.isNull())
        return {};
    if (large && image.size() != size)
        image = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32 ? image
                                                                                            : image.convertToFormat(QImage::Format_RGB32);
}

QImage loadPicture(const QString &file, QSize size)
{
    if (file.isEmpty() || size.isEmpty())
        return {};
    const auto bytes = platform::readBytes(file);
    return bytes ? decodeForShowing(*bytes, size) : QImage();
}

QImage noPictureCard(QSize size, const QString &text)
{
    QImage card(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    QPainter p(&card);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = card.rect();
    QLinearGradient fill(r.topLeft(), r.bottomLeft());
    fill.setColorAt(0, QColor(0xf3, 0xea, 0xd6));
    fill.setColorAt(1, QColor(0xdc, 0xcc, 0xa8));
    p.fillRect(r, fill);
    const qreal m = std::max<qreal>(2, std::min(r.width(), r.height()) * 0.08);
    p.setPen(QPen(QColor(0x9a, 0x84, 0x5c), std::max<qreal>(1, m / 4), Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(r.adjusted(m, m, -m, -m), m, m);
    // A small framed landscape: the sign of a picture that is not there.
    const qreal w = r.width() * 0.42;
    const QRectF icon(r.center().x() - w / 2, r.height() * 0.26, w, w * 0.75);
    p.setPen(QPen(QColor(0x8a, 0x74, 0x4c), std::max<qreal>(1, w / 24)));
    p.setBrush(QColor(0xf8, 0xf2, 0xe4));
    p.drawRect(icon);
    QPainterPath hills;
    hills.moveTo(icon.left(), icon.bottom());
    hills.lineTo(icon.left() + icon.width() * 0.35, icon.top() + icon.height() * 0.45);
    hills.lineTo(icon.left() + icon.width() * 0.55, icon.top() + icon.height() * 0.7);
    hills.lineTo(icon.left() + icon.width() * 0.75, icon.top() + icon.height() * 0.35);
    hills.lineTo(icon.right(), icon.bottom());
    hills.closeSubpath();
    p.setBrush(QColor(0xb8, 0xa4, 0x78));
    p.drawPath(hills);
    p.setBrush(QColor(0xd9, 0x9a, 0x3c));
    p.setPen(Qt::NoPen);
    const qreal sun = icon.width() * 0.09;
    p.drawEllipse(QPointF(icon.left() + icon.width() * 0.22, icon.top() + icon.height() * 0.28), sun, sun);
    QFont font(QStringLiteral("Liberation Serif"));
    font.setItalic(true);
    font.setPixelSize(std::max(8, int(r.height() * 0.11)));
    p.setFont(font);
    p.setPen(QColor(0x6a, 0x56, 0x36));
    p.drawText(QRectF(r.left() + m, icon.bottom() + m / 2, r.width() - 2 * m, r.height() - icon.bottom() - 2 * m),
               Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, text);
    return card;
}

PictureCache::PictureCache(qsizetype capacity) : m_capacity(std::max<qsizetype>(1, capacity)) {}

QImage PictureCache::load(const QString &file, QSize size)
{
    if (file.isEmpty())
        return {};
    const platform::FileStamp stamp = platform::fileStamp(file);
    if (!stamp.exists)
        return {};
    const QString key = cacheKey(file, size);
    auto found = m_entries.find(key);
    if (found != m_entries.end() && found->stamp == stamp) {
        found->used = ++m_clock;
        return found->image;
    }
    ++m_decodes;
    Entry entry{stamp, loadPicture(file, size), ++m_clock};
    if (found == m_entries.end() && m_entries.size() >= m_capacity) {
        auto oldest = std::min_element(m_entries.begin(), m_entries.end(),
                                       [](const Entry &a, const Entry &b) { return a.used < b.used; });
        m_entries.erase(oldest);
    }
    m_entries.insert(key, entry);
    return entry.image;
}

void PictureCache::clear()
{
    m_entries.clear();
}

} // namespace pictures
