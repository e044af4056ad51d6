#include "concordancefile.h"

#include "platform/records.h"
#include "platform/textfile.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace concordance {

namespace {

using platform::fileNotFound;

// Bytes of the file, an empty file when it does not exist; nothing when it exists and cannot be
// read.
std::optional<QByteArray> existingBytes(const QString &path, Failure *failure)
{
    if (!QFileInfo::exists(path))
        return QByteArray();
    platform::FileError why{};
    auto bytes = platform::readBytes(path, &why);
    if (!bytes && failure)
        *failure = failureOf(why, path);
    return bytes;
}

QString holdable(QString value)
{
    value.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    value.replace(u'\r', u' ');
    value.replace(u'\n', u' ');
    value.replace(QStringLiteral("\""), QStringLiteral("''"));
    return value;
}

} // namespace

Failure failureOf(platform::FileError why, const QString &path)
{
    return {platform::failureNumber(why), path};
}

QString fileName(text::Version version)
{
    return QString::fromLatin1(version == text::Version::Kjv ? kjvFileName : newFileName);
}

QString filePath(const QString &dataFolder, text::Version version)
{
    return platform::resolvePath(dataFolder, fileName(version));
}

QList<Record> parseRecords(const QString &text)
{
    QList<Record> records;
    platform::RecordReader reader(text);
    Record record;
    while (reader.read(record.word) && reader.read(record.reference))
        records.append(record);
    return records;
}

QStringList wordList(const QList<Record> &records)
{
    QStringList words;
    QString previous;
    for (const Record &record : records) {
        if (words.size() >= maxEntries)
            break;
        if (record.word != previous)
            words.append(record.word.toUpper());
        previous = record.word;
    }
    return words;
}

QStringList referencesOf(const QList<Record> &records, const QString &word)
{
    const QString wanted = word.toUpper();
    QStringList references;
    for (const Record &record : records) {
        if (record.word.toUpper() == wanted)
            references.append(record.reference);
    }
    return references;
}

QList<Record> withoutWord(const QList<Record> &records, const QString &word)
{
    const QString wanted = word.toUpper();
    QList<Record> kept;
    kept.reserve(records.size());
    for (const Record &record : records) {
        if (record.word.toUpper() != wanted)
            kept.append(record);
    }
    return kept;
}

QByteArray recordBytes(const QList<Record> &records)
{
    QByteArray bytes;
    for (const Record &record : records)
        bytes += platform::recordLine({holdable(record.word), holdable(record.reference)});
    return bytes;
}

QString recordedWord(const QString &word)
{
    return holdable(word);
}

std::shared_ptr<const Library::Contents> Library::read(const QString &path, Failure *failure)
{
    const platform::KeptFile file(path);
    if (!file.exists()) {
        m_entries.remove(path);
        if (failure)
            *failure = {fileNotFound, path};
        return nullptr;
    }
    auto found = m_entries.find(path);
    if (found != m_entries.end() && found->file.isFresh(path, file.stamp()))
        return found->contents;

    platform::FileError why{};
    const auto textRead = platform::readText(path, &why);
    if (!textRead) {
        m_entries.remove(path);
        if (failure)
            *failure = failureOf(why, path);
        return nullptr;
    }
    auto contents = std::make_shared<Contents>();
    {
        platform::RecordReader reader(*textRead);
        // A pair line is some 25 characters, of which its reference is about half.
        contents->references.reserve(textRead->size() / 2);
        contents->ends.reserve(size_t(textRead->size() / 20));
        QStringView word;
        QStringView reference;
        while (reader.read(word) && reader.read(reference)) {
            if (contents->groups.empty() || contents->groups.back().word != word) {
                const QString upper = word.toString().toUpper();
                contents->index[upper].push_back(qsizetype(contents->groups.size()));
                contents->groups.push_back({word.toString(), contents->recordCount(), 0});
                if (contents->words.size() < maxEntries && (contents->groups.size() > 1 || !word.isEmpty()))
                    contents->words.append(upper);
            }
            ++contents->groups.back().count;
            contents->references += reference;
            contents->ends.push_back(contents->references.size());
        }
        contents->references.squeeze();
        contents->ends.shrink_to_fit();
    }
    m_entries.insert(path, {file, contents});
    return contents;
}

QString Library::Contents::reference(qsizetype record) const
{
    const qsizetype start = record > 0 ? ends[size_t(record - 1)] : 0;
    return references.mid(start, ends[size_t(record)] - start);
}

QStringList Library::referencesOf(const QString &path, const QString &word, Failure *failure)
{
    const auto contents = read(path, failure);
    if (!contents)
        return {};
    QStringList references;
    const auto found = contents->index.constFind(word.toUpper());
    if (found == contents->index.constEnd())
        return references;
    for (const qsizetype group : *found) {
        const Contents::Group &run = contents->groups[size_t(group)];
        for (qsizetype i = run.first; i < run.first + run.count; ++i)
            references.append(contents->reference(i));
    }
    return references;
}

void Library::forget(const QString &path)
{
    m_entries.remove(path);
}

AppendResult appendResults(const QString &dataFolder, text::Version version, const QString &word,
                           const QStringList &references)
{
    AppendResult result;
    if (references.isEmpty()) {
        result.reason = QStringLiteral("There are no search results to add to the Concordance.");
        return result;
    }
    const QString path = filePath(dataFolder, version);
    const auto old = existingBytes(path, &result.failure);
    if (!old) {
        result.reason = QStringLiteral("The Concordance file cannot be read.");
        return result;
    }

    const QString recorded = recordedWord(word);
    QSet<QPair<QString, QString>> present;
    for (const Record &record : parseRecords(platform::decodeText(*old)))
        present.insert({record.word.toUpper(), record.reference});

    QList<Record> fresh;
    for (const QString &reference : references) {
        const Record record{recorded, holdable(reference)};
        const QPair<QString, QString> key{record.word.toUpper(), record.reference};
        if (present.contains(key)) {
            ++result.alreadyThere;
            continue;
        }
        present.insert(key);
        fresh.append(record);
    }
    if (!fresh.isEmpty()) {
        QByteArray bytes = *old;
        if (!bytes.isEmpty() && !bytes.endsWith('\n') && !bytes.endsWith('\r'))
            bytes += "\r\n";
        bytes += recordBytes(fresh);
        platform::FileError why{};
        if (!platform::replaceFile(path, bytes, &why)) {
            result.failure = failureOf(why, path);
            result.reason = QStringLiteral("The Concordance file could not be written; it is unchanged.");
            return result;
        }
    }
    result.ok = true;
    result.added = int(fresh.size());
    return result;
}

RemoveResult removeWord(const QString &dataFolder, text::Version version, const QString &word)
{
    RemoveResult result;
    const QString path = filePath(dataFolder, version);
    if (!QFileInfo::exists(path)) {
        result.failure = {fileNotFound, path};
        return result;
    }
    platform::FileError why{};
    const auto textRead = platform::readText(path, &why);
    if (!textRead) {
        result.failure = failureOf(why, path);
        return result;
    }
    const QList<Record> records = parseRecords(*textRead);
    const QList<Record> kept = withoutWord(records, word);
    result.removed = int(records.size() - kept.size());
    if (result.removed > 0 && !platform::replaceFile(path, recordBytes(kept), &why)) {
        result.failure = failureOf(why, path);
        result.removed = 0;
        return result;
    }
    result.ok = true;
    return result;
}

} // namespace concordance
