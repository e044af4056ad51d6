/*
 * Folds the wanted text once and each block's text in turn, finds the matches that begin a word
 * and merges the colour into them through a single cursor.
 */
#include "hiliteall.h"

#include "bookscan.h"

#include <QStringMatcher>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace search {

int hiliteall(QTextDocument *document, const QString &text, const QColor &colour)
{
    if (!document || text.isEmpty())
        return 0;
    const QString wanted = fold(text);
    const QStringMatcher matcher(wanted);
    QTextCharFormat format;
    format.setForeground(colour);
    QTextCursor cursor(document);
    int count = 0;
    bool editing = false;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const QString line = fold(block.text());
        for (qsizetype pos = matcher.indexIn(line); pos >= 0;) {
            if (!startsWord(line, pos)) {
                // Moves on by one character, not by the whole term: a match that starts inside
                // this one may still begin a word.
                pos = matcher.indexIn(line, pos + 1);
                continue;
            }
            if (!editing) {
                cursor.beginEditBlock();
                editing = true;
            }
            // Offsets found in the folded line are applied to the unfolded block, so fold() must
            // keep each character's place.
            cursor.setPosition(block.position() + int(pos));
            cursor.setPosition(block.position() + int(pos + wanted.size()), QTextCursor::KeepAnchor);
            cursor.mergeCharFormat(format);
            ++count;
            pos = matcher.indexIn(line, pos + wanted.size());
        }
    }
    if (editing)
        cursor.endEditBlock();
    return count;
}

} // namespace search
