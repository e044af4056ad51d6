#pragma once

#include "platform/textfile.h"

#include <QFont>
#include <QString>
#include <optional>

// The settings file "orvex.cfg" in the data folder: one record with the reading font's name,
// size and style, as the user typed or chose them.
namespace fonts {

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
// False (with the reason in `why`) when the file could not be created or written; a link that
// leads out of the data folder is never written through.
bool ensureSettingsFile(const QString &dataFolder, platform::FileError *why = nullptr);

// The record, or nothing when the file cannot be read or holds fewer than three fields
// (CutShort).
std::optional<FontChoice> readSettings(const QString &dataFolder, platform::FileError *why = nullptr);

// The message that refuses `choice` because the record cannot hold one of its texts (a double
// quote or a line end); nothing when it can be written.
std::optional<QString> settingsRefusal(const FontChoice &choice);

// Replaces the file with one record of `choice` (a link at its place is replaced, never
// followed); on failure the old file stays as it was and `message` (when given) says why in
// a sentence for the user. A choice the record cannot hold is refused before anything is
// written.
bool writeSettings(const QString &dataFolder, const FontChoice &choice, QString *message = nullptr);

// A size text as points; nothing when it is not a number a font can take.
std::optional<double> fontPointSize(const QString &size);

// Sets bold and italic by the style's name ("Regular", "Italic", "Bold", "Bold Italic", exact
// case); any other text leaves the font's style as it was.
void applyFontStyle(QFont &font, const QString &style);

} // namespace fonts
