/*
 * Translates the last place to and from the text values of the preferences file. Reading is
 * strict: one bad value refuses the whole place, so no half-filled result gets out. Writing fills
 * the same four keys.
 */
#include "lastplace.h"

#include "booktable.h"

namespace text {

namespace {

// A whole decimal number within [low, high] and nothing else.
std::optional<int> wholeNumber(const QString &text, int low, int high)
{
    // Nine digits at most reach toInt(), and 999999999 still fits in an int.
    if (text.isEmpty() || text.size() > 9)
        return std::nullopt;
    for (QChar c : text) {
        // Refuses signs and blanks: "+3", "-1" and " 3" all fail.
        if (c < u'0' || c > u'9')
            return std::nullopt;
    }
    const int value = text.toInt();
    if (value < low || value > high)
        return std::nullopt;
    return value;
}

} // namespace

std::optional<LastPlace> readLastPlace(const QMap<QString, QString> &values)
{
    const QString version = values.value(QString::fromLatin1(lastVersionKey));
    LastPlace last;
    if (version == QLatin1String(kjvFolderName))
        last.place.version = Version::Kjv;
    else if (version == QLatin1String(newFolderName))
        last.place.version = Version::New;
    else
        return std::nullopt;
    last.place.book = bookTableName(values.value(QString::fromLatin1(lastBookKey)));
    const auto chapter = wholeNumber(values.value(QString::fromLatin1(lastChapterKey)), 1, 999);
    // A missing line counts as 0, while a missing chapter is empty text and refuses the place.
    const auto line = wholeNumber(values.value(QString::fromLatin1(lastLineKey), QStringLiteral("0")), 0, 99'999'999);
    if (last.place.book.isEmpty() || !chapter || !line)
        return std::nullopt;
    last.place.chapter = *chapter;
    last.topLine = *line;
    return last;
}

QMap<QString, QString> lastPlaceValues(const LastPlace &last)
{
    // A negative top line is stored as 0, because the reader refuses a minus sign.
    return {
        {QString::fromLatin1(lastVersionKey), versionName(last.place.version)},
        {QString::fromLatin1(lastBookKey), last.place.book},
        {QString::fromLatin1(lastChapterKey), QString::number(last.place.chapter)},
        {QString::fromLatin1(lastLineKey), QString::number(std::max(0, last.topLine))},
    };
}

} // namespace text
