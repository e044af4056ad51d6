#pragma once

#include <QString>
#include <QStringList>
#include <QDateTime>
#include <QStringView>
#include <deque>
#include <optional>

// Book text files: one per book and version, lines of three kinds (chapter marker, verse line,
// title line), and the cut of one chapter for the reading view.
namespace text {

enum class Version { Kjv, New };

inline constexpr auto kjvFolderName = "KJV";
inline constexpr auto newFolderName = "NEW";
// A version folder may carry its full caption on the first line of this file.
inline constexpr auto captionFileName = "caption.txt";

// "Genesis.txt" for the KJV, "NGenesis.txt" for the other version.
QString bookFileName(const QString &stem, Version version);

// The chapter load compares "Chap" exactly.
bool isChapterMarker(QStringView line);
// The search and the concordance compare without regard to case.
bool isChapterMarkerAnyCase(QStringView line);
// A digit first and no "-" second.
bool isVerseLine(QStringView line);

// The lines the reading view shows for chapter `chapter`: the chapter's lines, then the line
// the cut stopped on (the next chapter's marker, or the book's last line). A chapter beyond
// the last gives the book's last line alone; an empty book gives one empty line.
QStringList cutChapter(const QStringList &bookLines, int chapter);

// The path of the book file of `stem` in `textFolder`; nothing when `stem` is not a book of the
// book table.
std::optional<QString> bookFilePath(const QString &textFolder, const QString &stem, Version version);

// Reads the book file of `stem` from `textFolder`. Nothing when `stem` is not a book of the
// book table or the file cannot be read.
std::optional<QStringList> readBookFile(const QString &textFolder, const QString &stem, Version version);

// readBookFile with a memory of the last few books read, so that moving between books does not
// read and split their files again. A file whose size or time changed on disk is read anew.
class BookFileCache
{
public:
    std::optional<QStringList> read(const QString &textFolder, const QString &stem, Version version);

private:
    struct Entry
    {
        QString path;
        qint64 size;
        QDateTime modified;
        QStringList lines;
    };
    static constexpr std::size_t capacity = 8;
    std::deque<Entry> m_entries;
};

// The version's full caption: the first line of the folder's caption file when there is one,
// else the version's own caption.
QString versionCaption(const QString &textFolder, Version version);

} // namespace text
