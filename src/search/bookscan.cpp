#include "bookscan.h"

#include "text/bookfile.h"

#include <QStringMatcher>

namespace search {

namespace {

constexpr char16_t typographicApostrophe = u'\u2019';

bool isBlank(QStringView line)
{
    for (const QChar c : line) {
        if (!c.isSpace())
            return false;
    }
    return true;
}

bool isAsciiLower(QChar c)
{
    return c >= u'a' && c <= u'z';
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

PreparedBook prepareBook(const QStringList &lines)
{
    PreparedBook book;
    qsizetype total = 0;
    for (const QString &line : lines)
        total += line.size() + 1;
    book.text.reserve(total);
    int chapter = 0;
    int verse = 0;
    int title = -1;
    for (const QString &line : lines) {
        if (isBlank(line))
            continue;
        const qsizetype start = book.text.size();
        for (const QChar c : line)
            book.text.append(foldChar(c));
        const QStringView folded = QStringView(book.text).sliced(start);
        if (text::isVerseLine(folded)) {
            ++verse;
            book.verses.push_back({start, book.text.size(), folded.indexOf(u' '), chapter, verse, title});
        } else if (text::isChapterMarkerAnyCase(folded)) {
            ++chapter;
            verse = 0;
        } else {
            book.titles.append(folded.toString());
            title = int(book.titles.size()) - 1;
            chapter = 0;
            verse = 0;
        }
        book.text.append(QLatin1Char('\n'));
    }
    return book;
}

ScanResult scanBook(const PreparedBook &book, const QString &bookName, Scope scope, const Terms &terms)
{
    ScanResult result;
    if (terms.first.isEmpty() && terms.second.isEmpty())
        return result;
    const bool wholeText = scope == Scope::WholeText;
    const QStringList names = bookNames(book, bookName, scope);
    const QString second = QLatin1Char(' ') + fold(terms.second);
    const QStringMatcher secondMatcher(second);
    const QStringView text(book.text);

    // A verse line that passed the first term: the second decides, then it is counted and,
    // with a name to list it under, listed.
    auto take = [&](const PreparedBook::Verse &verse) {
        const QString &name = names.at(verse.title + 1);
        if (wholeText && name.isEmpty())
            return;
        if (secondMatcher.indexIn(text.sliced(verse.start, verse.end - verse.start)) < 0)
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

    const QString first = QLatin1Char(' ') + fold(terms.first);
    if (first.contains(u'\n') || first.contains(u'\r'))
        return result; // no line holds a line end
    // The word-end rule only means something for a term that ends in a letter.
    const bool wordEnd = wholeText && first.back().isLetter();
    const QStringMatcher firstMatcher(first);
    const auto &verses = book.verses;
    std::size_t index = 0;
    qsizetype pos = 0;
    while (index < verses.size()) {
        pos = firstMatcher.indexIn(text, pos);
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
        if (wordEnd && after < verse.end && isAsciiLower(text.at(after))) {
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
