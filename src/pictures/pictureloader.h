#pragma once

#include "platform/textfile.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>

#include <functional>

// Pictures as the strip and the viewer show them: read by their content (JPEG, BMP, PNG, ICO
// whatever the file is called), decoded straight at the size they are shown at, and kept in a
// small cache that notices when a file changes.
namespace pictures {

// The most pixels one picture's decode may work through (about 200 MB decoded). A picture whose
// header claims more is refused before any decoding starts, so a tiny file that claims
// 60000 x 60000 costs no more than reading its header.
inline constexpr qint64 decodeBudget = 50'000'000;

// The pixels a decoder works through to read the picture in `bytes`, of `size` by its header, at
// `scaled`: a sequential JPEG is scaled by eighths while it is decoded, but a progressive (or
// multi-scan) JPEG keeps every coefficient of the whole picture, and other formats decode whole.
qint64 decodePixels(const QByteArray &bytes, QSize size, QSize scaled);

// Decodes the picture in `bytes` by its content (JPEG, BMP, PNG, ICO, GIF whatever the file is
// called). `decodeSize` gives the size to decode at from the picture's own size. A null image
// when the bytes are no picture, are damaged, or their decode would pass the budget.
using DecodeSize = std::function<QSize(QSize)>;
QImage decodePicture(const QByteArray &bytes, const DecodeSize &decodeSize);
// The same for a file; null too when it is missing or cannot be read.
QImage readPicture(const QString &file, const DecodeSize &decodeSize);

// The picture in `file` for showing stretched over `size`: decoded straight at that size when
// the picture is at least twice as large in either direction, else at its own size (less than
// twice the shown size; the holder stretches it). A null image when the file is missing, not a
// picture, damaged, or too large to decode.
QImage loadPicture(const QString &file, QSize size);
// The same for a picture's bytes.
QImage decodeForShowing(const QByteArray &bytes, QSize size);

// The card drawn where a picture cannot be shown: a soft frame with `text` in its middle.
QImage noPictureCard(QSize size, const QString &text);

// Recently shown pictures by file and size; an entry counts only while the file keeps the
// stamp (size, modification time, identity) it had when it was decoded.
class PictureCache
{
public:
    explicit PictureCache(qsizetype capacity = 48);

    // As loadPicture(), from the cache when the file is unchanged.
    QImage load(const QString &file, QSize size);
    void clear();
    qsizetype decodes() const { return m_decodes; }

private:
    struct Entry
    {
        platform::FileStamp stamp;
        QImage image;
        quint64 used = 0;
    };
    qsizetype m_capacity;
    quint64 m_clock = 0;
    qsizetype m_decodes = 0;
    QHash<QString, Entry> m_entries;
};

} // namespace pictures
