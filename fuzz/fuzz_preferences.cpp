// The preferences file, from any bytes: the lenient reader gives keys and values that a line
// can hold, and a last place read from them names a book of the table and whole numbers, and
// is written and read back as itself.
#include "fuzzsupport.h"
#include "platform/preferences.h"
#include "text/booktable.h"
#include "text/lastplace.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QMap<QString, QString> values = platform::Preferences::parse(bytes);
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        fuzz::check(!it.key().trimmed().isEmpty() && !it.key().contains(u'='), "a key is a word without '='");
        fuzz::check(!it.value().contains(u'\n') && !it.value().contains(u'\r'), "a value is one line");
    }
    const auto last = text::readLastPlace(values);
    if (!last)
        return 0;
    fuzz::check(text::bookTableName(last->place.book) == last->place.book, "the book is the table's spelling");
    fuzz::check(last->place.chapter >= 1 && last->topLine >= 0, "numbers are whole");
    const auto again = text::readLastPlace(text::lastPlaceValues(*last));
    fuzz::check(again && again->place == last->place && again->topLine == last->topLine, "the place reads back as itself");
    return 0;
}
