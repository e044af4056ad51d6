/*
 * Reads the picture catalogue, picks out and orders a book's pictures, maps names to files and
 * appends records. Text flows from readCatalogue through parseCatalogue into records;
 * buildBookPictures then filters them with belongsToBook and sorts them by referenceChapter, where
 * 0 stands for no chapter. Writing goes through catalogueLine, whose empty result means the record
 * cannot be stored. Nothing is cached, so a caller sees an appended record only after reading the
 * catalogue again.
 */
#include "catalogue.h"

#include "platform/records.h"
#include "platform/textfile.h"

#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <limits>

namespace pictures {

namespace {

// Leading blanks stay, unlike in entryNamed, which trims both ends to compare.
QString withoutTrailingBlanks(const QString &text)
{
    qsizetype end = text.size();
    while (end > 0 && (text.at(end - 1) == u' ' || text.at(end - 1) == u'\t'))
        --end;
    return text.left(end);
}

bool isLineEnd(QChar c)
{
    return c == u'\r' || c == u'\n';
}

// The number a text starts with, leading blanks skipped, when it is a whole number from 1 up that an
// int can hold; else 0. A fraction of zeros ("3.0") is still whole.
int wholeNumber(QStringView text)
{
    qsizetype i = 0;
    const auto blank = [&] { return i < text.size() && (text.at(i) == u' ' || text.at(i) == u'\t'); };
    while (blank())
        ++i;
    // A plus sign is accepted but a minus is not, so "-3" has no digits where they are expected
    // and gives 0.
    if (i < text.size() && text.at(i) == u'+')
        ++i;
    qint64 value = 0;
    bool digits = false;
    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c < u'0' || c > u'9')
            break;
        digits = true;
        value = value * 10 + (c.unicode() - '0');
        // Testing after each digit keeps the value small enough that the next multiplication
        // cannot overflow, however long the digit run.
        if (value > std::numeric_limits<int>::max())
            return 0;
    }
    if (!digits)
        return 0;
    // "3.0" gives 3 and "3.5" gives 0. Other text after the number is ignored, so "3x" gives 3.
    if (i < text.size() && text.at(i) == u'.') {
        for (++i; i < text.size() && text.at(i) >= u'0' && text.at(i) <= u'9'; ++i) {
            if (text.at(i) != u'0')
                return 0;
        }
    }
    return static_cast<int>(value);
}

} // namespace

QList<CatalogueRecord> parseCatalogue(const QString &text)
{
    QList<CatalogueRecord> records;
    qsizetype start = 0;
    const qsizetype size = text.size();
    QStringList fields;
    while (start < size) {
        qsizetype end = start;
        while (end < size && !isLineEnd(text.at(end)))
            ++end;
        // A CR LF pair leaves an empty piece between its two characters, which is skipped here, so
        // CR, LF and CR LF all end a line. A last line without an end is still read.
        if (end > start) {
            // A new reader for each line keeps a malformed record from affecting the next one.
            platform::RecordReader reader(text.mid(start, end - start));
            if (reader.read(3, fields))
                records.append({fields.at(0), fields.at(1), fields.at(2)});
        }
        start = end + 1;
    }
    return records;
}

QList<CatalogueRecord> readCatalogue(const QString &path)
{
    const auto text = platform::readText(path);
    return text ? parseCatalogue(*text) : QList<CatalogueRecord>();
}

bool belongsToBook(const QString &reference, const QString &book)
{
    return reference.startsWith(book, Qt::CaseSensitive);
}

int referenceChapter(const QString &reference, const QString &book)
{
    if (!belongsToBook(reference, book))
        return 0;
    // The minimum keeps the start inside the text when the reference is just the book name, which
    // then gives 0. For "Acts 3: 15" and book "Acts", the rest is "3: 15", cut at the colon to
    // "3", so the chapter is 3. The skipped character is not checked.
    QStringView rest = QStringView(reference).mid(std::min(reference.size(), book.size() + 1));
    const qsizetype colon = rest.indexOf(u':');
    if (colon >= 0)
        rest = rest.left(colon);
    return wholeNumber(rest);
}

QString shortReference(const QString &reference, const QString &book)
{
    // Membership is not tested here: a reference of another book simply loses as many characters,
    // so check belongsToBook first. One no longer than the book name gives an empty text.
    return reference.mid(book.size() + 1);
}

QList<CatalogueRecord> bookRecords(const QList<CatalogueRecord> &records, const QString &book)
{
    QList<CatalogueRecord> own;
    for (const CatalogueRecord &record : records) {
        if (belongsToBook(record.reference, book))
            own.append(record);
    }
    return own;
}

