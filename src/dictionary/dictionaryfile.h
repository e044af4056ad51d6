#pragma once

#include "platform/keptfile.h"
#include "platform/textfile.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The dictionary file "bbldic.dat": records of four fields, the word, its definition, the verse
// that uses it and that verse's reference. The program only reads it.
namespace dictionary {

inline const QString fileName = QStringLiteral("bbldic.dat");

// Failure numbers of a read, as the error report shows them; the file layer gives the others
// (70 no access, 75 a folder in the file's place, 7 too large).
inline constexpr int fileMissing = platform::fileNotFound; // the file is not there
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

// The dictionary of one data folder. Every call looks at the file on disk and reads it again
// when it changed (platform::KeptFile), so what it gives is always the file's content; an
// unchanged file is not read and parsed again for every click. The records are kept as views
// into the file's text: a field becomes a string only when it is shown.
class Dictionary
{
public:
    explicit Dictionary(QString dataFolder);

    WordList words();
    // The first record whose word equals `word` exactly (letter case counts). Nothing when
    // there is none or the file cannot be read up to it.
    std::optional<Entry> lookup(const QString &word);

private:
    void refresh();

    struct Record
    {
        QStringView word, definition, verse, reference;
    };

    QString m_dataFolder;
    platform::KeptFile m_file; // the file read; empty: nothing read
    QString m_text;            // the file's text; every record views it
    QList<Record> m_records;   // the records before any failure
    QStringList m_words;       // their words as strings, made on the first words() after a read
    int m_error = 0;
};

// One-off reads of the data folder's file.
WordList readWords(const QString &dataFolder);
std::optional<Entry> lookup(const QString &dataFolder, const QString &word);

} // namespace dictionary
