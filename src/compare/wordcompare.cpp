/*
 * Finds the words that differ between two texts. Each text is split into words with a hash key,
 * the words shared at both ends are trimmed, and the middle is first marked as different
 * throughout. A longest common subsequence search then clears the marks of words both sides share
 * in order, and what stays marked becomes text spans. Working buffers are kept per thread and
 * refilled on each call, so repeated comparisons reuse their memory.
 */
#include "wordcompare.h"

#include <algorithm>
#include <cstdint>

namespace compare {

namespace {

bool isApostrophe(char16_t c)
{
    return c == u'\'' || c == u'\u2019';
}

bool isWordCharacter(char16_t c)
{
    if (c < 0x80)
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
    const QChar ch(c);
    // Both halves of a surrogate pair count as word characters, so a character outside the 16-bit
    // range is never cut in two.
    return ch.isLetterOrNumber() || ch.isMark() || ch.isSurrogate();
}

// Maps one UTF-16 unit to exactly one unit, so folding never changes a word's length. The length
// checks in same() and sameWord() rely on that. Surrogates pass through unfolded.
char16_t folded(char16_t c)
{
    if (c < 0x80)
        return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
    if (c == u'\u2019')
        return u'\'';
    if (QChar::isSurrogate(c))
        return c;
    return char16_t(QChar::toCaseFolded(char32_t(c)));
}

bool same(QStringView leftText, const Word &a, QStringView rightText, const Word &b)
{
    // The key and length reject most unequal words cheaply; sameWord() then confirms the match,
    // because different words can share a hash.
    return a.key == b.key && a.length == b.length && sameWord(leftText.mid(a.start, a.length), rightText.mid(b.start, b.length));
}

// Marked words into spans; a run of marked words with only blanks between them is one span.
QList<TextSpan> spansOf(QStringView text, const std::vector<Word> &words, const std::vector<char> &marked)
{
    QList<TextSpan> spans;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (!marked[i])
            continue;
        const qsizetype end = words[i].start + words[i].length;
        // An empty list short-circuits the test, so marked[i - 1] is never read at i = 0. When the
        // previous word is marked, the last span ends at it. With both words marked, "alpha beta"
        // gives one span {0, 10}, while "alpha, beta" gives {0, 5} and {7, 4} because of the
        // comma.
        if (!spans.isEmpty() && marked[i - 1]) {
            TextSpan &last = spans.last();
            const QStringView between = text.mid(last.start + last.length, words[i].start - last.start - last.length);
            if (std::all_of(between.begin(), between.end(), [](QChar c) { return c.isSpace(); })) {
                last.length = end - last.start;
                continue;
            }
        }
        spans.append({words[i].start, words[i].length});
    }
    return spans;
}

// The largest number of bit-vector words the search may keep (32 MB).
constexpr std::size_t maxRowWords = std::size_t(1) << 22;

// Unmarks the words of a longest common subsequence of a[aFrom, aTo) and b[bFrom, bTo).
void unmarkCommon(QStringView aText, const std::vector<Word> &a, std::size_t aFrom, std::size_t aTo, std::vector<char> &aMarked,
                  QStringView bText, const std::vector<Word> &b, std::size_t bFrom, std::size_t bTo, std::vector<char> &bMarked)
{
    const std::size_t n = aTo - aFrom; // along the bits
    const std::size_t m = bTo - bFrom; // one row each
    if (n == 0 || m == 0)
        return;
    // Rounds up to whole 64-bit words: 64 words of text need one, 65 need two.
    const std::size_t width = (n + 63) / 64;
    // Dividing avoids overflow in m * width. Returning here leaves the whole middle marked, as the
    // caller set it.
    if (m > maxRowWords / width)
        return;

    // rows[j]: the bit vector V after b's word j; a zero bit i says the subsequence length
    // grows at a's word i in that row.
    thread_local std::vector<std::uint64_t> rows;
    thread_local std::vector<std::uint64_t> match;
    thread_local std::vector<std::pair<quint64, std::uint32_t>> byKey;
    rows.assign(m * width, 0);
    match.assign(width, 0);
    // Small inputs, up to 64 by 64 words, are compared directly; above that, sorting a's words by
    // key spares a full scan for each word of b.
    const bool sorted = n * m > 4096;
    if (sorted) {
        byKey.clear();
        for (std::size_t i = 0; i < n; ++i)
            byKey.emplace_back(a[aFrom + i].key, std::uint32_t(i));
        std::sort(byKey.begin(), byKey.end());
    }

    std::vector<std::uint64_t> bits(width, ~std::uint64_t(0));
    for (std::size_t j = 0; j < m; ++j) {
        const Word &word = b[bFrom + j];
        std::fill(match.begin(), match.end(), 0);
        if (sorted) {
            // Index 0 is the lowest for a key, so the search lands on the first entry with that
            // key.
            auto it = std::lower_bound(byKey.begin(), byKey.end(), std::pair<quint64, std::uint32_t>(word.key, 0));
            for (; it != byKey.end() && it->first == word.key; ++it) {
                if (same(aText, a[aFrom + it->second], bText, word))
                    match[it->second / 64] |= std::uint64_t(1) << (it->second % 64);
            }
        } else {
            for (std::size_t i = 0; i < n; ++i) {
                if (same(aText, a[aFrom + i], bText, word))
                    match[i / 64] |= std::uint64_t(1) << (i % 64);
            }
        }
        // V' = (V + (V & M)) | (V & ~M), the addition carried across the words.
        std::uint64_t carry = 0;
        for (std::size_t w = 0; w < width; ++w) {
            const std::uint64_t v = bits[w];
            const std::uint64_t u = v & match[w];
            const std::uint64_t sum = v + u;
            const std::uint64_t withCarry = sum + carry;
            // Unsigned sums wrap, so a result below its operand means a carry. With v all ones and
            // a match at bit 0, the sum wraps to 0 and carries 1; bit 0 of the new vector becomes
            // zero, recording growth at that word. A following vector word of all ones without
            // matches takes the carry, wraps too, and is restored by v & ~match.
            carry = (sum < v || withCarry < sum) ? 1 : 0;
            bits[w] = withCarry | (v & ~match[w]);
        }
        // Each row is kept because the walk back needs the state after every word of b, not just
        // the last.
        std::copy(bits.begin(), bits.end(), rows.begin() + std::ptrdiff_t(j * width));
    }

    // Back from the end: a pair of same words is taken; otherwise step left along a while the
    // row does not grow there, else up along b.
    std::size_t i = n;
    // i and j count the words still open, so the row in force is j - 1 and the bit is i - 1. A set
    // bit means a's last open word can be dropped without shortening the subsequence.
    std::size_t j = m;
    while (i > 0 && j > 0) {
        if (same(aText, a[aFrom + i - 1], bText, b[bFrom + j - 1])) {
            aMarked[aFrom + i - 1] = 0;
            bMarked[bFrom + j - 1] = 0;
            --i;
            --j;
        } else if ((rows[(j - 1) * width + (i - 1) / 64] >> ((i - 1) % 64)) & 1) {
            --i;
        } else {
            --j;
        }
    }
    // The buffer lives as long as the thread, so one that grew beyond 1 MiB is given back after
    // use.
    if (rows.capacity() > (std::size_t(1) << 17)) {
        rows.clear();
        rows.shrink_to_fit();
    }
}

} // namespace

