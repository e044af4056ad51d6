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

void RecordReader::skipBlanks()
{
    while (m_pos < m_text.size() && isBlank(m_text.at(m_pos)))
        ++m_pos;
}

// Moves past the comma or the line end that closes a field (CR LF counts as one).
void RecordReader::skipDelimiter()
{
    while (m_pos < m_text.size() && m_text.at(m_pos) != u',' && !isLineEnd(m_text.at(m_pos)))
        ++m_pos;
    if (m_pos >= m_text.size())
        return;
    if (m_text.at(m_pos) == u'\r' && m_pos + 1 < m_text.size() && m_text.at(m_pos + 1) == u'\n')
        ++m_pos;
    ++m_pos;
}

bool RecordReader::read(QString &field)
{
    skipBlanks();
    if (m_pos >= m_text.size())
        return false;
    if (m_text.at(m_pos) == u'"') {
        const qsizetype start = m_pos + 1;
        qsizetype close = m_text.indexOf(u'"', start);
        if (close < 0)
            close = m_text.size();
        field = m_text.mid(start, close - start);
        m_pos = close + 1;
    } else {
        const qsizetype start = m_pos;
        while (m_pos < m_text.size() && m_text.at(m_pos) != u',' && !isLineEnd(m_text.at(m_pos)))
            ++m_pos;
        qsizetype stop = m_pos;
        while (stop > start && (m_text.at(stop - 1) == u' ' || m_text.at(stop - 1) == u'\t'))
            --stop;
        field = m_text.mid(start, stop - start);
    }
    skipDelimiter();
    return true;
}

bool RecordReader::read(QStringView &field)
{
    skipBlanks();
    if (m_pos >= m_text.size())
        return false;
    const QStringView text(m_text);
    if (text.at(m_pos) == u'"') {
        const qsizetype start = m_pos + 1;
        qsizetype close = text.indexOf(u'"', start);
        if (close < 0)
            close = text.size();
        field = text.mid(start, close - start);
        m_pos = close + 1;
    } else {
        const qsizetype start = m_pos;
        while (m_pos < text.size() && text.at(m_pos) != u',' && !isLineEnd(text.at(m_pos)))
            ++m_pos;
        qsizetype stop = m_pos;
        while (stop > start && (text.at(stop - 1) == u' ' || text.at(stop - 1) == u'\t'))
            --stop;
        field = text.mid(start, stop - start);
    }
    skipDelimiter();
    return true;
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
