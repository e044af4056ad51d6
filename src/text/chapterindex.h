#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The chapter index "bookschap.txt" in the data folder: one record (book name, chapter count)
// per book, in book order.
namespace text {

inline constexpr auto chapterIndexFileName = "bookschap.txt";

// The chapter count recorded for `book` (names compared without regard to case; a later
// record wins). Nothing when the index cannot be read or has no usable record for the book.
std::optional<int> chapterCount(const QString &dataFolder, const QString &book);

// The maintainer's rebuild: counts the marker lines of each book's file in the data folder
// itself (names cut to 8 characters) and appends one record per book. Books whose file is
// missing get no record. Returns the number of records written.
int buildChapterIndex(const QString &dataFolder, const QStringList &books);

} // namespace text
