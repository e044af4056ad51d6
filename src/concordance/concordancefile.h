#pragma once

#include "platform/keptfile.h"
#include "platform/textfile.h"
#include "text/bookfile.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The concordance: a plain file of pairs (a word or phrase, one verse where it occurs), one file
// per version of the text. This is where its records are read and where the rules for the word
// list, a word's verses and a word's removal live.
namespace concordance {

inline constexpr auto kjvFileName = "CONCORD.DAT";
inline constexpr auto newFileName = "CONCORD2.DAT";
// At most this many word groups are listed; records behind them stay in the file. The shipped
// files hold every word of their text (some 12,500 each), so the cap lies well above that and
// only keeps a runaway file from filling the list without end.
inline constexpr int maxEntries = 50000;
// What a concordance file may hold: far above any real build (the shipped files are a few
// megabytes). Readers take files up to it; a change that would pass it is refused, never cut.
inline constexpr qint64 fileLimit = qint64(512) * 1024 * 1024;

struct Record
{
    QString word;
    QString reference;
    bool operator==(const Record &) const = default;
};

// "CONCORD.DAT" for the KJV, "CONCORD2.DAT" for the other version.
QString fileName(text::Version version);
// The version's concordance file in the data folder, spelled as on disk.
QString filePath(const QString &dataFolder, text::Version version);

// The records of a concordance text, read two fields at a time; a field left alone at the end
// (an odd field count) is no record.
QList<Record> parseRecords(const QString &text);

// One entry, in upper case, for the first record and for every record whose word differs from
// the word before it (case counts); at most maxEntries entries.
QStringList wordList(const QList<Record> &records);
// The references of every record whose word equals `word`, case aside, in file order.
QStringList referencesOf(const QList<Record> &records, const QString &word);
// The records whose word differs from `word`, case aside, in their order.
QList<Record> withoutWord(const QList<Record> &records, const QString &word);

// The records of `now` that `before` did not hold (a record there twice but once before is new
// once), leaving out those `built` holds already (word case aside) and repeats among them:
// what others added to a file while it was being built anew.
QList<Record> recordsAddedSince(const QByteArray &before, const QByteArray &now, const QByteArray &built);

// The record lines of `records`. A field the record form cannot hold has its double quotes
// turned into two apostrophes and its line ends into blanks.
QByteArray recordBytes(const QList<Record> &records);

// Why a concordance operation failed: the failure number of the program's error report
// (53: the file is missing) and the file it concerns.
struct Failure
{
    int number = 0;
    QString file;
};

// The failure of reading or writing `path` for the reason the file layer gave.
Failure failureOf(platform::FileError why, const QString &path);

// How a change of a concordance file went. Without a failure number, `reason` says what kept
// the file from changing (another copy changing it, the size limit).
struct ChangeResult
{
    bool ok = false;
    bool written = false;
    Failure failure;
    QString reason;
};

// Changes the file at `path` as one step no other copy of the program can come between: under
// the exclusive lock beside it, reads it anew (`current` is null when it does not exist) and
// hands it to `change`, which returns the new bytes, or nothing to leave it as it is (and may
// set `reason` to fail). Bytes beyond `limit` are refused; the file is replaced whole or not
// at all.
using Change = std::function<std::optional<QByteArray>(const QByteArray *current, QString *reason)>;
ChangeResult changeFile(const QString &path, const Change &change, qint64 limit = fileLimit);

// The parsed concordance files, kept between clicks and read again only when a file's size or
// modification time changed.
class Library
{
public:
    // A file's records, kept compact: runs of records with the same word share it, and the
    // references lie one after another in one text.
    struct Contents
    {
        struct Group
        {
            QString word;
            qsizetype first = 0; // index of its first record
            qsizetype count = 0;
        };
        QStringList words;         // the word list
        std::vector<Group> groups; // in file order
        QByteArray references;     // every record's reference, one after another, as UTF-8
        std::vector<qsizetype> ends; // where record i's reference ends in `references`
        // Upper-case word -> indexes of its groups.
        QHash<QString, std::vector<qsizetype>> index;

        qsizetype recordCount() const { return qsizetype(ends.size()); }
        QString reference(qsizetype record) const;
    };

    // The file's contents, or the failure that kept it from being read.
    std::shared_ptr<const Contents> read(const QString &path, Failure *failure = nullptr);
    QStringList referencesOf(const QString &path, const QString &word, Failure *failure = nullptr);
    // Forgets the file, so that the next read takes it from disk.
    void forget(const QString &path);

private:
    struct Entry
    {
        platform::KeptFile file;
        std::shared_ptr<const Contents> contents;
    };
    QHash<QString, Entry> m_entries;
};

// What adding search results did: how many records were written and how many were already in
// the file; or why nothing was written.
struct AppendResult
{
    bool ok = false;
    int added = 0;
    int alreadyThere = 0;
    Failure failure;
    QString reason; // a plain text for the user when !ok
};

// The word as it is recorded: a double quote becomes two apostrophes, line ends blanks.
QString recordedWord(const QString &word);

// Adds one record (word, reference) per reference to the version's concordance file. A record
// already there (word case aside, the same reference) is not written again. The file is written
// in one go, all of it as UTF-8 (a file in the old code page is converted), under its lock: on
// any failure it keeps its old content whole.
AppendResult appendResults(const QString &dataFolder, text::Version version, const QString &word,
                           const QStringList &references, qint64 limit = fileLimit);

// What removing a word did.
struct RemoveResult
{
    bool ok = false;
    int removed = 0;
    Failure failure;
    QString reason; // without a failure number: why nothing was removed
};

// Rewrites the version's concordance file without the records of `word` (case aside), keeping
// the others in their order, under the file's lock. When no record matches nothing is written;
// on a failed read or write the file is unchanged.
RemoveResult removeWord(const QString &dataFolder, text::Version version, const QString &word);

} // namespace concordance
