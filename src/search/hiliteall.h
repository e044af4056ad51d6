#pragma once

#include <QColor>
#include <QString>

class QTextDocument;

namespace search {

// Colours every occurrence of `text` that begins a word (as the search finds it: at a line's
// start or after a character that is not a letter or a digit, so "god" in godly but not in
// ungodly) in the document, with no case matching (the straight and the typographic apostrophe
// match each other), in one edit block, and returns how many it coloured. Occurrences do not
// overlap; an empty text colours nothing. The colour stays until the document is loaded anew.
int hiliteall(QTextDocument *document, const QString &text, const QColor &colour);

} // namespace search
