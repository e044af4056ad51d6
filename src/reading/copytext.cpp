/*
 * Turns lines of the reading view back into book text and words the verses for copying.
 * joinViewLines undoes the view's cuts, versesOf parses the joined text into sorted, unique
 * verses, and the reference functions build on that list. They take the lowest number from its
 * front and the highest from its back, so a list from elsewhere must be in ascending order.
 */
#include "copytext.h"

#include "text/bookfile.h"

#include <algorithm>
#include <set>

namespace reading {

namespace {

// A line the view cut out of a longer one: it ends in a run of exactly the cut length.
bool endsInCut(const QString &line)
{
    if (line.size() < text::longestUnbrokenRun)
        return false;
    const qsizetype runStart = line.size() - text::longestUnbrokenRun;
    for (qsizetype i = runStart; i < line.size(); ++i) {
        if (line.at(i).isSpace())
            return false;
    }
    // A longer run fails here, since its tail follows a non-blank character; a run that fills the
    // whole line passes.
    return runStart == 0 || line.at(runStart - 1).isSpace();
}

} // namespace

QString joinViewLines(const QStringList &lines)
{
    QString joined;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0) {
            const bool cut = endsInCut(lines.at(i - 1)) && !lines.at(i).isEmpty() && !lines.at(i).at(0).isSpace();
            if (!cut)
                joined += u'\n';
        }
        joined += lines.at(i);
    }
    return joined;
}

QString versionTag(const QString &caption)
{
    // Skipping empty parts leaves no empty word, so at(0) below is in range even with doubled
    // blanks.
    const QStringList words = caption.split(u' ', Qt::SkipEmptyParts);
    if (words.size() < 2)
        return caption.trimmed();
    QString tag;
    for (const QString &word : words)
        tag += word.at(0).toUpper();
    return tag;
}

std::vector<Verse> versesOf(const QStringList &viewLines)
{
    std::vector<Verse> verses;
    std::set<int> seen;
    // Joined first, so the rest of a cut verse is neither lost nor, if it starts with digits,
    // taken for another verse.
    const QStringList lines = joinViewLines(viewLines).split(u'\n');
    for (const QString &line : lines) {
        if (!text::isVerseLine(line))
            continue;
        qsizetype digits = 0;
        while (digits < line.size() && line.at(digits).isDigit())
            ++digits;
        bool ok = false;
        const int number = line.left(digits).toInt(&ok);
        // Skips a number too large for int, and a repeat: the first line with a number wins.
        if (!ok || !seen.insert(number).second)
            continue;
        verses.push_back({number, line.mid(digits).trimmed()});
    }
    std::stable_sort(verses.begin(), verses.end(), [](const Verse &a, const Verse &b) { return a.number < b.number; });
    return verses;
}

QString verseRange(const QString &book, const QString &chapter, const std::vector<Verse> &verses)
{
    if (verses.empty())
        return QString();
    QString range = book + u' ' + chapter + u':' + QString::number(verses.front().number);
    if (verses.size() > 1)
        range += u'-' + QString::number(verses.back().number);
    return range;
}

QString referenceText(const QString &book, const QString &chapter, const std::vector<Verse> &verses, const QString &tag)
{
    if (verses.empty())
        return QString();
    return verseRange(book, chapter, verses) + QStringLiteral(" (") + tag + u')';
}

QString versesWithReference(const QString &book, const QString &chapter, const std::vector<Verse> &verses, const QString &tag)
{
    if (verses.empty())
        return QString();
    // The tag goes inside the reference's parentheses here, so this uses verseRange and not
    // referenceText, which adds its own pair.
    if (verses.size() == 1)
        return u'"' + verses.front().text + QStringLiteral("\" (") + verseRange(book, chapter, verses) + u' ' + tag + u')';
    QString copied = referenceText(book, chapter, verses, tag);
    for (const Verse &verse : verses)
        copied += u'\n' + QString::number(verse.number) + u' ' + verse.text;
    return copied;
}

} // namespace reading
