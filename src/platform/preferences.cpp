/*
 * Keeps a set of key and value texts in memory and mirrors it to one file in the data folder. The
 * constructor fills m_values from the file through parse(), and the getters read only that map.
 * The setters check their input, change the map and then call save(), which rewrites the whole
 * file from serialized(). With an empty folder the same calls work in memory alone.
 */
#include "preferences.h"

#include "textfile.h"

namespace platform {

namespace {

// Far above any real preferences file: a huge file is not read at all.
constexpr qint64 preferencesReadCap = 1024 * 1024;

bool validKey(const QString &key)
{
    // parse() cuts a line at its first equals sign, so a key holding one would come back
    // shortened.
    if (key.trimmed().isEmpty() || key.contains(u'='))
        return false;
    for (const QChar c : key)
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            return false;
    return true;
}

bool validValue(const QString &value)
{
    for (const QChar c : value)
        if (c == u'\n' || c == u'\r' || c == QChar::Null || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            return false;
    return true;
}

} // namespace

Preferences::Preferences(const QString &dataFolder) : m_folder(dataFolder)
{
    if (m_folder.isEmpty())
        return;
    // When readBytes() gives nothing, m_values stays empty and the getters answer with their
    // fallbacks.
    if (const auto bytes = readBytes(path(), nullptr, preferencesReadCap))
        m_values = parse(*bytes);
}

QString Preferences::path() const
{
    return resolvePath(m_folder, QString::fromLatin1(fileName));
}

QMap<QString, QString> Preferences::parse(const QByteArray &bytes)
{
    QMap<QString, QString> values;
    for (const QString &line : splitLines(decodeText(bytes))) {
        const qsizetype equals = line.indexOf(u'=');
        // Skips a line without the sign (-1) and a line that starts with it (0). Only the first
        // sign divides, so "a=b=c" gives the key "a" and the value "b=c".
        if (equals <= 0)
            continue;
        const QString key = line.left(equals).trimmed();
        if (!validKey(key))
            continue;
        QString value = line.mid(equals + 1).trimmed();
        if (!validValue(value))
            continue;
        values.insert(key, value);
    }
    return values;
}

QByteArray Preferences::serialized() const
{
    QByteArray bytes;
    for (auto it = m_values.cbegin(); it != m_values.cend(); ++it)
        bytes += textLine(it.key() + u'=' + it.value());
    return bytes;
}

QString Preferences::value(const QString &key, const QString &fallback) const
{
    return m_values.value(key, fallback);
}

int Preferences::intValue(const QString &key, int fallback, int low, int high) const
{
    bool ok = false;
    // A missing key gives an empty text, which toInt() rejects. A number out of range is not
    // clamped: with low 1 and high 10, "12" gives the fallback.
    const int number = m_values.value(key).toInt(&ok);
    return ok && number >= low && number <= high ? number : fallback;
}

bool Preferences::boolValue(const QString &key, bool fallback) const
{
    const QString text = m_values.value(key).toLower();
    if (text == QLatin1String("1") || text == QLatin1String("true") || text == QLatin1String("yes"))
        return true;
    if (text == QLatin1String("0") || text == QLatin1String("false") || text == QLatin1String("no"))
        return false;
    return fallback;
}

bool Preferences::setValue(const QString &key, const QString &value, QString *why)
{
    return setValues({{key, value}}, why);
}

bool Preferences::setValues(const QMap<QString, QString> &values, QString *why)
{
    // All pairs are checked before one is stored, so a refused pair leaves both map and file as
    // they were.
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        if (!validKey(it.key().trimmed()) || !validValue(it.value().trimmed())) {
            if (why)
                *why = QStringLiteral("The preference %1 cannot be kept: it holds a line end or an equals sign.").arg(it.key());
            return false;
        }
    }
    bool changed = false;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const QString key = it.key().trimmed();
        const QString value = it.value().trimmed();
        // A missing key reads as a null string, which equals an empty one; without contains() a
        // new key with an empty value would not be stored.
        if (m_values.value(key) != value || !m_values.contains(key)) {
            m_values.insert(key, value);
            changed = true;
        }
    }
    return !changed || save(why);
}

bool Preferences::remove(const QString &key, QString *why)
{
    if (!m_values.remove(key))
        return true;
    return save(why);
}

bool Preferences::save(QString *why)
{
    // Without a folder there is nothing to write, which counts as success.
    if (m_folder.isEmpty())
        return true;
    FileError error = FileError::WriteFailed;
    if (replaceFile(path(), serialized(), &error))
        return true;
    if (why)
        *why = QStringLiteral("The preferences could not be saved in %1: %2").arg(path(), describe(error));
    return false;
}

} // namespace platform
