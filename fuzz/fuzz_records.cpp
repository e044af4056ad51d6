// The record reader on any bytes, and the writer's round trip: every field the reader gives
// back is written again (when the record can hold it) and read back unchanged.
#include "fuzzsupport.h"
#include "platform/records.h"
#include "platform/textfile.h"

#include <QStringList>

#include <cstring>

// Reads the decoded input field by field, adds a number taken from its first bytes, and writes
// them as one record. If a text cannot be held, the checked writer must give nothing and the run
// ends there. Otherwise the line is read back and compared with what went in.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    platform::RecordReader reader(platform::decodeText(bytes));
    QStringList fields;
    QString field;
    while (reader.read(field)) {
        fields.append(field);
        fuzz::check(fields.size() <= bytes.size() + 1, "the reader makes no fields from nothing");
    }
    fuzz::check(reader.atEnd(), "a reader out of fields is at its end");
    fuzz::check(!reader.read(field), "reading past the end keeps failing");

    qint64 number = 0;
    // Takes at most eight bytes; a shorter input leaves the rest zero, so the bytes 01 02 give 513
    // on a little-endian machine.
    std::memcpy(&number, bytes.constData(), std::min<size_t>(size, sizeof number));
    QList<platform::RecordValue> values;
    bool holdable = true;
    for (const QString &text : fields) {
        values.append(text);
        holdable = holdable && platform::recordCanHold(text);
    }
    // Left out of holdable, as the number must never cause a refusal. It also gives the record one
    // value when the input gave no fields.
    values.append(number);
    const auto line = platform::checkedRecordLine(values);
    fuzz::check(line.has_value() == holdable, "checkedRecordLine refuses exactly what cannot be held");
    if (!line)
        return 0;
    fuzz::check(*line == platform::recordLine(values), "the checked line is the plain line");
    fuzz::check(line->endsWith("\r\n") && line->count('\n') == 1, "one record, one line");
    platform::RecordReader back(platform::decodeText(*line));
    QStringList again;
    fuzz::check(back.read(values.size(), again), "the written record reads back whole");
    fuzz::check(again.mid(0, fields.size()) == fields, "texts come back unchanged");
    fuzz::check(again.last() == QString::number(number), "the number comes back unchanged");
    fuzz::check(back.atEnd(), "nothing follows the record");
    return 0;
}
