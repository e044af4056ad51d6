#pragma once

#include <QFont>
#include <QString>
#include <optional>

// The settings file "orvex.cfg" in the data folder: one record with the reading font's name,
// size and style, as the user typed or chose them.
namespace shell {

inline constexpr auto settingsFileName = "orvex.cfg";

struct FontChoice
{
    QString name;
    QString size;
    QString style;

    bool operator==(const FontChoice &) const = default;
};

FontChoice defaultFontChoice();

// Start-up: a settings file shorter than 3 bytes (or none) gets the default record appended.
// False when the file could not be created or written.
bool ensureSettingsFile(const QString &dataFolder);

// The record, or nothing when the file cannot be read or holds fewer than three fields.
std::optional<FontChoice> readSettings(const QString &dataFolder);

// Replaces the file with one record of `choice`; on failure the old file stays as it was.
bool writeSettings(const QString &dataFolder, const FontChoice &choice);

// A size text as points; nothing when it is not a number a font can take.
std::optional<double> fontPointSize(const QString &size);

// Sets bold and italic by the style's name ("Regular", "Italic", "Bold", "Bold Italic", exact
// case); any other text leaves the font's style as it was.
void applyFontStyle(QFont &font, const QString &style);

} // namespace shell