void splitWords(QStringView text, std::vector<Word> &words)
{
    words.clear();
    const qsizetype size = text.size();
    const char16_t *chars = reinterpret_cast<const char16_t *>(text.data());
    qsizetype i = 0;
    while (i < size) {
        if (!isWordCharacter(chars[i])) {
            ++i;
            continue;
        }
        const qsizetype start = i;
        // Seed and multiplier are those of the 64-bit FNV-1a hash, fed here with folded UTF-16
        // units instead of bytes.
        quint64 key = 0xcbf29ce484222325ULL;
        while (i < size) {
            const char16_t c = chars[i];
            if (isWordCharacter(c)) {
                key = (key ^ folded(c)) * 0x100000001b3ULL;
                ++i;
            } else if (isApostrophe(c) && i + 1 < size && isWordCharacter(chars[i + 1])) {
                // An apostrophe joins a word only between two word characters: "God's" is one
                // word, "sons'" ends before the mark and "'tis" starts at the t. Hashing the
                // straight form gives both apostrophes the same key.
                key = (key ^ u'\'') * 0x100000001b3ULL;
                ++i;
            } else {
                break;
            }
        }
        words.push_back({start, i - start, key});
    }
}

std::vector<Word> splitWords(QStringView text)
{
    std::vector<Word> words;
    splitWords(text, words);
    return words;
}

bool sameWord(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (folded(a[i].unicode()) != folded(b[i].unicode()))
            return false;
    }
    return true;
}

WordDifference compareWords(QStringView left, QStringView right)
{
    WordDifference difference;
    if (left == right)
        return difference;
    thread_local std::vector<Word> a;
    thread_local std::vector<Word> b;
    thread_local std::vector<char> aMarked;
    thread_local std::vector<char> bMarked;
    splitWords(left, a);
    splitWords(right, b);

    std::size_t first = 0;
    while (first < a.size() && first < b.size() && same(left, a[first], right, b[first]))
        ++first;
    std::size_t last = 0;
    // Subtracting first keeps the two trims from overlapping. For "the the" against "the", the
    // prefix takes the right side's only word, so the suffix finds none left and the second "the"
    // on the left stays marked.
    while (last < a.size() - first && last < b.size() - first
           && same(left, a[a.size() - 1 - last], right, b[b.size() - 1 - last]))
        ++last;
    // Nothing is left between the trims, so the texts differ only in case, punctuation or spacing
    // and the result stays empty.
    if (first + last == a.size() && first + last == b.size())
        return difference;

    aMarked.assign(a.size(), 0);
    bMarked.assign(b.size(), 0);
    // Marks the middle of each side. For "he said unto them" against "he said to them", first is 2
    // and last is 1, which leaves "unto" and "to" and gives the spans {8, 4} and {8, 2}.
    std::fill(aMarked.begin() + std::ptrdiff_t(first), aMarked.end() - std::ptrdiff_t(last), 1);
    std::fill(bMarked.begin() + std::ptrdiff_t(first), bMarked.end() - std::ptrdiff_t(last), 1);
    // The longer side goes along the bits, so the rows stay few.
    if (a.size() >= b.size())
        unmarkCommon(left, a, first, a.size() - last, aMarked, right, b, first, b.size() - last, bMarked);
    else
        unmarkCommon(right, b, first, b.size() - last, bMarked, left, a, first, a.size() - last, aMarked);
    difference.left = spansOf(left, a, aMarked);
    difference.right = spansOf(right, b, bMarked);
    return difference;
}

} // namespace compare
