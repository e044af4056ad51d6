#pragma once

#include "concordancefile.h"
#include "search/textpass.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// The maintainer's concordance builder: a whole-text search for every line of the word list,
// its results kept as concordance records, the file replaced at the end.
namespace concordance {

inline constexpr auto wordListFileName = "conc.txt";
// Where the one-go builder puts its four-field records; it never touches the concordance.
inline constexpr auto fourFieldFileName = "CONCORD4.DAT";
inline constexpr auto copyFromFileName = "CONCORD2.DAT";
inline constexpr auto copyToFileName = "CONCORD22.DAT";
inline constexpr auto bookmarkFileName = "BKMK.DAT";

// The words of the word list file, blank lines left out.
std::optional<QStringList> readWordList(const QString &dataFolder, Failure *failure, QString *reason);

// Drives one whole-text pass per word, a step per tick, so that a timer can run it while the
// window stays responsive:
//
//     Builder builder(library);
//     if (builder.start(dataFolder, textFolder, version)) while (builder.tick()) {}
//
// The version, the text folder and the file written are fixed by start(). Records are gathered
// in memory and written in one safe replace after the last word, under the file's lock; records
// another copy of the program added meanwhile are kept behind them. A cancelled or failed build
// leaves the old file as it was, and so does one that would pass the file limit.
class Builder
{
public:
    enum class Form {
        Pairs,     // "word","Book 1 1" into the version's concordance file
        FourField  // " WORD","Book",1,1 into a file of its own, from the KJV text
    };
    enum class State { Idle, Running, Done, Cancelled, Failed };

    explicit Builder(search::BookLibrary &library);

    // Reads the word list and starts with its first word. False (and nothing started) when the
    // list is missing, unreadable or holds no word; failure() and reason() say why.
    bool start(const QString &dataFolder, const QString &textFolder, text::Version version,
               Form form = Form::Pairs, const QString &secondTerm = QString());
    // Stops; nothing is written.
    void cancel();

    // Moves the current word's pass on; when it ends, keeps its records and starts the next
    // word; after the last word writes the file. Returns whether there is more to do.
    bool tick();

    State state() const { return m_state; }
    bool running() const { return m_state == State::Running; }
    const QStringList &words() const { return m_words; }
    // Index of the word being searched, -1 before the first.
    int wordIndex() const { return m_index; }
    QString currentWord() const;
    const search::WholeTextPass &pass() const { return m_pass; }
    search::WholeTextPass &pass() { return m_pass; }
    // The file the build writes.
    const QString &target() const { return m_target; }
    int recordCount() const { return m_records; }
    const Failure &failure() const { return m_failure; }
    const QString &reason() const { return m_reason; }
    // What the file written may hold (the concordance limit unless set).
    void setFileLimit(qint64 bytes) { m_limit = bytes; }

private:
    void keepResults();
    void finish();

    search::WholeTextPass m_pass;
    State m_state = State::Idle;
    Form m_form = Form::Pairs;
    QString m_textFolder;
    text::Version m_version = text::Version::Kjv;
    QString m_second;
    QString m_target;
    QStringList m_words;
    int m_index = -1;
    QByteArray m_bytes;
    QByteArray m_startBytes; // the file as the build found it
    qint64 m_limit = fileLimit;
    int m_records = 0;
    Failure m_failure;
    QString m_reason;
};

// Copies the records of "CONCORD2.DAT" up to and including "Zion","1 Peter 2 6" (the whole
// file when it has no such record) into "CONCORD22.DAT", written anew. Returns how many
// records were copied, or nothing (and no file touched) on a failure: a failure number, or
// without one a reason.
std::optional<int> copyNewConcordance(const QString &dataFolder, Failure *failure, QString *reason = nullptr);

struct Bookmark
{
    QString name;
    QString book;
    QString chapter;
};

// The first record of "BKMK.DAT" named `name` exactly; nothing without a match or a file.
std::optional<Bookmark> findBookmark(const QString &dataFolder, const QString &name, Failure *failure = nullptr);
// The names of "BKMK.DAT", in file order.
QStringList bookmarkNames(const QString &dataFolder, Failure *failure = nullptr);

} // namespace concordance
