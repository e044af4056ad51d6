#pragma once

#include <QList>
#include <QStringView>
#include <QtGlobal>
#include <vector>

// Word-by-word comparison of two texts of the same verse.
namespace compare {

// A piece of a text: `length` characters from `start`.
struct TextSpan
{
    qsizetype start = 0;
    qsizetype length = 0;
    friend bool operator==(const TextSpan &, const TextSpan &) = default;
};

// A word: a run of letters, digits and combining marks, with an apostrophe (' or ’) inside it
// ("God’s"); everything else separates words and is never compared. `key` is a hash of the
// word with case folded and both apostrophes alike.
struct Word
{
    qsizetype start = 0;
    qsizetype length = 0;
    quint64 key = 0;
};

// The words of `text`, in order, into `words` (which is cleared first).
void splitWords(QStringView text, std::vector<Word> &words);
std::vector<Word> splitWords(QStringView text);

// Whether two words read alike: the same letters with case folded, ' and ’ the same.
bool sameWord(QStringView a, QStringView b);

// The words of each side that are not in the other, as spans of that side's text.
struct WordDifference
{
    QList<TextSpan> left;
    QList<TextSpan> right;
    bool differs() const { return !left.isEmpty() || !right.isEmpty(); }
};

// The words that differ between `left` and `right`: the words outside a longest common
// subsequence of the two word lists (by sameWord, so case and punctuation never count).
// Equal texts return at once; the common first and last words are trimmed before the
// bit-parallel subsequence search (Hyyrö), which costs one machine word per 64 words of the
// longer side and per word of the shorter. Marked words that follow each other with only blanks
// between share one span. Two very long texts (over about 2^28 word pairs) are not searched:
// everything between their common first and last words is marked.
WordDifference compareWords(QStringView left, QStringView right);

} // namespace compare
