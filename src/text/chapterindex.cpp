/*
 * Answers how many chapters a book has from the index file, and can add to that file by counting
 * marker lines in the book files. A question first brings the kept table up to date, then looks
 * the name up case-folded. A failed read is remembered as a reason rather than as an empty table,
 * so callers can tell it from an unknown book.
 */
#include "chapterindex.h"

#include "bookfile.h"
#include "platform/records.h"
#include "platform/textfile.h"

namespace text {

namespace {

QString indexPath(const QString &dataFolder)
{
    return platform::resolvePath(dataFolder, QString::fromLatin1(chapterIndexFileName));
}

// Every usable record, the last of each name kept.
QHash<QString, int> parseIndex(const QString &content)
{
    QHash<QString, int> counts;
    platform::RecordReader reader(content);
    QStringList record;
    while (reader.read(2, record)) {
        bool isNumber = false;
        const int value = record.at(1).trimmed().toInt(&isNumber);
        if (isNumber)
            counts.insert(record.at(0).toCaseFolded(), value);
    }
    return counts;
}

} // namespace

std::optional<int> chapterCount(const QString &dataFolder, const QString &book)
{
    return ChapterIndex().chapterCount(dataFolder, book);
}

void ChapterIndex::refresh(const QString &dataFolder)
{
    const QString path = indexPath(dataFolder);
    // Taken before the text is read, so a write landing in between shows as a change on the next
    // call.
    const platform::KeptFile file(path);
    if (m_read && dataFolder == m_folder && m_file.isFresh(path, file.stamp()))
        return;
    m_folder = dataFolder;
    m_file = file;
    m_read = true;
    // Emptied before the read, so a failure cannot leave counts from another folder behind.
    m_counts.clear();
    m_failure.reset();
    platform::FileError why{};
    const auto content = platform::readText(path, &why);
    if (!content) {
        m_failure = why;
        // Read again next time: the file may appear.
        m_read = false;
        return;
    }
    ++m_parses;
    m_counts = parseIndex(*content);
}

std::optional<int> ChapterIndex::chapterCount(const QString &dataFolder, const QString &book, platform::FileError *why)
{
    refresh(dataFolder);
    if (m_failure) {
        if (why)
            *why = *m_failure;
        return std::nullopt;
    }
    const auto found = m_counts.constFind(book.toCaseFolded());
    if (found == m_counts.constEnd())
        return std::nullopt;
    return *found;
}

int buildChapterIndex(const QString &dataFolder, const QStringList &books)
{
    const QString index = indexPath(dataFolder);
    int written = 0;
    for (const QString &book : books) {
        // The file name is cut but the record keeps the full name: "Deuteronomy" is counted in
        // "Deuteron.txt".
        const auto lines = platform::readLines(platform::resolvePath(dataFolder, book.left(8) + QStringLiteral(".txt")));
        if (!lines)
            continue;
        qint64 chapters = 0;
        for (const QString &line : *lines) {
            if (isChapterMarker(line))
                ++chapters;
        }
        // Appending leaves older records in place; after a second run the newer count wins,
        // because the parser's insert replaces the earlier one.
        if (platform::appendBytes(index, platform::recordLine({book, chapters})))
            ++written;
    }
    return written;
}

} // namespace text
