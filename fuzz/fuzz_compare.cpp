// The word comparison against plain models: every word of a side is wholly marked or wholly
// unmarked, the unmarked words of both sides read alike pair by pair (a common subsequence),
// and for short texts there are as many of them as a textbook longest-common-subsequence table
// finds. The verse pairing puts every verse under its own number, once.
#include "compare/versepairs.h"
#include "compare/wordcompare.h"
#include "fuzzsupport.h"
#include "platform/textfile.h"

#include <QStringList>

#include <algorithm>
#include <vector>

namespace {

// The words of `text` left unmarked by `spans`, checking that no word is cut by a span and
// that the spans lie in order on word bounds.
std::vector<QStringView> unmarkedWords(QStringView text, const QList<compare::TextSpan> &spans)
{
    const std::vector<compare::Word> words = compare::splitWords(text);
    std::vector<QStringView> unmarked;
    qsizetype previousEnd = 0;
    for (const compare::TextSpan &span : spans) {
        // Spans may touch, since a start equal to the previous end passes, but they may not
        // overlap, run backwards or be empty.
        fuzz::check(span.length > 0 && span.start >= previousEnd && span.start + span.length <= text.size(), "spans in order");
        previousEnd = span.start + span.length;
        bool startsAWord = false;
        bool endsAWord = false;
        for (const compare::Word &word : words) {
            startsAWord = startsAWord || word.start == span.start;
            endsAWord = endsAWord || word.start + word.length == span.start + span.length;
        }
        // The two bounds may come from different words, as one span can cover several words and
        // the gaps between them.
        fuzz::check(startsAWord && endsAWord, "a span runs from a word's start to a word's end");
    }
    for (const compare::Word &word : words) {
        bool inside = false;
        for (const compare::TextSpan &span : spans) {
            // Both ranges are half open: a span over 4 to 9 does not overlap a word starting at 9,
            // but does overlap one starting at 8, which must then lie wholly inside it.
            const bool overlaps = word.start < span.start + span.length && span.start < word.start + word.length;
            if (overlaps)
                fuzz::check(word.start >= span.start && word.start + word.length <= span.start + span.length, "no word is cut");
            inside = inside || overlaps;
        }
        if (!inside)
            unmarked.push_back(text.mid(word.start, word.length));
    }
    return unmarked;
}

std::size_t modelLcs(QStringView left, QStringView right)
{
    const auto a = compare::splitWords(left);
    const auto b = compare::splitWords(right);
    // Cell [i][j] holds the longest common length of the first i words of the left and the first j
    // of the right. Row 0 and column 0 stay 0 for an empty side, which is why the word lists are
    // read at i - 1 and j - 1. For "a b c" against "a c" the last cell is 2.
    std::vector<std::vector<std::size_t>> table(a.size() + 1, std::vector<std::size_t>(b.size() + 1, 0));
    for (std::size_t i = 1; i <= a.size(); ++i)
        for (std::size_t j = 1; j <= b.size(); ++j)
            table[i][j] = compare::sameWord(left.mid(a[i - 1].start, a[i - 1].length), right.mid(b[j - 1].start, b[j - 1].length))
                              ? table[i - 1][j - 1] + 1
                              : std::max(table[i - 1][j], table[i][j - 1]);
    return table[a.size()][b.size()];
}

void checkPairing(const QString &left, const QString &right)
{
    const QStringList leftLines = platform::splitLines(left);
    const QStringList rightLines = platform::splitLines(right);
    for (int chapter = 1; chapter <= 3; ++chapter) {
        const QList<compare::Verse> sides[2] = {compare::chapterVerses(leftLines, chapter), compare::chapterVerses(rightLines, chapter)};
        const QList<compare::VersePair> rows = compare::pairVerses(sides[0], sides[1]);
        for (int side = 0; side < 2; ++side) {
            qsizetype placed = 0;
            for (const compare::VersePair &row : rows) {
                if (!(side == 0 ? row.inLeft : row.inRight))
                    continue;
                ++placed;
                const QString &text = side == 0 ? row.left : row.right;
                // The row must show the text of a verse from the same side, and its number may
                // differ from that verse's only by leading zeros. With "007" in the verse and "7"
                // in the row, zeros is "00" and the match holds; "17" leaves "1" and fails.
                const bool found = std::any_of(sides[side].cbegin(), sides[side].cend(), [&](const compare::Verse &verse) {
                    const QString zeros = verse.number.left(verse.number.size() - row.number.size());
                    return verse.text == text && verse.number.endsWith(row.number)
                           && std::all_of(zeros.cbegin(), zeros.cend(), [](QChar c) { return c == u'0'; });
                });
                fuzz::check(found, "a verse stands under its own number");
            }
            // A dropped verse makes the count too small, a doubled one too large.
            fuzz::check(placed == sides[side].size(), "every verse is placed once");
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    // The first zero byte parts the two texts, so an input can set their lengths freely. Without
    // one the bytes are halved: 7 bytes give 3 and 4.
    const qsizetype cut = bytes.indexOf('\0');
    const QString left = platform::decodeText(cut < 0 ? bytes.left(bytes.size() / 2) : bytes.left(cut));
    const QString right = platform::decodeText(cut < 0 ? bytes.mid(bytes.size() / 2) : bytes.mid(cut + 1));

    const compare::WordDifference difference = compare::compareWords(left, right);
    const auto leftKept = unmarkedWords(left, difference.left);
    const auto rightKept = unmarkedWords(right, difference.right);
    // Checked before the loop, which walks both lists by the length of the left one.
    fuzz::check(leftKept.size() == rightKept.size(), "as many unmarked words on each side");
    for (std::size_t i = 0; i < leftKept.size(); ++i)
        fuzz::check(compare::sameWord(leftKept[i], rightKept[i]), "the unmarked words read alike");
    // The table grows with the product of the word counts, so it is kept to 301 by 301 cells at
    // most.
    if (compare::splitWords(left).size() <= 300 && compare::splitWords(right).size() <= 300)
        fuzz::check(leftKept.size() == modelLcs(left, right), "a longest common subsequence");
    fuzz::check(!compare::compareWords(left, left).differs(), "a text is like itself");
    const compare::WordDifference swapped = compare::compareWords(right, left);
    // After the swap, the spans for the left text are in swapped.right. Only the number of
    // unmarked words is compared, because two equally long common subsequences may pick different
    // words: "a b" against "b a" can keep either one.
    fuzz::check(unmarkedWords(left, swapped.right).size() == leftKept.size(), "either way round alike");

    // The same two texts now serve as whole book files, split into lines and cut into chapters.
    checkPairing(left, right);
    return 0;
}
