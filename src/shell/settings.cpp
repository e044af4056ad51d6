/*
 * Keeps one font choice on disk as a three-field record and turns its texts into font properties.
 * Both writers go through recordOf, so the field order is the one readSettings expects. Reading
 * and writing leave the texts unchecked; fontPointSize and applyFontStyle judge them, so a size
 * that was read may still give no points.
 */
#include "settings.h"

#include "platform/records.h"
#include "platform/textfile.h"

#include <QFileInfo>

namespace shell {

namespace {
QString settingsPath(const QString &dataFolder)
{
    return platform::resolvePath(dataFolder, QString::fromLatin1(settingsFileName));
}
QByteArray recordOf(const FontChoice &choice)
{
    return platform::recordLine({choice.name, choice.size, choice.style});
}
} // namespace

FontChoice defaultFontChoice()
{
    return {QStringLiteral("Arial"), QStringLiteral("10"), QStringLiteral("Regular")};
}

bool ensureSettingsFile(const QString &dataFolder)
{
    const QString path = settingsPath(dataFolder);
    // size() is 0 for a file that does not exist, so one test covers both cases; longer contents
    // are kept as they are.
    if (QFileInfo(path).size() >= 3)
        return true;
    return platform::appendBytes(path, recordOf(defaultFontChoice()));
}

std::optional<FontChoice> readSettings(const QString &dataFolder)
{
    const auto content = platform::readText(settingsPath(dataFolder));
    if (!content)
        return std::nullopt;
    platform::RecordReader reader(*content);
    QStringList fields;
    if (!reader.read(3, fields))
        return std::nullopt;
    return FontChoice{fields.at(0), fields.at(1), fields.at(2)};
}

bool writeSettings(const QString &dataFolder, const FontChoice &choice)
{
    return platform::replaceFile(settingsPath(dataFolder), recordOf(choice));
}

std::optional<double> fontPointSize(const QString &size)
{
    bool isNumber = false;
    // "14.25" passes even with blanks around it, "0" and "14,25" do not; NaN fails because the
    // test below is a negated greater-than.
    const double points = size.trimmed().toDouble(&isNumber);
    // Beyond 2160 points no desktop font can be laid out sensibly.
    if (!isNumber || !(points > 0.0) || points > 2160.0)
        return std::nullopt;
    return points;
}

void applyFontStyle(QFont &font, const QString &style)
{
    // Each branch sets both flags, so going from Bold to Italic also clears bold.
    if (style == QLatin1String("Regular")) {
        font.setBold(false);
        font.setItalic(false);
    } else if (style == QLatin1String("Bold")) {
        font.setBold(true);
        font.setItalic(false);
    } else if (style == QLatin1String("Italic")) {
        font.setBold(false);
        font.setItalic(true);
    } else if (style == QLatin1String("Bold Italic")) {
        font.setBold(true);
        font.setItalic(true);
    }
}

} // namespace shell
