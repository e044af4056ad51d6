/*
 * Checks on disk for the text folder and the chapter index and describes in words whichever is
 * absent.
 */
#include "missingdata.h"

#include "bookfile.h"
#include "chapterindex.h"
#include "platform/textfile.h"

#include <QFileInfo>

namespace text {

QStringList missingReadingData(const QString &dataFolder)
{
    QStringList missing;
    // isDir() is also false for a plain file of that name, so such a file counts as missing.
    if (!QFileInfo(platform::resolvePath(dataFolder, QString::fromLatin1(kjvFolderName))).isDir())
        missing.append(QStringLiteral("text folder \"%1\"").arg(QString::fromLatin1(kjvFolderName)));
    if (!QFileInfo(platform::resolvePath(dataFolder, QString::fromLatin1(chapterIndexFileName))).isFile())
        missing.append(QStringLiteral("chapter index \"%1\"").arg(QString::fromLatin1(chapterIndexFileName)));
    return missing;
}

} // namespace text
