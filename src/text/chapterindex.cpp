#include "chapterindex.h"

#include "bookfile.h"
#include "platform/records.h"
#include "platform/textfile.h"

namespace text {

std::optional<int> chapterCount(const QString &dataFolder, const QString &book)
{
    const auto content = platform::readText(platform::resolvePath(dataFolder, QString::fromLatin1(chapterIndexFileName)));
    if (!content)
        return std::nullopt;
    std::optional<int> count;
    platform::RecordReader reader(*content);
    QStringList record;
    while (reader.read(2, record)) {
        bool isNumber = false;
        const int value = record.at(1).trimmed().toInt(&isNumber);
        if (isNumber && record.at(0).compare(book, Qt::CaseInsensitive) == 0)
            count = value;
    }
    return count;
}

int buildChapterIndex(const QString &dataFolder, const QStringList &books)
{
    const QString indexPath = platform::resolvePath(dataFolder, QString::fromLatin1(chapterIndexFileName));
    int written = 0;
    for (const QString &book : books) {
        const auto lines = platform::readLines(platform::resolvePath(dataFolder, book.left(8) + QStringLiteral(".txt")));
        if (!lines)
            continue;
        qint64 chapters = 0;
        for (const QString &line : *lines) {
            if (isChapterMarker(line))
                ++chapters;
        }
        if (platform::appendBytes(indexPath, platform::recordLine({book, chapters})))
            ++written;
    }
    return written;
}

} // namespace text
