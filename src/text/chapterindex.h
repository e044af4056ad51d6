#pragma once

#include "platform/keptfile.h"
#include "platform/textfile.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

// The chapter index "bookschap.txt" in the data folder: one record (book name, chapter count)
// per book, in book order.
namespace text {

inline constexpr auto chapterIndexFileName = "bookschap.txt";

// The chapter count recorded for `book` (names compared without regard to case; a later
// record wins). Nothing when the index cannot be read or has no usable record for the book.
// Reads the file on every call; ChapterIndex keeps it.
std::optional<int> chapterCount(const QString &dataFolder, const QString &book);

// The chapter index read once and kept: it is parsed again only when the file's size,
// modification time or identity changes (or another data folder is asked for).
class ChapterIndex
{
public:
    // As the free chapterCount. When the index cannot be read, `why` gets the reason.
    std::optional<int> chapterCount(const QString &dataFolder, const QString &book, platform::FileError *why = nullptr);

    // How many times the file was parsed, for callers that want to know the cache held.
    int parses() const { return m_parses; }

private:
    void refresh(const QString &dataFolder);

    QString m_folder;
    platform::KeptFile m_file;
    bool m_read = false;
    std::optional<platform::FileError> m_failure;
    QHash<QString, int> m_counts; // by case-folded name
    int m_parses = 0;
};

// The maintainer's rebuild: counts the marker lines of each book's file in the data folder
// itself (names cut to 8 characters) and appends one record per book. Books whose file is
// missing get no record. Returns the number of records written.
int buildChapterIndex(const QString &dataFolder, const QStringList &books);

} // namespace text
