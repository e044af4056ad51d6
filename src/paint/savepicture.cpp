/*
 * Saves a painting as a picture file and, on request, a catalogue record. nameInUse reports
 * whether a name is taken; savePicture does not ask and replaces an existing file. It makes its
 * checks and builds the bitmap before touching the disk, then writes the picture and appends the
 * record last, so a failed append leaves one file to put back.
 */
#include "savepicture.h"

#include "pictures/catalogue.h"
#include "platform/imagebytes.h"
#include "platform/textfile.h"

#include <QFileInfo>

namespace paint {

namespace {
QString cataloguePath(const QString &dataFolder)
{
    return platform::resolvePath(dataFolder, QStringLiteral("pics2.dat"));
}
} // namespace

QString picturesFolder(const QString &dataFolder)
{
    return platform::resolvePath(dataFolder, QStringLiteral("pics"));
}

NameInUse nameInUse(const QString &dataFolder, const QString &name)
{
    NameInUse inUse;
    inUse.record = pictures::catalogueHasName(pictures::readCatalogue(cataloguePath(dataFolder)), name);
    const QString file = pictures::pictureFile(picturesFolder(dataFolder), name);
    // A name that can name no file gives an empty path, which counts as no file.
    inUse.file = !file.isEmpty() && QFileInfo::exists(file);
    return inUse;
}


SaveResult savePicture(const QString &dataFolder, const QString &name, const QImage &image, const QString &reference,
                       const QString &author, bool appendRecord)
{
    SaveResult result;
    const QString file = pictures::pictureFile(picturesFolder(dataFolder), name);
    if (file.isEmpty()) {
        result.message = QStringLiteral("\"%1\" cannot be the name of a picture file.").arg(name);
        return result;
    }
    const pictures::CatalogueRecord record{name, reference, author};
    // The record is tried out as a line first, so a field holding a double quote or line end is
    // refused while both files are still untouched.
    if (appendRecord && pictures::catalogueLine(record).isEmpty()) {
        result.message = QStringLiteral("The picture's name, reference or credit cannot be kept in the catalogue.");
        return result;
    }
    // The bytes are a bitmap although pictureFile ends the name in ".jpg", so the extension does
    // not tell the format.
    const QByteArray bytes = platform::bitmapBytes(image);
    if (bytes.isEmpty()) {
        result.message = QStringLiteral("The picture could not be made into a bitmap.");
        return result;
    }
    // This must be asked before the write, after which the file exists either way.
    const bool existed = QFileInfo::exists(file);
    // The old bytes are kept only for putting back should the record fail to go in.
    const std::optional<QByteArray> old = existed && appendRecord ? platform::readBytes(file) : std::nullopt;
    // Without the old bytes a failed append could not be undone. When no record is wanted, nothing
    // follows the write that could fail, so no copy is taken.
    if (existed && appendRecord && !old) {
        result.message = QStringLiteral("The picture file %1 cannot be read, so it is not replaced.").arg(file);
        return result;
    }
    if (!platform::replaceFile(file, bytes)) {
        result.message = QStringLiteral("The picture file %1 could not be written.").arg(file);
        return result;
    }
    if (appendRecord && !pictures::appendCatalogueRecord(cataloguePath(dataFolder), record)) {
        // No old bytes at this point means the file was new, since an unreadable one has already
        // returned; undoing then means removing it.
        const bool restored = old ? platform::replaceFile(file, *old) : platform::removeFile(file);
        result.message = restored ? QStringLiteral("The picture catalogue pics2.dat could not be written; nothing was saved.")
                                  : QStringLiteral("The picture catalogue pics2.dat could not be written, and the "
                                                   "picture file %1 could not be put back as it was.")
                                        .arg(file);
        return result;
    }
    result.saved = true;
    result.file = file;
    return result;
}

} // namespace paint