BookPictures buildBookPictures(const QList<CatalogueRecord> &records, const QString &book)
{
    struct Keyed
    {
        int chapter;
        // Points into the caller's list, which stays unchanged during the call; the records are
        // copied only once they are in order.
        const CatalogueRecord *record;
    };
    QList<Keyed> keyed;
    BookPictures result;
    for (const CatalogueRecord &record : records) {
        if (!belongsToBook(record.reference, book))
            continue;
        const int chapter = referenceChapter(record.reference, book);
        result.highestChapter = std::max(result.highestChapter, chapter);
        if (chapter > 0)
            keyed.append({chapter, &record});
    }
    // The sort must be stable to keep file order within a chapter: chapters 3, 1, 3 become 1, then
    // the two 3s as they stood.
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed &a, const Keyed &b) { return a.chapter < b.chapter; });
    result.entries.reserve(keyed.size());
    for (const Keyed &k : keyed)
        result.entries.append({withoutTrailingBlanks(k.record->name), k.record->reference, k.record->author});
    return result;
}

qsizetype firstEntryOfChapter(const QList<CatalogueRecord> &entries, const QString &book, int chapter)
{
    // referenceChapter gives 0 for a reference without a chapter, so searching for 0 would wrongly
    // match such entries.
    if (chapter <= 0)
        return -1;
    for (qsizetype j = 0; j < entries.size(); ++j) {
        if (referenceChapter(entries.at(j).reference, book) == chapter)
            return j;
    }
    return -1;
}

qsizetype entryNamed(const QList<CatalogueRecord> &entries, const QString &name)
{
    const QString wanted = name.trimmed();
    // With duplicate names the earliest entry wins.
    const auto found = std::find_if(entries.begin(), entries.end(), [&](const CatalogueRecord &entry) {
        return entry.name.trimmed().compare(wanted, Qt::CaseInsensitive) == 0;
    });
    return found == entries.end() ? -1 : found - entries.begin();
}

bool catalogueHasName(const QList<CatalogueRecord> &records, const QString &name)
{
    return entryNamed(records, name) >= 0;
}

QString cataloguePath(const QString &dataFolder)
{
    return platform::resolvePath(dataFolder, QStringLiteral("pics2.dat"));
}

QString picturesFolder(const QString &dataFolder)
{
    return platform::resolvePath(dataFolder, QStringLiteral("pics"));
}

QString endMarkerPath(const QString &dataFolder)
{
    return platform::resolvePath(dataFolder, QStringLiteral("picend.jpg"));
}

bool isPictureName(const QString &name)
{
    if (withoutTrailingBlanks(name).isEmpty())
        return false;
    // The whole name is tested, trailing blanks included. A tab is a control character, so a name
    // ending in one is refused, while trailing spaces pass and are dropped by pictureFile.
    return std::none_of(name.begin(), name.end(), [](QChar c) {
        return c == u'/' || c == u'\\' || c.category() == QChar::Other_Control;
    });
}

QString pictureFile(const QString &picturesFolder, const QString &name)
{
    // Refusing separators here means the name cannot add a folder step to the path. Callers must
    // test for the empty result before using it.
    if (!isPictureName(name))
        return {};
    return platform::resolvePath(picturesFolder, withoutTrailingBlanks(name) + QStringLiteral(".jpg"));
}

QByteArray catalogueLine(const CatalogueRecord &record)
{
    for (const QString *field : {&record.name, &record.reference, &record.author}) {
        if (field->contains(u'"') || field->contains(u'\r') || field->contains(u'\n'))
            return {};
    }
    return platform::recordLine({record.name, record.reference, record.author});
}

bool appendCatalogueRecord(const QString &path, const CatalogueRecord &record)
{
    QByteArray bytes = catalogueLine(record);
    if (bytes.isEmpty())
        return false;
    const auto old = platform::readBytes(path);
    // An existing file that cannot be read stops the append, because its last byte is unknown. A
    // missing one passes and is created.
    if (!old && QFileInfo::exists(path))
        return false;
    // Without this the new record would join an unfinished last line, and parseCatalogue, which
    // takes three fields a line, would drop it. An empty file needs no line end first.
    if (old && !old->isEmpty() && !old->endsWith('\n') && !old->endsWith('\r'))
        bytes.prepend("\r\n");
    return platform::appendBytes(path, bytes);
}

} // namespace pictures
