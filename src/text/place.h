#pragma once

#include "bookfile.h"

#include <QString>

namespace text {

// A place in the text: a chapter of a book in one version, and the verse (or run of verses)
// to land on when one was named.
struct Place
{
    Version version = Version::Kjv;
    QString book;      // a name of the book table
    int chapter = 1;
    int verse = 0;     // 0: no verse named; the chapter shows from its top
    int lastVerse = 0; // the last verse of a marked run within the chapter; 0: `verse` alone

    bool sameChapter(const Place &other) const
    {
        return version == other.version && chapter == other.chapter && book.compare(other.book, Qt::CaseInsensitive) == 0;
    }
    friend bool operator==(const Place &, const Place &) = default;
};

// "KJV" or "NEW", as the version folders are named.
QString versionName(Version version);

} // namespace text
