// Feeds arbitrary bytes to the palette file reader; whatever it reads is written again and
// must read back the same.
#include "fuzzsupport.h"
#include "paint/palette.h"
#include "platform/textfile.h"

#include <cstddef>
#include <cstdint>

// Reads the input into a designed palette, checks the boxes, then writes them out and reads that
// text into a second designed palette. The two must match box by box, so a value lost in writing
// shows as a failure.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    paint::Palette palette = paint::designedPalette();
    paint::readPalette(platform::decodeText(bytes), palette);
    for (const paint::PaletteBox &box : palette) {
        fuzz::check(box.display >= 0 && box.display <= 0xFFFFFF, "a display colour is a colour number");
        (void)paint::captionColour(box.caption);
    }
    const QByteArray file = paint::paletteFile(palette);
    fuzz::check(file.count("\r\n") == paint::paletteSize, "the palette file has 24 lines");
    paint::Palette again = paint::designedPalette();
    paint::readPalette(platform::decodeText(file), again);
    for (int i = 0; i < paint::paletteSize; ++i) {
        QString caption = palette[i].caption;
        // The expected caption has two apostrophes for each double quote and a space for each CR
        // or LF, so a"b must come back as a''b.
        caption.replace(u'"', QStringLiteral("''")).replace(u'\r', u' ').replace(u'\n', u' ');
        fuzz::check(again[i].display == palette[i].display && again[i].caption == caption, "the palette reads back the same");
    }
    return 0;
}
