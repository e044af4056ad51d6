/*
 * Reads one chapter's verses out of a book's lines and lines up two such lists by verse number.
 * Pairing has a quick path for chapters numbered 1, 2, 3 and so on alike in both versions, and a
 * sorted map for everything else. Either way, rows present on both sides leave with their word
 * differences already computed.
 */
#include "versepairs.h"

#include "text/bookfile.h"

#include <map>
#include <tuple>

namespace compare {

QList<Verse> chapterVerses(const QStringList &bookLines, int chapter)
{
    QList<Verse> verses;
    // The counter is 0 before the first marker, so chapter 0 would otherwise collect lines that
    // precede chapter 1.
    if (chapter < 1)
        return verses;
    int counter = 0;
    for (const QString &line : bookLines) {
        if (text::isChapterMarker(line)) {
            // For chapter 2 the first two markers raise the counter to 2, and the third ends the
            // scan.
            if (counter == chapter)
                break;
            ++counter;
            continue;
        }
        if (counter != chapter || !text::isVerseLine(line))
            continue;
        qsizetype digits = 0;
        // isDigit() also accepts digits of other scripts; the 0x80 bound narrows it to 0 to 9.
        while (digits < line.size() && line.at(digits).isDigit() && line.at(digits).unicode() < 0x80)
            ++digits;
        qsizetype textStart = digits;
        while (textStart < line.size() && line.at(textStart).isSpace())
            ++textStart;
        verses.append({line.left(digits), line.mid(textStart)});
    }
    return verses;
}

namespace {

// Orders verse numbers as numbers of any length: fewer digits first, then the digits.
struct NumberKey
{
    QString digits;
    int occurrence = 0;
    bool operator<(const NumberKey &other) const
    {
        // Length is compared first, so "9" sorts before "10"; this holds only because leading
        // zeros were stripped. The occurrence keeps repeats of a number apart.
        return std::tuple(digits.size(), digits, occurrence) < std::tuple(other.digits.size(), other.digits, other.occurrence);
    }
};

QString withoutLeadingZeros(const QString &number)
{
    qsizetype zeros = 0;
    // Stops before the last character, so "007" becomes "7" and "000" becomes "0".
    while (zeros + 1 < number.size() && number.at(zeros) == u'0')
        ++zeros;
    return number.mid(zeros);
}

} // namespace

QList<VersePair> pairVerses(const QList<Verse> &left, const QList<Verse> &right)
{
    // Most chapters number their verses alike in both versions, 1, 2, 3 ...: pair them in turn.
    const bool inTurn = left.size() == right.size() && [&] {
        for (qsizetype i = 0; i < left.size(); ++i) {
            // A number written "01" fails this test and goes through the map, which drops the
            // zero.
            if (left.at(i).number != QString::number(i + 1) || right.at(i).number != left.at(i).number)
                return false;
        }
        return true;
    }();
    if (inTurn) {
        QList<VersePair> pairs;
        pairs.reserve(left.size());
        for (qsizetype i = 0; i < left.size(); ++i) {
            VersePair &row = pairs.emplace_back();
            row.number = left.at(i).number;
            row.left = left.at(i).text;
            row.right = right.at(i).text;
            row.inLeft = row.inRight = true;
            row.difference = compareWords(row.left, row.right);
        }
        return pairs;
    }

    std::map<NumberKey, VersePair> rows;
    auto place = [&rows](const QList<Verse> &verses, bool isLeft) {
        std::map<QString, int> seen;
        for (const Verse &verse : verses) {
            const QString digits = withoutLeadingZeros(verse.number);
            // The count is read before it is raised: a side's first verse 5 gets occurrence 0, its
            // second gets 1. The right side starts counting afresh, so its first 5 lands in the
            // row the left side made.
            VersePair &row = rows[NumberKey{digits, seen[digits]++}];
            if (row.number.isEmpty())
                row.number = digits;
            (isLeft ? row.left : row.right) = verse.text;
            (isLeft ? row.inLeft : row.inRight) = true;
        }
    };
    place(left, true);
    place(right, false);
    QList<VersePair> pairs;
    pairs.reserve(qsizetype(rows.size()));
    for (auto &[key, row] : rows) {
        if (row.inLeft && row.inRight)
            row.difference = compareWords(row.left, row.right);
        pairs.append(std::move(row));
    }
    return pairs;
}

} // namespace compare
