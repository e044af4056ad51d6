#include "reference.h"

#include "text/booktable.h"

namespace search {

namespace {

// Far above any chapter or verse, far below overflow.
constexpr qsizetype maxDigits = 6;

// The whole number after the last blank of `text`, and `text` cut back to before that blank.
std::optional<int> takeNumber(QStringView &text)
{
    const qsizetype blank = text.lastIndexOf(u' ');
    if (blank < 0)
        return std::nullopt;
    const QStringView digits = text.sliced(blank + 1);
    if (digits.isEmpty() || digits.size() > maxDigits)
        return std::nullopt;
    int value = 0;
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    text = text.first(blank);
    return value;
}

} // namespace

std::optional<VerseReference> parseReference(QStringView text)
{
    const auto verse = takeNumber(text);
    if (!verse)
        return std::nullopt;
    const auto chapter = takeNumber(text);
    if (!chapter)
        return std::nullopt;
    const QString book = text::bookTableName(text.toString());
    if (book.isEmpty())
        return std::nullopt;
    return VerseReference{book, *chapter, *verse};
}

} // namespace search
