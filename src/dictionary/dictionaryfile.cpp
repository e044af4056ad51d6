#include "dictionaryfile.h"

#include "platform/records.h"
#include "platform/textfile.h"

#include <QDateTime>

namespace dictionary {

QString filePath(const QString &dataFolder)
{
    return platform::resolvePath(dataFolder, fileName);
}

Dictionary::Dictionary(QString dataFolder) : m_dataFolder(std::move(dataFolder)) {}

void Dictionary::refresh()
{
    const QString path = filePath(m_dataFolder);
    const platform::FileStamp stamp = platform::fileStamp(path);
    if (stamp.exists && stamp == m_stamp && path == m_path && platform::settled(stamp))
        return;
    m_path = path;
    m_stamp = {};
    m_entries.clear();
    m_error = 0;
    platform::FileError why = platform::FileError::NotFound;
    const auto bytes = platform::readBytes(path, &why);
    if (!bytes) {
        m_error = platform::failureNumber(why);
        return;
    }
    platform::RecordReader reader(platform::decodeText(*bytes));
    m_entries.reserve(bytes->count('\n') + 1);
    QStringList fields;
    while (!reader.atEnd()) {
        if (!reader.read(4, fields)) {
            m_error = recordCutShort;
            break;
        }
        m_entries.append({std::move(fields[0]), std::move(fields[1]), std::move(fields[2]), std::move(fields[3])});
    }
    m_stamp = stamp;
}

WordList Dictionary::words()
{
    refresh();
    WordList list;
    list.error = m_error;
    list.words.reserve(m_entries.size());
    for (const Entry &entry : std::as_const(m_entries))
        list.words.append(entry.word);
    return list;
}

std::optional<Entry> Dictionary::lookup(const QString &word)
{
    refresh();
    for (const Entry &entry : std::as_const(m_entries)) {
        if (entry.word == word)
            return entry;
    }
    return std::nullopt;
}

WordList readWords(const QString &dataFolder)
{
    return Dictionary(dataFolder).words();
}

std::optional<Entry> lookup(const QString &dataFolder, const QString &word)
{
    return Dictionary(dataFolder).lookup(word);
}

} // namespace dictionary
