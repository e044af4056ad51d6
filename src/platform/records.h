#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringView>
#include <optional>
#include <variant>

// The record form of the data files: values joined by commas, texts in double quotes, numbers
// bare, each record ending in CR LF. This is the one place that knows it.
namespace platform {

// Reads a text as a stream of fields. Line ends separate fields like commas, so a caller takes
// as many fields as it wants wherever the lines break.
class RecordReader
{
public:
    explicit RecordReader(QString text);

    // Next field; false (and `field` untouched) once no field is left.
    bool read(QString &field);
    // The same field as a view into the reader's text, valid while the reader lives: no copy.
    // The reader shares the text it was given (no deep copy), so a view also stays valid while
    // that text lives unchanged.
    bool read(QStringView &field);
    // Reads `count` fields into `fields`; false when the text ran out first.
    bool read(qsizetype count, QStringList &fields);
    // Only blanks and line ends remain.
    bool atEnd() const;

private:
    QString m_text;
    qsizetype m_pos = 0;
};

// The same reading over UTF-8 bytes, fields as views into them: a large file is read without
// decoding what the caller only compares or keeps (valid UTF-8 stays valid in every field).
class Utf8RecordReader
{
public:
    explicit Utf8RecordReader(QByteArrayView bytes) : m_bytes(bytes) {}
    bool read(QByteArrayView &field);

private:
    QByteArrayView m_bytes;
    qsizetype m_pos = 0;
};

using RecordValue = std::variant<QString, qint64>;

// Whether a text value survives a record line and the reader unchanged: no double quote
// (it would end the field), no line end (it would end the record) and no broken UTF-16.
bool recordCanHold(const QString &text);

// One record line, CR LF included. A text is written between quotes as it is: it must not
// hold a double quote (see checkedRecordLine).
QByteArray recordLine(const QList<RecordValue> &values);
// The record line, or nothing when a text value cannot be held.
std::optional<QByteArray> checkedRecordLine(const QList<RecordValue> &values);

} // namespace platform
