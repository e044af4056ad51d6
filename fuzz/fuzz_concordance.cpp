// The concordance file reader and its rules on arbitrary bytes: nothing may crash, the word list
// keeps to its cap, and every record read survives being written and read again.
#include "concordance/concordancefile.h"
#include "platform/records.h"
#include "platform/textfile.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QList<concordance::Record> records = concordance::parseRecords(platform::decodeText(bytes));

    // The reader's two ways of handing out a field agree.
    {
        const QString text = platform::decodeText(bytes);
        platform::RecordReader copies(text);
        platform::RecordReader views(text);
        QString copy;
        QStringView view;
        for (;;) {
            const bool gotCopy = copies.read(copy);
            const bool gotView = views.read(view);
            if (gotCopy != gotView || (gotCopy && copy != view))
                std::abort();
            if (!gotCopy)
                break;
        }
    }

    const QStringList words = concordance::wordList(records);
    if (words.size() > concordance::maxEntries)
        std::abort();
    if (!records.isEmpty()) {
        const QString word = records.first().word;
        const auto references = concordance::referencesOf(records, word);
        const auto kept = concordance::withoutWord(records, word);
        if (references.isEmpty() || kept.size() + references.size() != records.size())
            std::abort();
    }

    const QList<concordance::Record> again =
        concordance::parseRecords(QString::fromUtf8(concordance::recordBytes(records)));
    if (again.size() != records.size())
        std::abort();
    for (qsizetype i = 0; i < records.size(); ++i) {
        const concordance::Record expected{concordance::recordedWord(records[i].word),
                                           concordance::recordedWord(records[i].reference)};
        if (again[i] != expected)
            std::abort();
    }
    return 0;
}
