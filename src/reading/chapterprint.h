#pragma once

#include <QFont>
#include <QString>
#include <QStringList>
#include <memory>

class QTextDocument;

// The document that File › Print Chapter… prints: chapters of one book as text.
namespace reading {

// The lines of chapter `chapter` of a book file, without chapter marker lines; nothing for a
// chapter the book does not have.
QStringList printedLines(const QStringList &bookLines, int chapter);

// Chapters `first` to `last` of the book: each begins with its heading ("John 3"), which stays
// on the page of the chapter's first verse (they share a paragraph), and every verse is one
// paragraph, which the numbered pages of the printer seam keep whole. Black text in `font`; chapters the book does not
// have are left out. The document is empty when none is left.
std::unique_ptr<QTextDocument> chapterDocument(const QString &book, const QStringList &bookLines, int first, int last,
                                               const QFont &font);

} // namespace reading
