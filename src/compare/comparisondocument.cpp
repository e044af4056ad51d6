/*
 * Builds a printable QTextDocument from a ComparisonPage: a bold, enlarged title followed by a
 * bordered table with one header row and one row per verse pair. One cursor writes the title and
 * then inserts the table, and each cell is filled through a cursor of its own. The words to mark
 * are not worked out here: each row brings its spans from the earlier comparison, and they are
 * only turned into underlined, tinted runs.
 */
#include "comparisondocument.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

namespace compare {

namespace {

const QColor markBackground(0xff, 0xe6, 0x8c);

// Walks the spans once, writing the gap before each and then the span itself. They must be
// ascending, non-overlapping and inside the text. With "In the beginning" and span {3, 3}, it
// writes "In " plain, "the" marked, " beginning" plain. Without marks or spans the last line
// writes the whole text plain.
void insertMarked(QTextCursor &cursor, const QString &text, const QList<TextSpan> &spans, bool marks, const QTextCharFormat &plain)
{
    QTextCharFormat marked = plain;
    marked.setFontUnderline(true);
    marked.setBackground(markBackground);
    qsizetype at = 0;
    if (marks) {
        for (const TextSpan &span : spans) {
            cursor.insertText(text.mid(at, span.start - at), plain);
            cursor.insertText(text.mid(span.start, span.length), marked);
            at = span.start + span.length;
        }
    }
    cursor.insertText(text.mid(at), plain);
}

} // namespace

std::unique_ptr<QTextDocument> comparisonDocument(const ComparisonPage &page)
{
    auto document = std::make_unique<QTextDocument>();
    document->setDefaultFont(page.font);
    QTextCursor cursor(document.get());
    QTextCharFormat plain;
    plain.setFont(page.font);
    QTextCharFormat heading = plain;
    heading.setFontWeight(QFont::Bold);
    QTextCharFormat title = heading;
    // pointSizeF() is -1 for a font sized in pixels, so the title then takes a fixed 14 points.
    title.setFontPointSize(page.font.pointSizeF() > 0 ? page.font.pointSizeF() * 1.4 : 14);
    cursor.insertText(page.title, title);

    QTextTableFormat format;
    format.setHeaderRowCount(1);
    format.setCellPadding(4);
    format.setCellSpacing(0);
    format.setBorder(0.5);
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    format.setColumnWidthConstraints({QTextLength(QTextLength::PercentageLength, 8), QTextLength(QTextLength::PercentageLength, 46),
                                      QTextLength(QTextLength::PercentageLength, 46)});
    QTextTable *table = cursor.insertTable(int(page.rows.size()) + 1, 3, format);
    const QString headers[] = {QStringLiteral("Verse"), page.leftCaption, page.rightCaption};
    for (int column = 0; column < 3; ++column) {
        QTextCursor cell = table->cellAt(0, column).firstCursorPosition();
        cell.insertText(headers[column], heading);
    }
    for (qsizetype i = 0; i < page.rows.size(); ++i) {
        const VersePair &row = page.rows.at(i);
        const int tableRow = int(i) + 1;
        QTextCursor number = table->cellAt(tableRow, 0).firstCursorPosition();
        number.insertText(row.number, plain);
        QTextCursor left = table->cellAt(tableRow, 1).firstCursorPosition();
        insertMarked(left, row.left, row.difference.left, page.marks, plain);
        QTextCursor right = table->cellAt(tableRow, 2).firstCursorPosition();
        insertMarked(right, row.right, row.difference.right, page.marks, plain);
    }
    return document;
}

} // namespace compare
