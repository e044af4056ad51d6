#include "records.h"

#include <QStringList>

namespace platform {

namespace {
bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}
bool isLineEnd(QChar c)
{
    return c == u'\r' || c == u'\n';
}
} // namespace

RecordReader::RecordReader(QString text) : m_text(std::move(text)) {}

bool RecordReader::read(QString &field)
{
    QStringView view;
    if (!read(view))
        return false;
    field = view.toString();
    return true;
}

namespace {

char16_t unit(QChar c)
{
    return c.unicode();
}
char16_t unit(char c)
{
    return static_cast<unsigned char>(c);
}

// The next double quote from `from`, or the end: a vectorised search, as most of a record is
// quoted text.
qsizetype closingQuote(QStringView text, qsizetype from)
{
    const qsizetype at = text.indexOf(u'"', from);
    return at < 0 ? text.size() : at;
}
qsizetype closingQuote(QByteArrayView text, qsizetype from)
{
    const qsizetype at = text.indexOf('"', from);
    return at < 0 ? text.size() : at;
}

// The field rule, for text and for UTF-8 bytes alike: blanks skipped, a quoted field to the next
// quote (then up to the delimiter skipped), any other to the comma or line end (blanks at its
// end dropped), then past the delimiter (CR LF counts as one).
template <typename View> bool readField(View text, qsizetype &pos, View &field)
{
    const qsizetype size = text.size();
    const auto at = [&](qsizetype i) { return unit(text.at(i)); };
    const auto endsField = [&](qsizetype i) { return at(i) == u',' || at(i) == u'\r' || at(i) == u'\n'; };
    while (pos < size && isBlank(QChar(at(pos))))
        ++pos;
    if (pos >= size)
        return false;
    if (at(pos) == u'"') {
        const qsizetype start = pos + 1;
        const qsizetype close = closingQuote(text, start);
        field = text.sliced(start, close - start);
        pos = close + 1;
    } else {
        const qsizetype start = pos;
        while (pos < size && !endsField(pos))
            ++pos;
        qsizetype stop = pos;
        while (stop > start && (at(stop - 1) == u' ' || at(stop - 1) == u'\t'))
            --stop;
        field = text.sliced(start, stop - start);
    }
    // Past the comma or the line end that closes the field (CR LF counts as one).
    while (pos < size && !endsField(pos))
        ++pos;
    if (pos < size) {
        if (at(pos) == u'\r' && pos + 1 < size && at(pos + 1) == u'\n')
            ++pos;
        ++pos;
    }
    return true;
}

} // namespace

bool RecordReader::read(QStringView &field)
{
    return readField(QStringView(m_text), m_pos, field);
}

bool Utf8RecordReader::read(QByteArrayView &field)
{
    return readField(m_bytes, m_pos, field);
}

bool RecordReader::read(qsizetype count, QStringList &fields)
{
    QStringList got;
    for (qsizetype i = 0; i < count; ++i) {
        QString field;
        if (!read(field))
            return false;
        got.append(field);
    }
    fields = got;
    return true;
}

bool RecordReader::atEnd() const
{
    for (qsizetype i = m_pos; i < m_text.size(); ++i) {
        if (!isBlank(m_text.at(i)))
            return false;
    }
    return true;
}

bool recordCanHold(const QString &text)
{
    // Broken UTF-16 would come back as a replacement character.
    if (!text.isValidUtf16())
        return false;
    for (const QChar c : text) {
        if (c == u'"' || isLineEnd(c))
            return false;
    }
    return true;
}

std::optional<QByteArray> checkedRecordLine(const QList<RecordValue> &values)
{
    for (const RecordValue &value : values) {
        if (const auto *text = std::get_if<QString>(&value); text && !recordCanHold(*text))
            return std::nullopt;
    }
    return recordLine(values);
}

QByteArray recordLine(const QList<RecordValue> &values)
{
    QString line;
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (i > 0)
            line += u',';
        if (const auto *text = std::get_if<QString>(&values[i]))
            line += u'"' + *text + u'"';
        else
            line += QString::number(std::get<qint64>(values[i]));
    }
    return line.toUtf8() + "\r\n";
}

} // namespace platform
