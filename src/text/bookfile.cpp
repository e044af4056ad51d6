#include "bookfile.h"

#include "booktable.h"
#include "platform/textfile.h"

#include <QFileInfo>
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

bool isVerseLine(QStringView line)
{
    return !line.isEmpty() && line.at(0).isDigit() && !(line.size() > 1 && line.at(1) == u'-');
}

QStringList cutChapter(const QStringList &bookLines, int chapter)
{
    // The line in hand walks the file; what it holds when the walk stops is shown last.
    QStringList shown;
    QString inHand;
    int counter = 0;
    qsizetype next = 0;
    const qsizetype count = bookLines.size();
    bool found = false;
    while (!found && next < count) {
        inHand = bookLines.at(next++);
        if (!isChapterMarker(inHand))
            continue;
        ++counter;
        if (next >= count)
            break; // a marker on the last line: the chapter is empty
        inHand = bookLines.at(next++);
        if (counter == chapter) {
            while (next < count && !isChapterMarker(inHand)) {
                shown.append(inHand);
                inHand = bookLines.at(next++);
            }
            found = true;
        }
    }
    shown.append(inHand);
    return shown;
}

std::optional<QString> bookFilePath(const QString &textFolder, const QString &stem, Version version)
{
    const QString book = bookTableName(stem);
    if (book.isEmpty())
        return std::nullopt;
    return platform::resolvePath(textFolder, bookFileName(book, version));
}

std::optional<QStringList> readBookFile(const QString &textFolder, const QString &stem, Version version)
{
    const auto path = bookFilePath(textFolder, stem, version);
    return path ? platform::readLines(*path) : std::nullopt;
}

std::optional<QStringList> BookFileCache::read(const QString &textFolder, const QString &stem, Version version)
{
    const auto found = bookFilePath(textFolder, stem, version);
    if (!found)
        return std::nullopt;
    const QString &path = *found;
    const QFileInfo file(path);
    const auto cached = std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry &entry) { return entry.path == path; });
    if (cached != m_entries.end()) {
        if (file.exists() && cached->size == file.size() && cached->modified == file.lastModified())
            return cached->lines;
        m_entries.erase(cached);
    }
    auto lines = platform::readLines(path);
    if (!lines)
        return std::nullopt;
    if (m_entries.size() == capacity)
        m_entries.pop_back();
    m_entries.push_front({path, file.size(), file.lastModified(), *lines});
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
