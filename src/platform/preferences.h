#pragma once

#include <QMap>
#include <QString>
#include <optional>

namespace platform {

// The program's own preferences beyond the settings record: one small `key=value` line each in
// `veltara.prefs` in the data folder. Read leniently (a missing, unreadable or garbled file is
// an empty set; lines without `=` and blank keys are skipped; the last line of a key wins);
// written whole through the safe replace. Keys are plain ASCII words such as `reading.colours`;
// values are single lines.
class Preferences
{
public:
    static constexpr const char *fileName = "veltara.prefs";

    // Reads the file of `dataFolder` (nothing is read when the folder is empty).
    explicit Preferences(const QString &dataFolder = QString());

    QString value(const QString &key, const QString &fallback = QString()) const;
    // The value as a whole number within [low, high]; otherwise the fallback.
    int intValue(const QString &key, int fallback, int low, int high) const;
    bool boolValue(const QString &key, bool fallback) const;
    bool contains(const QString &key) const { return m_values.contains(key); }

    // Changes the value in memory and writes the file; false (and the reason in `why`, when
    // given) when the file could not be written. A value's line ends and a key's `=` or line
    // ends are refused, never written.
    bool setValue(const QString &key, const QString &value, QString *why = nullptr);
    bool setValues(const QMap<QString, QString> &values, QString *why = nullptr);
    bool remove(const QString &key, QString *why = nullptr);

    // The pairs as read or set, in key order.
    const QMap<QString, QString> &values() const { return m_values; }
    // The text the file would hold.
    QByteArray serialized() const;
    // The pairs a file's bytes hold, by the lenient rules above.
    static QMap<QString, QString> parse(const QByteArray &bytes);

    QString path() const;

private:
    bool save(QString *why);

    QString m_folder;
    QMap<QString, QString> m_values;
};

} // namespace platform
