#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The dictionary file "bbldic.dat": records of four fields, the word, its definition, the verse
// that uses it and that verse's reference. The program only reads it.
namespace dictionary {

inline const QString fileName = QStringLiteral("bbldic.dat");

// Failure numbers of a read, as the error report shows them; the file layer gives the others
// (70 no access, 75 a folder in the file's place, 7 too large).
inline constexpr int fileMissing = 53;    // the file is not there
inline constexpr int recordCutShort = 62; // the file ends inside a record

struct Entry
{
    QString word;
    QString definition;
    QString verse;
    QString reference;

    // What the example label shows: the verse, " :  " and its reference.
    QString example() const { return verse + QStringLiteral(" :  ") + reference; }
};

struct WordList
{
    QStringList words; // field 1 of every record read, in file order
    int error = 0;     // 0 when the whole file was read; the words before a failure stay
};

// The path of the dictionary file in the data folder, spelled as on disk.
QString filePath(const QString &dataFolder);

WordList readWords(const QString &dataFolder);

// The first record whose word equals `word` exactly (letter case counts). Nothing when there is
// none or the file cannot be read up to it.
std::optional<Entry> lookup(const QString &dataFolder, const QString &word);

} // namespace dictionary
