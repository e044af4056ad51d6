#include "bookscan.h"

#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace search {

namespace {

constexpr char16_t typographicApostrophe = u'\u2019';

bool isAsciiLower(char c)
{
    return c >= 'a' && c <= 'z';
}

// The names hits carry: index 0 is the starting name, index i + 1 the name title line i gives.
QStringList bookNames(const PreparedBook &book, const QString &startName, Scope scope)
{
    QStringList names;
    names.reserve(book.titles.size() + 1);
    QString start = startName;
    if (scope == Scope::WholeText && !start.isEmpty())
        start[0] = start.at(0).toUpper();
    names.append(start);
    for (const QString &title : book.titles) {
        QString name = title;
        if (scope == Scope::OpenBook) {
            if (name.startsWith(u"song"))
                name = QStringLiteral("song");
        } else {
            name[0] = name.at(0).toUpper(); // a title line is never blank
        }
        names.append(name);
    }
    return names;
}

void appendFolded(QByteArray &out, QStringView text)
{
    const qsizetype size = text.size();
    qsizetype i = 0;
    while (i < size) {
        // Runs of ASCII go through a byte at a time; anything else through UTF-8 a character
        // (or a surrogate pair) at a time.
        const char16_t c = text[i].unicode();
        if (c < 0x80) {
            out.append(char(c >= u'A' && c <= u'Z' ? c + 32 : c));
            ++i;
            continue;
        }
        const qsizetype length = (QChar::isHighSurrogate(c) && i + 1 < size) ? 2 : 1;
        QString piece = text.sliced(i, length).toString();
        if (length == 1)
            piece[0] = foldChar(piece.at(0));
        else
            piece = piece.toLower();
        out.append(piece.toUtf8());
        i += length;
    }
}

bool isBlank(QStringView line)
{
    for (const QChar c : line) {
        if (!c.isSpace())
            return false;
    }
    return true;
}

} // namespace

QChar foldChar(QChar c)
{
    if (c.unicode() < 0x80)
        return (c >= u'A' && c <= u'Z') ? QChar(c.unicode() + 32) : c;
    if (c.unicode() == typographicApostrophe)
        return QLatin1Char('\'');
    return c.toLower();
}

QString fold(QStringView text)
{
    QString folded(text.size(), Qt::Uninitialized);
    QChar *out = folded.data();
    for (const QChar c : text)
        *out++ = foldChar(c);
    return folded;
}

QByteArray foldUtf8(QStringView text)
{
    QByteArray folded;
    folded.reserve(text.size());
    appendFolded(folded, text);
    return folded;
}

Finder::Finder(QByteArray needle)
    : m_needle(std::move(needle))
{
}

qsizetype Finder::find(const char *haystack, qsizetype end, qsizetype from) const
{
    const qsizetype n = m_needle.size();
    if (n == 0)
        return from <= end ? from : -1;
    const char *needle = m_needle.constData();
    const char first = needle[0];
    const char last = needle[n - 1];
    qsizetype pos = from;
#if defined(__SSE2__)
    const __m128i firsts = _mm_set1_epi8(first);
    const __m128i lasts = _mm_set1_epi8(last);
    for (; pos + n - 1 + 16 <= end; pos += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(haystack + pos));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(haystack + pos + n - 1));
        unsigned mask = unsigned(_mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, firsts), _mm_cmpeq_epi8(b, lasts))));
        while (mask) {
            const int bit = __builtin_ctz(mask);
            if (n <= 2 || std::memcmp(haystack + pos + bit + 1, needle + 1, std::size_t(n - 2)) == 0)
                return pos + bit;
            mask &= mask - 1;
        }
    }
#endif
    for (; pos + n <= end; ++pos) {
        if (haystack[pos] == first && haystack[pos + n - 1] == last
            && std::memcmp(haystack + pos, needle, std::size_t(n)) == 0)
            return pos;
    }
    return -1;
}

