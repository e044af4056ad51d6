#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// Bookmark files: one per bookmark in the data folder, named after the bookmark with ".bkm",
// holding one record line of three texts: the name, the book, the chapter.
namespace notes {

struct Bookmark
{
    QString name;
    QString book;
    QString chapter;
};

// The first three fields of a bookmark file's content; anything behind them is ignored.
// Nothing when the content holds fewer than three fields.
std::optional<Bookmark> parseBookmark(const QByteArray &bytes);
// Reads the bookmark file of `name` in the data folder (through bookmarkFile()).
std::optional<Bookmark> readBookmark(const QString &dataFolder, const QString &name);

// The file's one record line; nothing when a text cannot be held by a record (a double quote,
// a line end).
std::optional<QByteArray> bookmarkRecord(const Bookmark &bookmark);

// The name part of a listed file name: the text without its last four characters (".bkm",
// ".not").
QString listedName(const QString &fileName);

// The files of `folder` whose names end in `extension` (".bkm"), in any letter case, hidden
// ones included, sorted as a file list shows them.
QStringList listFiles(const QString &folder, const QString &extension);

// A bookmark's place, checked before the reader moves there: the book table's spelling of the
// book and the chapter as a positive decimal number. Nothing when the book is not a book of
// the Bible or the chapter is not a number.
struct Place
{
    QString book;
    QString chapter;
};
std::optional<Place> bookmarkPlace(const QString &book, const QString &chapter);

} // namespace notes
