// The chapter index on any file: every book's count as a plain model reads it (all records,
// names without regard to case, the last usable record wins), through the kept index, which
// must also see the file change.
#include "fuzzsupport.h"
#include "platform/records.h"
#include "platform/textfile.h"
#include "text/booktable.h"
#include "text/chapterindex.h"

#include <QDateTime>
#include <QFile>
#include <QStringList>

namespace {

// Every record in file order, as the index reader takes them: two fields at a time.
QList<QStringList> modelRecords(const QByteArray &file)
{
    QList<QStringList> records;
    platform::RecordReader reader(platform::decodeText(file));
    QStringList record;
    while (reader.read(2, record))
        records.append(record);
    return records;
}

std::optional<int> modelCount(const QList<QStringList> &records, const QString &book)
{
    std::optional<int> count;
    for (const QStringList &record : records) {
        bool isNumber = false;
        const int value = record.at(1).trimmed().toInt(&isNumber);
        if (isNumber && record.at(0).compare(book, Qt::CaseInsensitive) == 0)
            count = value;
    }
    return count;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    static const auto folder = fuzz::scratchFolder();
    const QString path = folder->filePath(QStringLiteral("bookschap.txt"));
    platform::removeFile(path);
    fuzz::check(platform::appendBytes(path, bytes), "index written");
    // An index file that has settled (an hour old) is kept between lookups; one written just now
    // is read again until it settles.
    {
        QFile file(path);
        fuzz::check(file.open(QIODevice::ReadWrite)
                        && file.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime),
                    "index dated back");
    }

    // The names asked for: the book table, and the first fields of the file itself.
    QStringList names = text::bookTable();
    platform::RecordReader reader(platform::decodeText(bytes));
    QString field;
    for (int i = 0; i < 16 && reader.read(field); ++i)
        names.append(field);

    const QList<QStringList> records = modelRecords(bytes);
    text::ChapterIndex index;
    for (qsizetype i = 0; i < names.size(); ++i) {
        const auto expected = modelCount(records, names.at(i));
        fuzz::check(index.chapterCount(folder->path(), names.at(i)) == expected, "kept index matches the model");
        if (i % 16 == 0 || i >= text::bookTable().size())
            fuzz::check(text::chapterCount(folder->path(), names.at(i)) == expected, "free function matches the model");
    }
    fuzz::check(index.parses() == 1, "the index is parsed once");

    // A record appended: the file grew, so the kept index reads it again.
    const QByteArray extra = "\r\n\"Genesis\",12345\r\n";
    fuzz::check(platform::appendBytes(path, extra), "index grown");
    const auto grown = index.chapterCount(folder->path(), QStringLiteral("GENESIS"));
    fuzz::check(grown == modelCount(modelRecords(bytes + extra), QStringLiteral("GENESIS")), "a changed index is read again");
    fuzz::check(index.parses() == 2, "read again once");
    return 0;
}
