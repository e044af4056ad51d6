// Verse references as a result list or a concordance file holds them, from any text: what the
// parser gives names a book of the table and reads again as the same reference.
#include "fuzzsupport.h"
#include "platform/textfile.h"
#include "search/reference.h"
#include "text/booktable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = platform::decodeText(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    const auto reference = search::parseReference(text);
    if (!reference)
        return 0;
    fuzz::check(text::bookTableName(reference->book) == reference->book, "the book is the table's spelling");
    fuzz::check(reference->chapter >= 0 && reference->verse >= 0, "numbers are whole");
    const QString again = reference->book + QLatin1Char(' ') + QString::number(reference->chapter) + QLatin1Char(' ')
                          + QString::number(reference->verse);
    const auto reread = search::parseReference(again);
    fuzz::check(reread && reread->book == reference->book && reread->chapter == reference->chapter
                    && reread->verse == reference->verse,
                "a reference reads back as itself");
    return 0;
}
