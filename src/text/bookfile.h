#pragma once

#include "platform/keptfile.h"
#include "platform/textfile.h"

#include <QString>
#include <QStringList>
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
// book table (NotFound) or the file cannot be read (the reason in `why`).
std::optional<QStringList> readBookFile(const QString &textFolder, const QString &stem, Version version,
                                        platform::FileError *why = nullptr);

// readBookFile with a memory of the last few books read, so that moving between books does not
// read and split their files again. A file whose size, time or identity changed on disk is read
// anew. The memory holds at most `capacity` books and about `byteBudget` bytes of text; a book
// larger than the budget is read but not kept.
class BookFileCache
{
public:
    static constexpr std::size_t defaultCapacity = 8;
    static constexpr qint64 defaultByteBudget = qint64(48) * 1024 * 1024;

    explicit BookFileCache(std::size_t capacity = defaultCapacity, qint64 byteBudget = defaultByteBudget);

    std::optional<QStringList> read(const QString &textFolder, const QString &stem, Version version,
                                    platform::FileError *why = nullptr);

    std::size_t count() const { return m_entries.size(); }
    // The memory the kept books take, as counted against the budget.
    qint64 bytes() const { return m_bytes; }

    // What a book's lines are counted as: their text and a share for each line.
    static qint64 costOf(const QStringList &lines);

private:
    struct Entry
    {
        platform::KeptFile file;
        QStringList lines;
        qint64 cost;
    };
    void drop(std::deque<Entry>::iterator entry);

    std::size_t m_capacity;
    qint64 m_budget;
    qint64 m_bytes = 0;
    std::deque<Entry> m_entries;
};

// Laying out a line with no break opportunity costs time quadratic in its length, so the
// reading view shows a run of more than this many characters without a blank cut into lines of
// this length (copying from the view joins them again).
inline constexpr qsizetype longestUnbrokenRun = 2000;

// The version's full caption: the first line of the folder's caption file when there is one,
// else the version's own caption.
QString versionCaption(const QString &textFolder, Version version);

} // namespace text
