/*
 * Turns bookmarks into record lines and back, lists a folder's files by extension and checks a
 * stored place against the book table. Reading goes from name to path to bytes to three fields and
 * gives nothing at the first step that fails. Parsing keeps the texts as found; only
 * bookmarkPlace() judges whether they name a place.
 */
#include "bookmarks.h"

#include "names.h"
#include "platform/records.h"
#include "platform/textfile.h"
#include "text/booktable.h"

#include <QDir>

namespace notes {

std::optional<Bookmark> parseBookmark(const QByteArray &bytes)
{
    platform::RecordReader reader(platform::decodeText(bytes));
    QStringList fields;
    if (!reader.read(3, fields))
        return std::nullopt;
    return Bookmark{fields.at(0), fields.at(1), fields.at(2)};
}

std::optional<Bookmark> readBookmark(const QString &dataFolder, const QString &name)
{
    const NamedFile file = bookmarkFile(dataFolder, name);
    if (!file.ok())
        return std::nullopt;
    const auto bytes = platform::readBytes(file.path);
    if (!bytes)
        return std::nullopt;
    return parseBookmark(*bytes);
}

std::optional<QByteArray> bookmarkRecord(const Bookmark &bookmark)
{
    return platform::checkedRecordLine({bookmark.name, bookmark.book, bookmark.chapter});
}

QString listedName(const QString &fileName)
{
    // chopped() must not be asked for more than the text holds, so "ab" loses two characters and
    // gives an empty name.
    return fileName.chopped(qMin<qsizetype>(4, fileName.size()));
}

QStringList listFiles(const QString &folder, const QString &extension)
{
    // QDir takes an empty path for the current directory, whose files would be listed instead.
    if (folder.isEmpty())
        return {};
    QDir dir(folder);
    dir.setNameFilters({QStringLiteral("*") + extension});
    dir.setFilter(QDir::Files | QDir::Hidden | QDir::System);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    return dir.entryList();
}

std::optional<Place> bookmarkPlace(const QString &book, const QString &chapter)
{
    const QString known = text::bookTableName(book.trimmed());
    if (known.isEmpty())
        return std::nullopt;
    const QString number = chapter.trimmed();
    bool ok = false;
    const int value = number.toInt(&ok, 10);
    // toInt() accepts a leading plus, so "+3" is refused separately. "007" passes and is returned
    // as "7".
    if (!ok || value < 1 || number.startsWith(u'+'))
        return std::nullopt;
    return Place{known, QString::number(value)};
}

} // namespace notes
