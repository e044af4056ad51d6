#pragma once

#include <QColor>
#include <QString>

class QTextDocument;

namespace search {

// Colours every occurrence of `text` in the document (no case matching; the straight and the
// typographic apostrophe match each other), in one edit block, and returns how many it
// coloured. Occurrences do not overlap; an empty text colours nothing. The colour stays until
// the document is loaded anew.
int hiliteall(QTextDocument *document, const QString &text, const QColor &colour);

} // namespace search
