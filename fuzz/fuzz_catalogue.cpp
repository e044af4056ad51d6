// Feeds arbitrary bytes to the picture catalogue reader and the book picture list.
#include "fuzzsupport.h"
#include "pictures/catalogue.h"
#include "platform/textfile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    // The records are parsed once and serve each book name in turn.
    const QList<pictures::CatalogueRecord> records = pictures::parseCatalogue(platform::decodeText(bytes));
    for (const char *book : {"Genesis", "2 Samuel", ""}) {
        const pictures::BookPictures list = pictures::buildBookPictures(records, QString::fromLatin1(book));
        fuzz::check(list.entries.size() <= records.size(), "the list holds more entries than the catalogue records");
        for (const pictures::CatalogueRecord &entry : list.entries) {
            // The check texts here name the failure, not the condition that must hold.
            fuzz::check(pictures::referenceChapter(entry.reference, QString::fromLatin1(book)) > 0, "a listed entry has no chapter");
            (void)pictures::shortReference(entry.reference, QString::fromLatin1(book));
            // The folder is only a prefix to test against.
            const QString file = pictures::pictureFile(QStringLiteral("/nonexistent-pics"), entry.name);
            // Exactly one of the two must be true: an accepted name gives a path, a refused one
            // gives an empty string.
            fuzz::check(file.isEmpty() != pictures::isPictureName(entry.name), "a picture name without a file, or the reverse");
            // The slash at the end of the prefix matters: without it a sibling such as
            // "/nonexistent-pics2" would pass as well.
            fuzz::check(file.isEmpty() || file.startsWith(QStringLiteral("/nonexistent-pics/")), "a picture file outside its folder");
        }
        (void)pictures::firstEntryOfChapter(list.entries, QString::fromLatin1(book), list.highestChapter);
    }
    return 0;
}
