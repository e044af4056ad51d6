// The bookmark reader on arbitrary bytes: it must never crash. Whatever it reads, the bookmark
// the program would store from it (the name after the rules, a checked place) is written and
// read back unchanged.
#include "notes/bookmarks.h"
#include "notes/names.h"

#include "fuzzsupport.h"

#include <QByteArray>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const auto read = notes::parseBookmark(bytes);
    if (!read)
        return 0;
    const QString name = notes::applyNameRules(read->name);
    if (notes::nameFault(name) != notes::NameFault::None)
        return 0;
    const auto place = notes::bookmarkPlace(read->book, read->chapter);
    const notes::Bookmark stored{name, place ? place->book : QStringLiteral("Genesis"), place ? place->chapter : QStringLiteral("1")};
    const auto record = notes::bookmarkRecord(stored);
    fuzz::check(record.has_value(), "a bookmark the program stores has a record");
    const auto again = notes::parseBookmark(*record);
    fuzz::check(again && again->name == stored.name && again->book == stored.book && again->chapter == stored.chapter,
                "a stored bookmark reads back unchanged");
    return 0;
}
