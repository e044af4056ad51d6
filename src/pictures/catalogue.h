#pragma once

#include <QList>
#include <QString>

// The picture catalogue "pics2.dat": one record line per picture (name, reference, author),
// the rules that tie a reference to a book and chapter, the book's picture list, and the one
// place that turns a picture name into its file.
namespace pictures {

struct CatalogueRecord
{
    QString name;      // the picture file's base name, as stored
    QString reference; // "Book Chapter: verse"
    QString author;    // credit text

    bool operator==(const CatalogueRecord &) const = default;
};

// A picture as the viewer hands it to Paint, and as Paint hands back the one it saved: the
// picture file, the viewer's title and caption, and the reference and credit of the thumbnail
// clicked last (which a new catalogue record takes).
struct PictureSelection
{
    QString file;
    QString title;     // the picture's name
    QString caption;   // its reference, as the viewer shows it
    QString reference; // of the thumbnail clicked last
    QString author;

    bool operator==(const PictureSelection &) const = default;
};

// The records of a catalogue text, line by line: each line's first three fields; a line with
// fewer is skipped, fields past the third are ignored.
QList<CatalogueRecord> parseCatalogue(const QString &text);
// The catalogue file's records; a missing or unreadable file is an empty catalogue.
QList<CatalogueRecord> readCatalogue(const QString &path);

// The reference begins with the book's name exactly (case counts).
bool belongsToBook(const QString &reference, const QString &book);
// The reference's chapter: after the book name and one more character, up to the first
// colon, read as a number; 0 when that is not a whole number from 1 up or is too big for an
// int.
int referenceChapter(const QString &reference, const QString &book);
// The reference without the book name and the one character after it ("3: 15").
QString shortReference(const QString &reference, const QString &book);

// The current book's pictures: its records in chapter order (records of one chapter in file
// order; names without trailing blanks; records with no chapter left out) and the highest
// chapter of the book's records.
struct BookPictures
{
    QList<CatalogueRecord> entries;
    int highestChapter = 0;
};
BookPictures buildBookPictures(const QList<CatalogueRecord> &records, const QString &book);
// The records that belong to the book, unchanged and in file order.
QList<CatalogueRecord> bookRecords(const QList<CatalogueRecord> &records, const QString &book);

// The index of the first entry named `name` (compared trimmed, case aside), or -1.
qsizetype entryNamed(const QList<CatalogueRecord> &entries, const QString &name);

// The index of the first entry in `chapter`, or -1.
qsizetype firstEntryOfChapter(const QList<CatalogueRecord> &entries, const QString &book, int chapter);

// The name is in the catalogue: compared trimmed, case aside.
bool catalogueHasName(const QList<CatalogueRecord> &records, const QString &name);

// The data folder's files of the catalogue: "pics2.dat", the pictures folder "pics" and the end
// marker "picend.jpg", each spelled as on disk.
QString cataloguePath(const QString &dataFolder);
QString picturesFolder(const QString &dataFolder);
QString endMarkerPath(const QString &dataFolder);

// A picture name can name a file: not empty after trailing blanks are dropped, and holding no
// '/', '\' or control character.
bool isPictureName(const QString &name);
// The picture file of a name, for readers and writers alike: name + ".jpg" in the pictures
// folder, matched without regard to case and spelled as on disk (a new file is spelled
// ".jpg"). Trailing blanks of the name are dropped. Empty when the name names no file.
QString pictureFile(const QString &picturesFolder, const QString &name);

// The record as one catalogue line (CR LF included); empty when a field holds a double quote
// or a line end, which the record form cannot carry.
QByteArray catalogueLine(const CatalogueRecord &record);
// Appends the record to the catalogue file (creating it), first ending the file's last line
// when it lacks a line end. False, with the file untouched, when the record cannot be written
// as a record line or the file cannot be read or appended.
bool appendCatalogueRecord(const QString &path, const CatalogueRecord &record);

} // namespace pictures
