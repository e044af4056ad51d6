#pragma once

#include "wordcompare.h"

#include <QList>
#include <QString>
#include <QStringList>

// One chapter of two versions side by side: its verses paired by number.
namespace compare {

struct Verse
{
    QString number; // the digits the line starts with, as written
    QString text;   // the rest of the line after the blanks that follow the number
    friend bool operator==(const Verse &, const Verse &) = default;
};

// The verse lines of chapter `chapter` (counted by the exact "Chap" markers, as the reading
// view counts them), in file order; marker and title lines are left out. Nothing when the
// book has no such chapter.
QList<Verse> chapterVerses(const QStringList &bookLines, int chapter);

// One row: a verse number and each version's text of it. A side that lacks the verse has
// no text (`inLeft`/`inRight` false).
struct VersePair
{
    QString number;
    QString left;
    QString right;
    bool inLeft = false;
    bool inRight = false;
    WordDifference difference; // empty unless both sides have the verse
    bool differs() const { return difference.differs(); }
};

// The verses of both sides paired by number (leading zeros aside), in ascending order; a
// number that a side repeats pairs its first line with the other side's first, its second
// with the second, and so on. Each pair present on both sides is compared word by word.
QList<VersePair> pairVerses(const QList<Verse> &left, const QList<Verse> &right);

} // namespace compare
