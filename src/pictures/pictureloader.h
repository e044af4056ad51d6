#pragma once

#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>

// Pictures as the strip and the viewer show them: read by their content (JPEG, BMP, PNG, ICO
// whatever the file is called), decoded straight at the size they are shown at, and kept in a
// small cache that notices when a file changes.
namespace pictures {

// The picture in `file` for showing stretched over `size`: decoded straight at that size when
// the picture is at least twice as large in either direction, else at its own size (less than
// twice the shown size; the holder stretches it). A null image when the file is missing, not a
// picture, damaged, or too large to decode.
QImage loadPicture(const QString &file, QSize size);

// The card drawn where a picture cannot be shown: a soft frame with `text` in its middle.
QImage noPictureCard(QSize size, const QString &text);

// Recently shown pictures by file and size; an entry counts only while the file keeps the
// size and modification time it had when it was decoded.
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
        qint64 bytes = -1;
        QDateTime modified;
        QImage image;
        quint64 used = 0;
    };
    qsizetype m_capacity;
    quint64 m_clock = 0;
    qsizetype m_decodes = 0;
    QHash<QString, Entry> m_entries;
};

} // namespace pictures
