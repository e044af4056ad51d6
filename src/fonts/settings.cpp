/*
 * Reads, checks and writes the one-record settings file and turns its texts into font properties.
 * The three fields stay plain text in both directions; fontPointSize() and applyFontStyle()
 * interpret them only when a font is set. writeSettings() asks settingsRefusal() first, so a
 * choice the record cannot hold does not reach the disk.
 */
#include "settings.h"

#include "platform/records.h"
#include "platform/textfile.h"

#include <QFileInfo>

namespace fonts {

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

bool ensureSettingsFile(const QString &dataFolder, platform::FileError *why)
{
    const QString path = settingsPath(dataFolder);
    const QFileInfo file(path);
    // A missing path and a folder both fail isFile() and go on to the append, whose failure fills
    // `why`.
    if (file.isFile() && file.size() >= 3)
        return true;
    return platform::appendBytes(path, recordOf(defaultFontChoice()), why);
}

std::optional<FontChoice> readSettings(const QString &dataFolder, platform::FileError *why)
{
    const auto content = platform::readText(settingsPath(dataFolder), why);
    if (!content)
        return std::nullopt;
    platform::RecordReader reader(*content);
    QStringList fields;
    if (!reader.read(3, fields)) {
        // The file itself was readable, so the reason has to be set here. Anything after the third
        // field is not looked at.
        if (why)
            *why = platform::FileError::CutShort;
        return std::nullopt;
    }
    return FontChoice{fields.at(0), fields.at(1), fields.at(2)};
}

std::optional<QString> settingsRefusal(const FontChoice &choice)
{
    // The checks run in the order name, size, style, and the first bad text ends them, so the
    // message names one field only.
    const auto refuse = [](const QString &what) {
        return QStringLiteral("The %1 cannot hold a double quote (\") or a line break. The settings were not saved.").arg(what);
    };
    if (!platform::recordCanHold(choice.name))
        return refuse(QStringLiteral("font name"));
    if (!platform::recordCanHold(choice.size))
        return refuse(QStringLiteral("font size"));
    if (!platform::recordCanHold(choice.style))
        return refuse(QStringLiteral("font style"));
    return std::nullopt;
}

bool writeSettings(const QString &dataFolder, const FontChoice &choice, QString *message)
{
    if (const auto refusal = settingsRefusal(choice)) {
        if (message)
            *message = *refusal;
        return false;
    }
    platform::FileError why{};
    // Unlike the append at start-up, this drops whatever the file held, leaving a single record.
    if (platform::replaceFile(settingsPath(dataFolder), recordOf(choice), &why))
        return true;
    if (message)
        *message = QStringLiteral("The settings could not be saved to %1. %2")
                       .arg(QString::fromLatin1(settingsFileName), platform::describe(why));
    return false;
}

std::optional<double> fontPointSize(const QString &size)
{
    bool isNumber = false;
    const double points = size.trimmed().toDouble(&isNumber);
    // Beyond 2160 points no desktop font can be laid out sensibly.
    if (!isNumber || !(points > 0.0) || points > 2160.0)
        return std::nullopt;
    return points;
}

void applyFontStyle(QFont &font, const QString &style)
{
    // Each branch sets both flags, since the font may carry a style from before: "Bold" after
    // "Bold Italic" must also clear the italic.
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

} // namespace fonts
