#pragma once

#include "fixture.h"
#include "text/bookfile.h"

#include <QDir>
#include <QRegularExpression>
#include <optional>

namespace fixture {

// The text of a verse of the shipped King James Version, from a reference such as
// "1 Samuel 3 4"; nothing when the book, chapter or verse is not there.
inline std::optional<QString> shippedVerse(const QString &reference)
{
    static const QRegularExpression form(QStringLiteral("^(.+) (\\d+) (\\d+)$"));
    const auto match = form.match(reference);
    if (!match.hasMatch())
        return std::nullopt;
    const QString folder = QDir(shippedDataFolder()).filePath(QString::fromLatin1(text::kjvFolderName));
    const auto lines = text::readBookFile(folder, match.captured(1), text::Version::Kjv);
    if (!lines)
        return std::nullopt;
    const int chapter = match.captured(2).toInt();
    const QString verse = match.captured(3) + u' ';
    bool inChapter = false;
    for (const QString &line : *lines) {
        if (text::isChapterMarker(line)) {
            inChapter = line == QStringLiteral("Chapter %1").arg(chapter);
            continue;
        }
        if (inChapter && line.startsWith(verse))
            return line.mid(verse.size());
    }
    return std::nullopt;
}

} // namespace fixture
