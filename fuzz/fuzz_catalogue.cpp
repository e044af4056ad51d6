// Feeds arbitrary bytes to the picture catalogue reader and the book picture list.
#include "pictures/catalogue.h"
#include "platform/textfile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const QList<pictures::CatalogueRecord> records = pictures::parseCatalogue(platform::decodeText(bytes));
    for (const char *book : {"Genesis", "2 Samuel", ""}) {
        const pictures::BookPictures list = pictures::buildBookPictures(records, QString::fromLatin1(book));
        if (list.entries.size() > records.size())
            __builtin_trap();
        for (const pictures::CatalogueRecord &entry : list.entries) {
            if (pictures::referenceChapter(entry.reference, QString::fromLatin1(book)) <= 0)
                __builtin_trap();
            (void)pictures::shortReference(entry.reference, QString::fromLatin1(book));
            if (pictures::isPictureName(entry.name) && pictures::pictureFile(QStringLiteral("/nonexistent-pics"), entry.name).isEmpty())
                __builtin_trap();
        }
        (void)pictures::firstEntryOfChapter(list.entries, QString::fromLatin1(book), list.highestChapter);
    }
    return 0;
}
