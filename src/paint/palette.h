#pragma once

#include <QByteArray>
#include <QString>
#include <array>

// The paint palette: 24 boxes, each a caption holding the box's paint colour as decimal text
// (or a design caption such as "X") and the display colour the box is filled with. Colour
// numbers hold red in the low byte, green in the middle byte and blue in the high byte.
namespace paint {

struct PaletteBox
{
    QString caption;
    qint64 display = 0;

    bool operator==(const PaletteBox &) const = default;
};

constexpr int paletteSize = 24;
using Palette = std::array<PaletteBox, paletteSize>;

// The palette as the window is designed: box 0 orange, the others red, captions that are not
// numbers ("x", " x" for box 21, "X").
Palette designedPalette();

// The number a text starts with (after blanks; sign and fraction allowed) rounded to a whole
// number within the int range; 0 when it starts with none.
qint64 roundedNumber(const QString &text);

// The paint colour a caption stands for: its leading number rounded to a whole number, 0 when
// it does not start with one.
qint64 captionColour(const QString &caption);

// Applies the palette file's records in box order onto `palette`: record i sets box i. A record
// that cannot be read (fewer than two fields, a display colour that is not a colour number)
// leaves its box as it was; records past the 24th change nothing.
void readPalette(const QString &text, Palette &palette);
// Reads the palette file at `path` onto `palette`; a missing or unreadable file changes nothing.
void loadPalette(const QString &path, Palette &palette);

// The file's bytes: 24 record lines, caption in quotes, display colour bare. A double quote in
// a caption (which a record cannot hold) is written as two apostrophes.
QByteArray paletteFile(const Palette &palette);
// Replaces the file safely; false when it could not be written (the old file stays whole).
bool savePalette(const QString &path, const Palette &palette);

// The colours the three colour bars mix from their values (0 to 25 each).
struct MixedColour
{
    qint64 paint = 0;
    qint64 display = 0;
};
MixedColour mixColour(int red, int green, int blue);

} // namespace paint
