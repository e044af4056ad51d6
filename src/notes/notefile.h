#pragma once

#include <QByteArray>
#include <QString>

class QTextDocument;

// Note files: the editor's plain text, its line breaks written as CR LF, followed by one CR LF.
// The loader drops exactly that last line end again, so saving, loading and saving a note gives
// the same bytes.
namespace notes {

// What is written for the editor's text (lines separated by "\n").
QByteArray noteBytes(const QString &editorText);
// The editor's text for a file's content: the 8-bit text rule, then the one line end the
// writer adds is dropped; line breaks come back as "\n".
QString noteText(const QByteArray &bytes);
// The characters the editor shows, exactly: its paragraphs joined by "\n", every other
// character as it stands (no-break spaces, line separators, tabs, NULs). Unlike toPlainText(),
// which turns U+00A0 into a blank and U+2028 into a line break.
QString documentText(const QTextDocument &document);

} // namespace notes
