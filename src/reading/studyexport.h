#pragma once

#include "text/bookfile.h"

#include <QByteArray>
#include <QList>
#include <QString>

// File › Export Study…: every bookmark and the notes of one folder, as one web page (HTML) and,
// beside it, a table of the bookmarks (CSV), both UTF-8.
namespace reading {

struct StudyBookmark
{
    QString name;
    QString book;
    QString chapter;
    QString firstVerse; // the chapter's first verse line; empty when it cannot be read
};

struct StudyNote
{
    QString name;
    QString text;
    QString problem; // why the note could not be read; empty when it was
};

struct Study
{
    QList<StudyBookmark> bookmarks; // in Bible order
    QList<StudyNote> notes;         // in the order the notes chooser lists them
    QString notesFolder;
};

// Reads every bookmark file of the data folder, in Bible order (book, then chapter, then name;
// bookmarks that name no book of the Bible last), each with the first verse of its chapter from
// `textFolder`, and every note file of `notesFolder`. Reads only.
Study gatherStudy(const QString &dataFolder, const QString &textFolder, text::Version version, const QString &notesFolder);

// Text for a web page: the five special characters as entities, and characters a page may not
// hold (NUL and the other control characters but tab and line ends) as U+FFFD.
QString escapeHtml(const QString &text);
// One CSV field: quoted (quotes doubled) when it holds a comma, a quote, a line end or blanks
// at its ends; a leading =, +, -, @ gets an apostrophe before it, so a spreadsheet never takes
// a name for a formula; characters a page may not hold as in escapeHtml.
QString csvField(const QString &text);

QByteArray studyHtml(const Study &study, const QString &title);
// A header line "Name,Book,Chapter", then one line per bookmark, CR LF ends, with a UTF-8 byte
// order mark so that spreadsheets read it as UTF-8.
QByteArray bookmarksCsv(const Study &study);

// The CSV file beside the page: the page's name with ".csv" in place of its extension.
QString csvPathFor(const QString &htmlPath);

// Writes the page and the CSV beside it, each through the safe replace; false with a sentence
// for the user in `why` when either could not be written.
bool writeStudy(const QString &htmlPath, const Study &study, QString *why = nullptr);

} // namespace reading
