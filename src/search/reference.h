#pragma once

#include <QString>
#include <QStringView>
#include <optional>

namespace search {

// A verse reference as results and concordance records write it: "1 Samuel 3 4".
struct VerseReference
{
    QString book; // the book table's spelling
    int chapter = 0;
    int verse = 0;
};

// Reads a reference from its end: the last two blank-separated fields are whole numbers (the
// verse, then the chapter), and what comes before them, case aside, is a book of the book
// table. Anything else is not a reference.
std::optional<VerseReference> parseReference(QStringView text);

} // namespace search
