#pragma once

#include "place.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <functional>
#include <optional>

// What people type to name a place: a book in any case and spacing, by its name or a common
// abbreviation ("Gen", "1 Sam", "I Sam", "First Samuel", "Ps", "Revelations"), then a chapter
// and an optional verse or run of verses: "John 3:16", "John 3.16", "John 3 16", "Ps 23:1-4",
// "John 3:16-4:2". In a book of one chapter a lone number is the verse ("Jude 5").
namespace text {

// How many chapters a book has and how many verses a chapter has; a function may be empty, and
// nothing means "not known", in which case only the numbers below 1 are refused.
struct ReferenceLimits
{
    std::function<std::optional<int>(const QString &book)> chapterCount;
    std::function<std::optional<int>(const QString &book, int chapter)> verseCount;
};

struct ReferenceReading
{
    // The place read (in the default version: the caller chooses the version). A run across
    // chapters marks from its first verse to the end of its first chapter.
    std::optional<Place> place;
    // Why nothing was read, as a sentence for the reader.
    QString problem;
    // The books an ambiguous name could mean, in book order (the problem names them too).
    QStringList candidates;
};

// The longest text read as a reference; anything longer is refused at once.
inline constexpr qsizetype longestReference = 200;

ReferenceReading readReference(QStringView typed, const ReferenceLimits &limits = {});

// The book a typed name means (any case, blanks and full stops ignored, an abbreviation or the
// start of exactly one book's name); empty when none, with the candidates when several.
QString bookOfName(QStringView name, QStringList *candidates = nullptr);

// The books of one chapter, where "Jude 5" is verse 5.
bool isSingleChapterBook(const QString &book);

// The reference as the program writes it: "John 3:16", "Psalms 23:1-4", "Genesis 1", "Jude"
// (a book of one chapter with no verse); readReference reads it back as the same place.
QString referenceText(const Place &place);

} // namespace text
