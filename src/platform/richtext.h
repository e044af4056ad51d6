#pragma once

#include <QByteArray>
#include <QString>

class QTextDocument;

// Loading a text file into a rich-text view: a file that begins with "{\rtf" is read as rich
// text, anything else as plain text (UTF-8 when valid, else Windows-1252).
namespace platform {

// The largest file loadRichTextFile() takes; a bigger one counts as unreadable.
inline constexpr qint64 maxRichTextFileBytes = 4 * 1024 * 1024;

bool isRichText(const QByteArray &bytes);

// Replaces the document's content with the file's. False, with the document untouched, when the
// file cannot be read (missing, not a regular file, too large).
bool loadRichTextFile(const QString &path, QTextDocument &document);

// Fills the document from rich text: paragraphs (\par, \line), bold, italic and underline,
// \'hh (Windows-1252), \uN with its fallback characters, \tab and the escaped symbols; the
// raw bytes of \binN are passed over. Groups that hold a destination (font and colour tables,
// pictures, \*...) are skipped. Never fails: whatever is not understood is left out. Works
// without recursion, so no nesting depth can exhaust the stack.
void readRichText(const QByteArray &rtf, QTextDocument &document);

} // namespace platform
