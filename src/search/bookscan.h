#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <vector>

// The search over one book file: which verse lines hold the first term (and the second), and
// the verse references of those lines.
namespace search {

// Open book: the book shown, results named as the reader names it, no word-end rule.
// Whole text: a book of the book list, the first term must end a word.
enum class Scope { OpenBook, WholeText };

// The two search boxes as typed.
struct Terms
{
    QString first;
    QString second;
};

// What one book gave: the references listed, and the hit count (which also counts hits that
// had no book name to list them under).
struct ScanResult
{
    QStringList hits;
    int count = 0;
};

// One character as the search compares it: lower case, and the typographic apostrophe as the
// straight one. One character stays one character, so positions in the folded text are
// positions in the original.
QChar foldChar(QChar c);
QString fold(QStringView text);
// The folded text as UTF-8, the form the scan compares.
QByteArray foldUtf8(QStringView text);

// A term begins a word where the character before it is no part of a word: a blank, a quotation
// mark, a dash, a bracket or any other character that is not a letter or a digit (a combining
// mark goes with its letter). The scan, the colouring and the builder all apply this one rule.
bool isWordCharacter(char32_t c);
// Whether a term starting at `pos` of `text` begins a word there (the start of the text does).
bool startsWord(QStringView text, qsizetype pos);
// The same in UTF-8 text.
bool startsWord(const char *utf8, qsizetype pos);

// Finds a byte string quickly: candidates by its first and last byte, many positions at once.
class Finder
{
public:
    explicit Finder(QByteArray needle);
    // The first occurrence in [from, end) of `haystack`, or -1.
    qsizetype find(const char *haystack, qsizetype end, qsizetype from = 0) const;
    qsizetype size() const { return m_needle.size(); }
    const QByteArray &needle() const { return m_needle; }

private:
    QByteArray m_needle;
};

// A book file sorted for searching: its text folded once, the verse lines with their chapter
// and verse numbers and the title line in force.
struct PreparedBook
{
    struct Verse
    {
        qsizetype start = 0; // in `text`
        qsizetype end = 0;   // one past the line's last byte
        qsizetype from = -1; // the blank that ends the verse number (first blank), -1 when none
        int chapter = 0;
        int verse = 0;
        int title = -1; // index into `titles`; -1 while the starting name holds
    };
    QByteArray text; // the folded lines as UTF-8, each followed by a line feed
    std::vector<Verse> verses;
    QStringList titles; // folded title lines

    // Where words begin: every place of `text` a term may start at (a word's first byte, and any
    // other byte but a blank after a character that is no part of a word), keyed by the four
    // bytes there and sorted, so that a term of four bytes or more is looked up instead of
    // searched for. Empty unless made by indexWordStarts(); made from the text alone, a kept
    // book may gain it when it is first wanted.
    struct WordStart
    {
        quint32 key = 0;
        quint32 pos = 0;
        auto operator<=>(const WordStart &) const = default;
    };
    mutable std::vector<WordStart> wordStarts;
};

// Makes the book's table of word starts: the concordance builder's thousands of terms are then
// each looked up, not searched for through the whole text.
void indexWordStarts(const PreparedBook &book);

// Lines end in CR LF, LF or CR. Blank lines are skipped: they neither name a book nor reset
// the counters.
PreparedBook prepareBook(QStringView text);
// The same from bytes known to be valid UTF-8 (no byte-order mark), folded where they lie.
PreparedBook prepareUtf8Book(QByteArray bytes);
PreparedBook prepareBook(const QStringList &lines);

// The hits of one book. `bookName` is the name results carry until a title line names another.
// Both terms empty: nothing.
ScanResult scanBook(const PreparedBook &book, const QString &bookName, Scope scope, const Terms &terms);
// The same, appending the references to `hits`; returns the count.
int scanBook(const PreparedBook &book, const QString &bookName, Scope scope, const Terms &terms, QStringList &hits);
ScanResult scanBook(const QStringList &lines, const QString &bookName, Scope scope, const Terms &terms);

} // namespace search