PreparedBook prepareBook(QStringView text)
{
    PreparedBook book;
    book.text.reserve(text.size() + text.size() / 64);
    int chapter = 0;
    int verse = 0;
    int title = -1;
    qsizetype lineStart = 0;
    const qsizetype size = text.size();
    while (lineStart < size) {
        qsizetype lineEnd = lineStart;
        while (lineEnd < size && text[lineEnd] != u'\n' && text[lineEnd] != u'\r')
            ++lineEnd;
        const QStringView line = text.sliced(lineStart, lineEnd - lineStart);
        // Past the line end: CR LF counts once.
        lineStart = lineEnd + ((lineEnd + 1 < size && text[lineEnd] == u'\r' && text[lineEnd + 1] == u'\n') ? 2 : 1);
        if (isBlank(line))
            continue;
        const qsizetype start = book.text.size();
        appendFolded(book.text, line);
        const char *folded = book.text.constData() + start;
        const qsizetype length = book.text.size() - start;
        const bool digitFirst = line.at(0).isDigit();
        if (digitFirst && !(line.size() > 1 && line.at(1) == u'-')) {
            ++verse;
            const void *blank = std::memchr(folded, ' ', std::size_t(length));
            const qsizetype from = blank ? static_cast<const char *>(blank) - folded : -1;
            book.verses.push_back({start, start + length, from, chapter, verse, title});
        } else if (length >= 4 && std::memcmp(folded, "chap", 4) == 0) {
            ++chapter;
            verse = 0;
        } else {
            book.titles.append(QString::fromUtf8(folded, length));
            title = int(book.titles.size()) - 1;
            chapter = 0;
            verse = 0;
        }
        book.text.append('\n');
    }
    return book;
}

PreparedBook prepareBook(const QStringList &lines)
{
    return prepareBook(QStringView(lines.join(QLatin1Char('\n'))));
}

ScanResult scanBook(const PreparedBook &book, const QString &bookName, Scope scope, const Terms &terms)
{
    ScanResult result;
    if (terms.first.isEmpty() && terms.second.isEmpty())
        return result;
    const bool wholeText = scope == Scope::WholeText;
    const QStringList names = bookNames(book, bookName, scope);
    const Finder second(' ' + foldUtf8(terms.second));
    const char *text = book.text.constData();

    // A verse line that passed the first term: the second decides, then it is counted and,
    // with a name to list it under, listed.
    auto take = [&](const PreparedBook::Verse &verse) {
        const QString &name = names.at(verse.title + 1);
        if (wholeText && name.isEmpty())
            return;
        if (second.find(text, verse.end, verse.start) < 0)
            return;
        ++result.count;
        if (!name.isEmpty())
            result.hits.append(name + QLatin1Char(' ') + QString::number(verse.chapter) + QLatin1Char(' ')
                               + QString::number(verse.verse));
    };

    if (terms.first.isEmpty()) {
        for (const auto &verse : book.verses)
            take(verse);
        return result;
    }

    const QString foldedFirst = fold(terms.first);
    if (foldedFirst.contains(u'\n') || foldedFirst.contains(u'\r'))
        return result; // no line holds a line end
    // The word-end rule only means something for a term that ends in a letter.
    const bool wordEnd = wholeText && foldedFirst.back().isLetter();
    const Finder first(' ' + foldUtf8(terms.first));
    const auto &verses = book.verses;
    const qsizetype end = book.text.size();
    std::size_t index = 0;
    qsizetype pos = 0;
    while (index < verses.size()) {
        pos = first.find(text, end, pos);
        if (pos < 0)
            break;
        while (index < verses.size() && verses[index].end <= pos)
            ++index;
        if (index == verses.size())
            break;
        const auto &verse = verses[index];
        const qsizetype lineFrom = verse.from < 0 ? verse.end : verse.start + verse.from;
        if (pos < lineFrom) { // before the verse text, or in a line that is not a verse
            pos = lineFrom;
            continue;
        }
        const qsizetype after = pos + first.size();
        if (wordEnd && after < verse.end && isAsciiLower(text[after])) {
            ++pos; // a longer word: try the next occurrence in the line
            continue;
        }
        take(verse);
        pos = verse.end;
        ++index;
    }
    return result;
}

ScanResult scanBook(const QStringList &lines, const QString &bookName, Scope scope, const Terms &terms)
{
    return scanBook(prepareBook(lines), bookName, scope, terms);
}

} // namespace search
