#include "dictionaryfile.h"

#include "platform/records.h"

#include <QDateTime>

namespace dictionary {

namespace {

// The file layer's text rule (UTF-8 when valid, else Windows-1252) with a fast path: UTF-8
// that decodes without a replacement character was valid. Anything in doubt takes the file
// layer's own decoder.
QString decode(const QByteArray &bytes)
{
    QString text = QString::fromUtf8(bytes);
    if (text.contains(QChar::ReplacementCharacter))
        return platform::decodeText(bytes);
    if (text.startsWith(QChar::ByteOrderMark))
        text.remove(0, 1);
    return text;
}

// A file changed within the last moments may change again without its stamp showing it (file
// times advance in steps of a clock tick): such a file is always read anew.
bool settled(const platform::FileStamp &stamp)
{
    constexpr qint64 settleNs = qint64(2) * 1000 * 1000 * 1000;
    return QDateTime::currentMSecsSinceEpoch() * 1000 * 1000 - stamp.modifiedNs > settleNs;
}

} // namespace

QString filePath(const QString &dataFolder)
{
    return platform::resolvePath(dataFolder, fileName);
}

Dictionary::Dictionary(QString dataFolder) : m_dataFolder(std::move(dataFolder)) {}

void Dictionary::refresh()
{
    const QString path = filePath(m_dataFolder);
    const platform::FileStamp stamp = platform::fileStamp(path);
    if (stamp.exists && stamp == m_stamp && path == m_path && settled(stamp))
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
    platform::RecordReader reader(decode(*bytes));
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
