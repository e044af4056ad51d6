// What a reader types into Go to Reference, from any text: a place read names a book of the
// table and numbers within the limits, its written form reads back as the same place, and a
// refusal always says why.
#include "fuzzsupport.h"
#include "platform/textfile.h"
#include "text/booktable.h"
#include "text/reference.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString typed = platform::decodeText(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    text::ReferenceLimits limits;
    limits.chapterCount = [](const QString &book) -> std::optional<int> {
        if (book.startsWith(u'J'))
            return std::nullopt; // a book the chapter index does not know
        return text::isSingleChapterBook(book) ? 1 : 50;
    };
    limits.verseCount = [](const QString &, int chapter) -> std::optional<int> {
        if (chapter % 7 == 0)
            return std::nullopt;
        return 20 + chapter;
    };
    const text::ReferenceReading read = text::readReference(typed, limits);
    if (!read.place) {
        fuzz::check(!read.problem.isEmpty(), "a refusal says why");
        fuzz::check(read.candidates.isEmpty() || read.candidates.size() >= 2, "candidates are a choice");
        return 0;
    }
    const text::Place &place = *read.place;
    fuzz::check(read.problem.isEmpty() && read.candidates.isEmpty(), "a place read has no problem");
    fuzz::check(text::bookTableName(place.book) == place.book, "the book is the table's spelling");
    const auto chapters = limits.chapterCount(place.book);
    fuzz::check(place.chapter >= 1 && (!chapters || place.chapter <= *chapters), "the chapter is in the book");
    fuzz::check(place.verse >= 0 && (place.lastVerse == 0 || place.lastVerse > place.verse), "a run ends after it starts");
    const auto verses = limits.verseCount(place.book, place.chapter);
    fuzz::check(!verses || place.verse <= *verses, "the verse is in the chapter");
    const text::ReferenceReading again = text::readReference(text::referenceText(place), limits);
    fuzz::check(again.place && *again.place == place, "the written form reads back as the same place");
    return 0;
}
