/*
 * Maps a book stem and version to a path, reads that file as lines and cuts one chapter out of
 * them. Both readBookFile and BookFileCache::read take their path from bookFilePath, so a stem
 * outside the book table ends there as NotFound before a file is read. The cache orders its deque
 * from most to least recently used, and m_bytes must stay equal to the sum of the entries' costs.
 */
#include "bookfile.h"

#include "booktable.h"
#include "platform/textfile.h"

#include <algorithm>

namespace text {

QString bookFileName(const QString &stem, Version version)
{
    return (version == Version::Kjv ? QString() : QStringLiteral("N")) + stem + QStringLiteral(".txt");
}

bool isChapterMarker(QStringView line)
{
    return line.startsWith(u"Chap");
}

bool isChapterMarkerAnyCase(QStringView line)
{
    return line.startsWith(u"chap", Qt::CaseInsensitive);
}

// The size test lets a line that is just "7" count as a verse line without reading a second
// character.
bool isVerseLine(QStringView line)
{
    return !line.isEmpty() && line.at(0).isDigit() && !(line.size() > 1 && line.at(1) == u'-');
}

// With the lines Title, Chap 1, 1 a, 2 b, Chap 2, 1 c, chapter 1 gives 1 a, 2 b, Chap 2, and
// chapter 2 gives 1 c. The chapter's own marker is stepped over, not shown.
QStringList cutChapter(const QStringList &bookLines, int chapter)
{
    // The line in hand walks the file; what it holds when the walk stops is shown last. It is
    // held by its index: a copy of every line walked past costs more than the cut itself.
    QStringList shown;
    qsizetype inHand = -1; // none yet: an empty book shows one empty line
    int counter = 0;
    qsizetype next = 0;
    const qsizetype count = bookLines.size();
    bool found = false;
    while (!found && next < count) {
        inHand = next++;
        if (!isChapterMarker(bookLines.at(inHand)))
            continue;
        ++counter;
        if (next >= count)
            break; // a marker on the last line: the chapter is empty
        inHand = next++;
        if (counter == chapter) {
            while (next < count && !isChapterMarker(bookLines.at(inHand))) {
                shown.append(bookLines.at(inHand));
                inHand = next++;
            }
            found = true;
        }
    }
    shown.append(inHand >= 0 ? bookLines.at(inHand) : QString());
    return shown;
}

std::optional<QString> bookFilePath(const QString &textFolder, const QString &stem, Version version)
{
    // The table's spelling goes into the path, so "genesis" and "Genesis" share one file name and
    // one cache entry.
    const QString book = bookTableName(stem);
    if (book.isEmpty())
        return std::nullopt;
    return platform::resolvePath(textFolder, bookFileName(book, version));
}

std::optional<QStringList> readBookFile(const QString &textFolder, const QString &stem, Version version,
                                        platform::FileError *why)
{
    const auto path = bookFilePath(textFolder, stem, version);
    if (!path) {
        if (why)
            *why = platform::FileError::NotFound;
        return std::nullopt;
    }
    return platform::readLines(*path, why);
}

BookFileCache::BookFileCache(std::size_t capacity, qint64 byteBudget) : m_capacity(capacity), m_budget(byteBudget) {}

qint64 BookFileCache::costOf(const QStringList &lines)
{
    // A line of 10 characters counts 20 + 24 + 32 = 76 bytes where a QString takes 24, so even
    // empty lines use up budget.
    qint64 cost = 0;
    for (const QString &line : lines)
        cost += line.size() * qint64(sizeof(QChar)) + qint64(sizeof(QString)) + 32;
    return cost;
}

void BookFileCache::drop(std::deque<Entry>::iterator entry)
{
    m_bytes -= entry->cost;
    m_entries.erase(entry);
}

std::optional<QStringList> BookFileCache::read(const QString &textFolder, const QString &stem, Version version,
                                               platform::FileError *why)
{
    const auto found = bookFilePath(textFolder, stem, version);
    if (!found) {
        if (why)
            *why = platform::FileError::NotFound;
        return std::nullopt;
    }
    const QString &path = *found;
    const platform::KeptFile file(path);
    const auto cached = std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry &entry) { return entry.file.path() == path; });
    if (cached != m_entries.end()) {
        if (cached->file.isFresh(path, file.stamp())) {
            // The most recent use goes to the front.
            std::rotate(m_entries.begin(), cached, cached + 1);
            // After the rotation `cached` may point at another entry; the one wanted is at the
            // front.
            return m_entries.front().lines;
        }
        // The stale entry goes before the new read, so a failed read leaves no old text behind.
        drop(cached);
    }
    auto lines = platform::readLines(path, why);
    if (!lines)
        return std::nullopt;
    const qint64 cost = costOf(*lines);
    // Tested before the eviction loop, which would otherwise empty the cache for a book that
    // cannot fit.
    if (cost > m_budget || m_capacity == 0)
        return lines;
    // With a budget of 100, entries of 30 and 60 (the older) and a new cost of 50, dropping the 60
    // is enough: 30 + 50 fits.
    while (!m_entries.empty() && (m_entries.size() >= m_capacity || m_bytes + cost > m_budget))
        drop(std::prev(m_entries.end()));
    m_entries.push_front({file, *lines, cost});
    m_bytes += cost;
    return lines;
}

QString versionCaption(const QString &textFolder, Version version)
{
    const auto lines = platform::readLines(platform::resolvePath(textFolder, QString::fromLatin1(captionFileName)));
    if (lines && !lines->isEmpty() && !lines->first().trimmed().isEmpty())
        return lines->first().trimmed();
    return version == Version::Kjv ? QStringLiteral("King James Version") : QStringLiteral("Revised Standard Version");
}

} // namespace text
