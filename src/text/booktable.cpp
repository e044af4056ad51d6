/*
 * Holds the fixed list of book names and finds a name in it whatever its case. The lookup walks
 * the list from the front and answers with the list's own entry, so callers share one settled
 * spelling. An unknown name comes back empty, which lets the same call serve as a membership test.
 */
#include "booktable.h"

namespace text {

const QStringList &bookTable()
{
    // Built on the first call and kept for the rest of the run, so callers may hold the returned
    // reference.
    static const QStringList books = {
        QStringLiteral("Genesis"), QStringLiteral("Exodus"), QStringLiteral("Leviticus"),
        QStringLiteral("Numbers"), QStringLiteral("Deuteronomy"), QStringLiteral("Joshua"),
        QStringLiteral("Judges"), QStringLiteral("Ruth"), QStringLiteral("1 Samuel"),
        QStringLiteral("2 Samuel"), QStringLiteral("1 Kings"), QStringLiteral("2 Kings"),
        QStringLiteral("1 Chronicles"), QStringLiteral("2 Chronicles"), QStringLiteral("Ezra"),
        QStringLiteral("Nehemiah"), QStringLiteral("Esther"), QStringLiteral("Job"),
        QStringLiteral("Psalms"), QStringLiteral("Proverbs"), QStringLiteral("Ecclesiastes"),
        QStringLiteral("Song of Solomon"), QStringLiteral("Isaiah"), QStringLiteral("Jeremiah"),
        QStringLiteral("Lamentations"), QStringLiteral("Ezekiel"), QStringLiteral("Daniel"),
        QStringLiteral("Hosea"), QStringLiteral("Joel"), QStringLiteral("Amos"),
        QStringLiteral("Obadiah"), QStringLiteral("Jonah"), QStringLiteral("Micah"),
        QStringLiteral("Nahum"), QStringLiteral("Habakkuk"), QStringLiteral("Zephaniah"),
        QStringLiteral("Haggai"), QStringLiteral("Zechariah"), QStringLiteral("Malachi"),
        QStringLiteral("Matthew"), QStringLiteral("Mark"), QStringLiteral("Luke"),
        QStringLiteral("John"), QStringLiteral("Acts"), QStringLiteral("Romans"),
        QStringLiteral("1 Corinthians"), QStringLiteral("2 Corinthians"), QStringLiteral("Galatians"),
        QStringLiteral("Ephesians"), QStringLiteral("Philippians"), QStringLiteral("Colossians"),
        QStringLiteral("1 Thessalonians"), QStringLiteral("2 Thessalonians"), QStringLiteral("1 Timothy"),
        QStringLiteral("2 Timothy"), QStringLiteral("Titus"), QStringLiteral("Philemon"),
        QStringLiteral("Hebrews"), QStringLiteral("James"), QStringLiteral("1 Peter"),
        QStringLiteral("2 Peter"), QStringLiteral("1 John"), QStringLiteral("2 John"),
        QStringLiteral("3 John"), QStringLiteral("Jude"), QStringLiteral("Revelation"),
    };
    return books;
}

QString bookTableName(const QString &name)
{
    for (const QString &book : bookTable()) {
        // The whole name has to match, with no trimming and no short forms: "john" gives "John",
        // while "Ps" or "John " gives nothing.
        if (book.compare(name, Qt::CaseInsensitive) == 0)
            return book;
    }
    // A null string, for which isEmpty() is true; GoMenu and readLastPlace test for that.
    return QString();
}

} // namespace text
