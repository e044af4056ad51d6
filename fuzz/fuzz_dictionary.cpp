// The dictionary file on any bytes: the word list is what a plain four-field record loop gives,
// the failure is 0 or a record cut short, and every word listed is found by the lookup with
// the fields of its first record.
#include "dictionary/dictionaryfile.h"
#include "fuzzsupport.h"
#include "platform/records.h"
#include "platform/textfile.h"

#include <QStringList>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    static const auto folder = fuzz::scratchFolder();
    const QString path = folder->filePath(dictionary::fileName);
    fuzz::check(platform::replaceFile(path, bytes), "dictionary written");

    const dictionary::WordList list = dictionary::readWords(folder->path());
    QList<QStringList> records;
    platform::RecordReader reader(platform::decodeText(bytes));
    QStringList fields;
    bool cut = false;
    while (!reader.atEnd()) {
        if (!reader.read(4, fields)) {
            cut = true;
            break;
        }
        records.append(fields);
    }
    fuzz::check(list.error == (cut ? dictionary::recordCutShort : 0), "failure number");
    fuzz::check(list.words.size() == records.size(), "one word a record");

    for (qsizetype i = 0; i < records.size() && i < 16; ++i) {
        fuzz::check(list.words.at(i) == records.at(i).at(0), "the word is field 1");
        const auto entry = dictionary::lookup(folder->path(), list.words.at(i));
        fuzz::check(entry.has_value(), "a listed word is found");
        qsizetype first = 0;
        while (records.at(first).at(0) != list.words.at(i))
            ++first;
        const QStringList &match = records.at(first);
        fuzz::check(entry->definition == match.at(1) && entry->verse == match.at(2) && entry->reference == match.at(3),
                    "the lookup gives the first record of the word");
        fuzz::check(entry->example() == match.at(2) + QStringLiteral(" :  ") + match.at(3), "the example's form");
    }
    return 0;
}
