/*
 * Reads, searches and rewrites the concordance files, whose text is a run of fields taken two at a
 * time. The free functions work on parsed lists of records, while Library keeps a compact parsed
 * copy per path for repeated lookups. Both operations that alter a file go through changeFile,
 * which takes the lock, reads the current bytes, asks a callback for the new ones and replaces the
 * file. appendResults and removeWord supply such callbacks, which leave their counts in a result
 * captured by reference. Lookup and removal compare words in upper case, whereas runs of records
 * are split on the exact spelling.
 */
#include "concordancefile.h"

#include "platform/filelock.h"
#include "platform/records.h"
#include "platform/textfile.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace concordance {

namespace {

using platform::fileNotFound;

// Makes a value fit one quoted field on one line. The CR LF pair goes first, so that it becomes
// one blank and not two: a"b, CR LF, c turns into a''b c. A second pass changes nothing, so text
// already converted may be passed again.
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

// Every version other than Kjv maps to the second file.
QString fileName(text::Version version)
{
    return QString::fromLatin1(version == text::Version::Kjv ? kjvFileName : newFileName);
}

QString filePath(const QString &dataFolder, text::Version version)
{
    return platform::resolvePath(dataFolder, fileName(version));
}

// The && stops at the first field that cannot be read, so a word without a reference is read into
// `record` but never appended.
QList<Record> parseRecords(const QString &text)
{
    QList<Record> records;
    platform::RecordReader reader(text);
    Record record;
    while (reader.read(record.word) && reader.read(record.reference))
        records.append(record);
    return records;
}

// Compares neighbours only, by exact spelling, so a word can be listed more than once: Abel, Abel,
// ABEL, Cain gives ABEL, ABEL, CAIN. An empty word in the first record equals the initial
// `previous` and gets no entry.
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

// The complement of referencesOf: the records dropped here are exactly those whose references it
// would return for the same word.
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

// Works in two passes: first it finds what `now` holds beyond `before`, counting repeats and
// minding case, then it drops what `built` already covers, with the word's case set aside.
QList<Record> recordsAddedSince(const QByteArray &before, const QByteArray &now, const QByteArray &built)
{
    using Key = QPair<QString, QString>;
    QHash<Key, int> old;
    for (const Record &record : parseRecords(platform::decodeText(before)))
        ++old[{record.word, record.reference}];
    QList<Record> added;
    QSet<QString> addedWords;
    for (const Record &record : parseRecords(platform::decodeText(now))) {
        const auto found = old.find({record.word, record.reference});
        // Each old record cancels one equal record of `now`. With a pair once in `before` and
        // three times in `now`, the count goes from 1 to 0 on the first and the other two are
        // taken as added.
        if (found != old.end() && *found > 0) {
            --*found;
            continue;
        }
        added.append(record);
        addedWords.insert(record.word.toUpper());
    }
    if (added.isEmpty())
        return added;
    // Only pairs whose word is among the added ones are collected, so the set stays small even
    // when `built` is a whole concordance.
    QSet<Key> there;
    platform::RecordReader reader(platform::decodeText(built));
    QStringView word;
    QStringView reference;
    while (reader.read(word) && reader.read(reference)) {
        const QString upper = word.toString().toUpper();
        if (addedWords.contains(upper))
            there.insert({upper, reference.toString()});
    }
    QList<Record> kept;
    for (const Record &record : added) {
        const Key key{record.word.toUpper(), record.reference};
        if (!there.contains(key)) {
            // Entering the key as it is kept makes a later repeat within `added` drop out too.
            there.insert(key);
            kept.append(record);
        }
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

// Gives callers the same form that recordBytes writes, so that a word can be compared with those
// in the file.
QString recordedWord(const QString &word)
{
    return holdable(word);
}

// Returns the kept contents while the file is unchanged, otherwise parses it anew in one pass. Any
// failure also drops the kept entry, so stale records are not served later. `failure` is written
// only on failure; a caller that tests its number must pass in a fresh one.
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
    auto bytes = platform::readBytes(path, &why, fileLimit);
    if (!bytes) {
        m_entries.remove(path);
        if (failure)
            *failure = failureOf(why, path);
        return nullptr;
    }
    // Read as UTF-8 bytes, so that the references are kept without being decoded: a file in the
    // old code page is decoded once and taken in its UTF-8 form.
    if (!QByteArrayView(*bytes).isValidUtf8())
        *bytes = platform::decodeText(*bytes).toUtf8();
    else if (bytes->startsWith("\xef\xbb\xbf"))
        bytes->remove(0, 3);
    auto contents = std::make_shared<Contents>();
    {
        platform::Utf8RecordReader reader(*bytes);
        // A pair line is some 25 bytes, of which its reference is about half.
        contents->references.reserve(bytes->size() / 2);
        contents->ends.reserve(size_t(bytes->size() / 20));
        QByteArrayView word;
        QByteArrayView reference;
        QByteArrayView groupWord;
        while (reader.read(word) && reader.read(reference)) {
            // The test for an empty list is needed for a first record with an empty word: it
            // equals the initial `groupWord`, yet a group must exist before back() is used below.
            if (contents->groups.empty() || groupWord != word) {
                groupWord = word;
                const QString text = QString::fromUtf8(word);
                const QString upper = text.toUpper();
                // A word may own several groups, when it recurs further down or in another case;
                // all of them hang on the one upper-case key.
                contents->index[upper].push_back(qsizetype(contents->groups.size()));
                // This record's end is not stored yet, so recordCount() is its own index, the
                // first of the group.
                contents->groups.push_back({text, contents->recordCount(), 0});
                // The cap and the rule for an empty first word match wordList. They limit only the
                // list: groups and index still take every record, so an unlisted word can be
                // looked up.
                if (contents->words.size() < maxEntries && (contents->groups.size() > 1 || !word.isEmpty()))
                    contents->words.append(upper);
            }
            ++contents->groups.back().count;
            contents->references += reference;
            contents->ends.push_back(contents->references.size());
        }
        // The reserved sizes were estimates; the surplus is given back because the contents stay
        // in memory.
        contents->references.squeeze();
        contents->ends.shrink_to_fit();
    }
    // Contents are shared, so a caller still holding the earlier ones keeps them intact when this
    // entry replaces them.
    m_entries.insert(path, {file, contents});
    return contents;
}

// A record starts where the one before it ends. With references of 7 and 8 bytes `ends` is 7, 15,
// so record 1 is the 8 bytes from offset 7. `record` must lie between 0 and recordCount() - 1.
QString Library::Contents::reference(qsizetype record) const
{
    const qsizetype start = record > 0 ? ends[size_t(record - 1)] : 0;
    return QString::fromUtf8(QByteArrayView(references).sliced(start, ends[size_t(record)] - start));
}

// An unknown word and a failed read both give an empty list; only `failure` tells them apart.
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

namespace {

// Whole mebibytes, rounded down by the integer division.
QString sizeText(qint64 bytes)
{
    return QStringLiteral("%1 MiB").arg(bytes / (1024 * 1024));
}

} // namespace

// The lock is a local taken before the read and kept until return, so `change` sees the very bytes
// that its result replaces. `ok` with `written` false means that `change` chose to leave the file
// alone.
ChangeResult changeFile(const QString &path, const Change &change, qint64 limit)
{
    ChangeResult result;
    const QString name = QFileInfo(path).fileName();
    const platform::FileLock lock(platform::lockPathFor(path));
    if (!lock.held()) {
        if (lock.busy())
            result.reason = QStringLiteral("%1 is being changed by another copy of the program; nothing has been written. "
                                           "Try again in a moment.").arg(name);
        else
            result.failure = failureOf(lock.error(), path);
        return result;
    }
    // A file that exists but cannot be read ends the change here. Passing it on as null would make
    // it look missing, and its records would be overwritten.
    std::optional<QByteArray> current;
    if (QFileInfo::exists(path)) {
        platform::FileError why{};
        current = platform::readBytes(path, &why, fileLimit);
        if (!current) {
            result.failure = failureOf(why, path);
            return result;
        }
    }
    const auto bytes = change(current ? &*current : nullptr, &result.reason);
    // A reason set by `change` wins over any bytes it returned.
    if (!result.reason.isEmpty())
        return result;
    if (bytes) {
        if (bytes->size() > limit) {
            result.reason = QStringLiteral("%1 would grow to %2, past the %3 the program reads; nothing has been written.")
                                .arg(name, sizeText(bytes->size()), sizeText(limit));
            return result;
        }
        platform::FileError why{};
        if (!platform::replaceFile(path, *bytes, &why)) {
            result.failure = failureOf(why, path);
            return result;
        }
        result.written = true;
    }
    result.ok = true;
    return result;
}

AppendResult appendResults(const QString &dataFolder, text::Version version, const QString &word,
                           const QStringList &references, qint64 limit)
{
    AppendResult result;
    if (references.isEmpty()) {
        result.reason = QStringLiteral("There are no search results to add to the Concordance.");
        return result;
    }
    const QString recorded = recordedWord(word);
    const QString wanted = recorded.toUpper();
    // The callback fills in the counts before anything is written, so they hold only once
    // changeFile reports success.
    const ChangeResult change = changeFile(filePath(dataFolder, version), [&](const QByteArray *current, QString *) {
        // The whole file in one encoding: read in its own, written as UTF-8.
        const QString text = current ? platform::decodeText(*current) : QString();
        QSet<QString> present; // the references the word already has
        platform::RecordReader reader(text);
        QStringView recordWord;
        QStringView reference;
        while (reader.read(recordWord) && reader.read(reference)) {
            if (recordWord.toString().toUpper() == wanted)
                present.insert(reference.toString());
        }
        QList<Record> fresh;
        for (const QString &reference : references) {
            const Record record{recorded, holdable(reference)};
            // `present` also grows with each reference accepted, so one given twice in
            // `references` is added once and counted once as already there.
            if (present.contains(record.reference)) {
                ++result.alreadyThere;
                continue;
            }
            present.insert(record.reference);
            fresh.append(record);
        }
        result.added = int(fresh.size());
        // Returning nothing leaves the file untouched, without even a change of encoding; the call
        // still succeeds, with `added` at 0.
        if (fresh.isEmpty())
            return std::optional<QByteArray>();
        QByteArray bytes = text.toUtf8();
        // Without this, a last line lacking its line end would run together with the first new
        // record.
        if (!bytes.isEmpty() && !bytes.endsWith('\n') && !bytes.endsWith('\r'))
            bytes += "\r\n";
        bytes += recordBytes(fresh);
        return std::optional<QByteArray>(std::move(bytes));
    }, limit);
    if (!change.ok) {
        // The callback may have counted records before the size check or the write failed, so the
        // counts are taken back.
        result.added = 0;
        result.alreadyThere = 0;
        result.failure = change.failure;
        result.reason = !change.reason.isEmpty() ? change.reason
                        : QStringLiteral("The Concordance file could not be written; it is unchanged.");
        return result;
    }
    result.ok = true;
    return result;
}

// Parses all records, filters them and writes the rest anew, so a lone field at the end of the
// file is not carried over.
RemoveResult removeWord(const QString &dataFolder, text::Version version, const QString &word)
{
    RemoveResult result;
    const QString path = filePath(dataFolder, version);
    bool missing = false;
    const ChangeResult change = changeFile(path, [&](const QByteArray *current, QString *) {
        if (!current) {
            // changeFile counts a callback that returns nothing as success, so the missing file
            // has to be noted here and turned into a failure afterwards.
            missing = true;
            return std::optional<QByteArray>();
        }
        const QList<Record> records = parseRecords(platform::decodeText(*current));
        const QList<Record> kept = withoutWord(records, word);
        // The difference in length is the number removed: 10 records with 7 kept gives 3.
        result.removed = int(records.size() - kept.size());
        if (result.removed == 0)
            return std::optional<QByteArray>();
        return std::optional<QByteArray>(recordBytes(kept));
    });
    if (missing) {
        result.failure = {fileNotFound, path};
        return result;
    }
    if (!change.ok) {
        result.removed = 0;
        result.failure = change.failure;
        result.reason = change.reason;
        return result;
    }
    result.ok = true;
    return result;
}

} // namespace concordance
