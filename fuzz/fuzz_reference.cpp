// Verse references as a result list or a concordance file holds them, from arbitrary bytes.
#include "search/reference.h"
#include "platform/textfile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = platform::decodeText(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    if (const auto reference = search::parseReference(text)) {
        // What it gives back names a book and reads again as the same reference.
        const QString again = reference->book + QLatin1Char(' ') + QString::number(reference->chapter)
                              + QLatin1Char(' ') + QString::number(reference->verse);
        const auto reread = search::parseReference(again);
        if (!reread || reread->book != reference->book || reread->chapter != reference->chapter
            || reread->verse != reference->verse)
            __builtin_trap();
    }
    return 0;
}
