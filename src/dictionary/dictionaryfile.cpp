/*
 * Serves the word list and single entries from one parsed copy of the file. Both words() and
 * lookup() call refresh() first, which parses again only when the file no longer matches the kept
 * stamp. The records are views into m_text, so text and records are replaced together and strings
 * are copied out before they leave the class.
 */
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
    const platform::KeptFile file(path);
    if (m_file.isFresh(path, file.stamp()))
        return;
    // Emptied first and set again only at the end, so a file that could not be read does not count
    // as fresh.
    m_file = {};
    m_records.clear();
    m_words.clear();
    m_text.clear();
    m_error = 0;
    platform::FileError why = platform::FileError::NotFound;
    const auto bytes = platform::readBytes(path, &why);
    if (!bytes) {
        m_error = platform::failureNumber(why);
        return;
    }
    // The reader must run over the member, not a local string, because the records keep pointing
    // into it.
    m_text = platform::decodeText(*bytes);
    platform::RecordReader reader(m_text);
    m_records.reserve(bytes->count('\n') + 1);
    while (!reader.atEnd()) {
        Record record;
        if (!reader.read(record.word) || !reader.read(record.definition) || !reader.read(record.verse)
            || !reader.read(record.reference)) {
            // The break still reaches the line that keeps the stamp: a cut file holds its whole
            // records and this error until it changes on disk.
            m_error = recordCutShort;
            break;
        }
        m_records.append(record);
    }
    m_file = file;
}

WordList Dictionary::words()
{
    refresh();
    // Every opening of the panel lists the words: made once per read, then shared.
    if (m_words.isEmpty() && !m_records.isEmpty()) {
        m_words.reserve(m_records.size());
        for (const Record &record : std::as_const(m_records))
            m_words.append(record.word.toString());
    }
    return WordList{m_words, m_error};
}

std::optional<Entry> Dictionary::lookup(const QString &word)
{
    refresh();
    for (const Record &record : std::as_const(m_records)) {
        if (record.word == word)
            return Entry{record.word.toString(), record.definition.toString(), record.verse.toString(), record.reference.toString()};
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
