#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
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

// Reads the book file of `stem` from `textFolder`. Nothing when `stem` is not a book of the
// book table or the file cannot be read.
std::optional<QStringList> readBookFile(const QString &textFolder, const QString &stem, Version version);

// The first line of the folder's caption file, or nothing when there is none.
std::optional<QString> versionCaption(const QString &textFolder);

} // namespace text
