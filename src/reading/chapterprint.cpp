/*
 * Builds a printable document from a book's lines, taking chapter borders from the marker lines.
 * chapterDocument counts the markers, clamps the asked range to that count and gets the lines of
 * each chapter from printedLines. One cursor then writes them in order, a block per line, with the
 * heading inside a chapter's first block.
 */
#include "chapterprint.h"

#include "text/bookfile.h"

#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

namespace reading {

namespace {

int chapterCount(const QStringList &bookLines)
{
    int count = 0;
    for (const QString &line : bookLines) {
        if (text::isChapterMarker(line))
            ++count;
    }
    return count;
}

} // namespace

QStringList printedLines(const QStringList &bookLines, int chapter)
{
    if (chapter < 1 || chapter > chapterCount(bookLines))
        return {};
    QStringList lines = text::cutChapter(bookLines, chapter);
    lines.removeIf([](const QString &line) { return text::isChapterMarker(line); });
    return lines;
}

std::unique_ptr<QTextDocument> chapterDocument(const QString &book, const QStringList &bookLines, int first, int last,
                                               const QFont &font)
{
    auto document = std::make_unique<QTextDocument>();
    document->setDefaultFont(font);
    document->setMetaInformation(QTextDocument::DocumentTitle, first == last ? book + u' ' + QString::number(first)
                                                                             : book + u' ' + QString::number(first) + u'-'
                                                                                   + QString::number(last));
    QTextCharFormat body;
    body.setForeground(Qt::black);
    QTextCharFormat heading = body;
    heading.setFontWeight(QFont::Bold);
    // A 10 point font gives a 14 point heading, a gap of 3 below a paragraph and 15 above a later
    // chapter.
    heading.setFontPointSize(font.pointSizeF() * 1.4);
    const qreal lineGap = font.pointSizeF() * 0.3;

    QTextCursor cursor(document.get());
    bool firstBlock = true;
    const int total = chapterCount(bookLines);
    // With 21 chapters, a range of 0 to 2 takes 1 and 2, and 20 to 25 takes 20 and 21.
    for (int chapter = std::max(first, 1); chapter <= std::min(last, total); ++chapter) {
        const QStringList lines = printedLines(bookLines, chapter);
        if (lines.isEmpty())
            continue;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            QTextBlockFormat paragraph;
            paragraph.setBottomMargin(lineGap);
            if (i == 0)
                paragraph.setTopMargin(firstBlock ? 0 : font.pointSizeF() * 1.5);
            // A new document already holds one empty block; inserting another for the first line
            // would leave a blank paragraph on top.
            if (firstBlock) {
                cursor.setBlockFormat(paragraph);
                firstBlock = false;
            } else {
                cursor.insertBlock(paragraph, body);
            }
            if (i == 0) {
                // The heading shares the first verse's paragraph, so a page never ends on it.
                cursor.insertText(book + u' ' + QString::number(chapter), heading);
                // A line separator breaks the line within the block, where a newline would start a
                // new block.
                cursor.insertText(QString(QChar::LineSeparator), body);
            }
            cursor.insertText(lines.at(i), body);
        }
    }
    return document;
}

} // namespace reading
