#pragma once

#include <QImage>
#include <QString>

// Saving a painting into the picture catalogue: the picture file first, through a safe
// replace, then its record; a failure leaves both files as they were.
namespace paint {

// The pictures folder of a data folder.
QString picturesFolder(const QString &dataFolder);

// What the catalogue already holds under a picture name.
struct NameInUse
{
    bool record = false; // a record's name matches (trimmed, case aside)
    bool file = false;   // the picture file exists
    bool any() const { return record || file; }
};
NameInUse nameInUse(const QString &dataFolder, const QString &name);

struct SaveResult
{
    bool saved = false;
    QString file;    // the picture file written
    QString message; // why it failed
};

// Writes `image` as a windows bitmap to the name's picture file, then, when `appendRecord`,
// appends the record (name, reference, author) to the catalogue. On any failure nothing is
// left changed: a picture file written before a failed append gets its old bytes back (or is
// removed when it was new).
SaveResult savePicture(const QString &dataFolder, const QString &name, const QImage &image, const QString &reference,
                       const QString &author, bool appendRecord);

} // namespace paint
