// The concordance file reader and its rules on arbitrary bytes: nothing may crash, the word list
// keeps to its cap, the kept file agrees with the plain record loop, and every record read
// survives being written and read again.
#include "concordance/concordancefile.h"
#include "fuzzsupport.h"
#include "platform/records.h"
#include "platform/textfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString text = platform::decodeText(bytes);

    // The reader's two ways of handing out a field agree.
    {
        platform::RecordReader copies(text);
        platform::RecordReader views(text);
        QString copy;
        QStringView view;
        for (;;) {
            const bool gotCopy = copies.read(copy);
            const bool gotView = views.read(view);
            fuzz::check(gotCopy == gotView && (!gotCopy || copy == view), "field as copy and as view");
            if (!gotCopy)
                break;
        }
    }

    const QList<concordance::Record> records = concordance::parseRecords(text);
    const QStringList words = concordance::wordList(records);
    fuzz::check(words.size() <= concordance::maxEntries, "word list cap");
    if (!records.isEmpty()) {
        const QString word = records.first().word;
        const auto references = concordance::referencesOf(records, word);
        const auto kept = concordance::withoutWord(records, word);
        fuzz::check(!references.isEmpty() && kept.size() + references.size() == records.size(),
                    "a word's verses and its removal share out the records");
    }

    // The kept, compact form gives what the record loop gives.
    {
        static const auto scratch = fuzz::scratchFolder();
        const QString path = scratch->filePath(QStringLiteral("CONCORD.DAT"));
        if (platform::replaceFile(path, bytes)) {
            concordance::Library library;
            const auto contents = library.read(path);
            fuzz::check(contents != nullptr, "kept file read");
            fuzz::check(contents->words == words, "kept word list");
            fuzz::check(contents->recordCount() == records.size(), "kept record count");
            if (!records.isEmpty())
                fuzz::check(library.referencesOf(path, records.last().word)
                                == concordance::referencesOf(records, records.last().word),
                            "kept verses of a word");
        }
    }

    const QList<concordance::Record> again =
        concordance::parseRecords(QString::fromUtf8(concordance::recordBytes(records)));
    fuzz::check(again.size() == records.size(), "records written and read again: count");
    for (qsizetype i = 0; i < records.size(); ++i) {
        const concordance::Record expected{concordance::recordedWord(records[i].word),
                                           concordance::recordedWord(records[i].reference)};
        fuzz::check(again[i] == expected, "records written and read again: fields");
    }
    return 0;
}
