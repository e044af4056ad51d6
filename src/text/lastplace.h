#pragma once

#include "place.h"

#include <QMap>
#include <QString>
#include <optional>

// The place kept in the preferences file for "Reopen Where I Left Off": the version, book,
// chapter and the first line in sight when the program last ended.
namespace text {

inline constexpr auto reopenKey = "reopen";
inline constexpr auto lastVersionKey = "lastPlace.version";
inline constexpr auto lastBookKey = "lastPlace.book";
inline constexpr auto lastChapterKey = "lastPlace.chapter";
inline constexpr auto lastLineKey = "lastPlace.line";

struct LastPlace
{
    Place place;
    int topLine = 0;
};

// The kept place when the values name one: "KJV" or "NEW", a book of the table (any case), a
// chapter from 1 and a line from 0 as whole decimal numbers. Nothing otherwise. Whether the
// chapter exists in the data is the reading area's to tell.
std::optional<LastPlace> readLastPlace(const QMap<QString, QString> &values);

// The values that keep `last`.
QMap<QString, QString> lastPlaceValues(const LastPlace &last);

} // namespace text
