#include "dictionaryfile.h"

#include "platform/records.h"
#include "platform/textfile.h"

namespace dictionary {

namespace {

// The file's text, or the failure number when it cannot be read.
std::optional<QString> fileText(const QString &path, int &error)
{
    platform::FileError why = platform::FileError::NotFound;
    auto text = platform::readText(path, &why);
    if (!text)
        error = platform::failureNumber(why);
    return text;
}

} // namespace

QString filePath(const QString &dataFolder)
{
    return platform::resolvePath(dataFolder, fileName);
}

WordList readWords(const QString &dataFolder)
{
    WordList list;
    const auto text = fileText(filePath(dataFolder), list.error);
    if (!text)
        return list;
    platform::RecordReader reader(*text);
    QStringList fields;
    while (!reader.atEnd()) {
        if (!reader.read(4, fields)) {
            list.error = recordCutShort;
            break;
        }
        list.words.append(fields.at(0));
    }
    return list;
}

std::optional<Entry> lookup(const QString &dataFolder, const QString &word)
{
    int error = 0;
    const auto text = fileText(filePath(dataFolder), error);
    if (!text)
        return std::nullopt;
    platform::RecordReader reader(*text);
    QStringList fields;
    while (!reader.atEnd() && reader.read(4, fields)) {
        if (fields.at(0) == word)
            return Entry{fields.at(0), fields.at(1), fields.at(2), fields.at(3)};
    }
    return std::nullopt;
}

} // namespace dictionary
