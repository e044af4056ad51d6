#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// What the reading view hands to the clipboard: its text as plain text, and verses with their
// reference ("John 3:16-17 (KJV)").
namespace reading {

// The view's lines as one plain text: lines joined by "\n", except where the view cut a long
// unbroken run into pieces (a line ending in a run of exactly the cut length, followed by a
// line that goes on without a blank), which are joined back as they stand in the book.
QString joinViewLines(const QStringList &lines);

// The short form of a version's caption: the initials of its words ("King James Version" gives
// "KJV", "World English Bible" gives "WEB"); a caption of one word stays as it is.
QString versionTag(const QString &caption);

struct Verse
{
    int number = 0;
    QString text; // without its number

    bool operator==(const Verse &) const = default;
};

// The verse lines among the view's lines, in Bible order, each verse once (the view repeats a
// book's last verse below its last chapter); chapter marker lines and other lines are left out.
std::vector<Verse> versesOf(const QStringList &viewLines);

// Where the verses are: "John 3:16" or "John 3:16-17"; empty without verses.
QString verseRange(const QString &book, const QString &chapter, const std::vector<Verse> &verses);
// "John 3:16-17 (KJV)".
QString referenceText(const QString &book, const QString &chapter, const std::vector<Verse> &verses, const QString &tag);
// One verse: "\"Jesus wept.\" (John 11:35 KJV)"; several: the reference on the first line, then
// each verse on a line with its number. Empty without verses.
QString versesWithReference(const QString &book, const QString &chapter, const std::vector<Verse> &verses, const QString &tag);

} // namespace reading
