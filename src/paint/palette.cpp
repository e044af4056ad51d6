/*
 * Moves the palette between memory and its text file, and turns captions and bar positions into
 * colour numbers. Reading lays records over a palette the caller has already filled: loadPalette
 * passes the file's text to readPalette, which changes a box when its record parses. Saving runs
 * the other way, from paletteFile's bytes to the file. Captions become colours through
 * roundedNumber, which has leadingValue find the number at their start.
 */
#include "palette.h"

#include "platform/records.h"
#include "platform/textfile.h"

#include <cmath>
#include <limits>

namespace paint {

namespace {

constexpr qint64 colourLimit = 0xFFFFFF;

// The number a text starts with (after leading blanks): sign, digits, a fraction; nothing when
// it starts with none.
std::optional<double> leadingValue(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    const qsizetype start = i;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        ++i;
    const qsizetype digitsFrom = i;
    while (i < text.size() && text[i].isDigit() && text[i].unicode() < 128)
        ++i;
    qsizetype digits = i - digitsFrom;
    if (i < text.size() && text[i] == u'.') {
        ++i;
        const qsizetype fractionFrom = i;
        while (i < text.size() && text[i].isDigit() && text[i].unicode() < 128)
            ++i;
        digits += i - fractionFrom;
    }
    // Digits on both sides of the point count together, so "-.5" is a number while "-" or "."
    // alone is not.
    if (digits == 0)
        return std::nullopt;
    bool ok = false;
    const double value = text.mid(start, i - start).toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// A display colour from the file: a whole colour number, nothing else.
std::optional<qint64> colourNumber(const QString &field)
{
    bool ok = false;
    const qint64 value = field.trimmed().toLongLong(&ok);
    if (!ok || value < 0 || value > colourLimit)
        return std::nullopt;
    return value;
}

} // namespace

Palette designedPalette()
{
    Palette palette;
    for (int i = 0; i < paletteSize; ++i)
        palette[i] = {QStringLiteral("X"), 0x0000FF};
    palette[0] = {QStringLiteral("x"), 0x0080FF};
    palette[21].caption = QStringLiteral(" x");
    return palette;
}

qint64 captionColour(const QString &caption)
{
    return roundedNumber(caption);
}

qint64 roundedNumber(const QString &text)
{
    const auto value = leadingValue(text);
    if (!value)
        return 0;
    // Clamping first keeps the rounded value in range: "99999999999" gives 2147483647. Halves
    // round away from zero, so "-2.5" gives -3.
    constexpr double limit = static_cast<double>(std::numeric_limits<qint32>::max());
    return std::llround(std::clamp(*value, -limit, limit));
}

void readPalette(const QString &text, Palette &palette)
{
    int box = 0;
    for (const QString &line : platform::splitLines(text)) {
        if (box >= paletteSize)
            break;
        if (line.trimmed().isEmpty())
            continue;
        platform::RecordReader reader(line);
        QStringList fields;
        // The box is used up before the record is parsed, so a bad record cannot shift those after
        // it: good, bad, good sets boxes 0 and 2. Blank lines use up no box.
        const int index = box++;
        if (!reader.read(2, fields))
            continue;
        const auto display = colourNumber(fields[1]);
        if (!display)
            continue;
        palette[index] = {fields[0], *display};
    }
}

void loadPalette(const QString &path, Palette &palette)
{
    if (const auto text = platform::readText(path))
        readPalette(*text, palette);
}

QByteArray paletteFile(const Palette &palette)
{
    QByteArray bytes;
    for (const PaletteBox &box : palette) {
        QString caption = box.caption;
        caption.replace(u'"', QStringLiteral("''"));
        // A line end inside a caption would split its record in two and put the later boxes out of
        // step on the next read.
        caption.replace(u'\r', u' ').replace(u'\n', u' ');
        bytes += platform::recordLine({caption, box.display});
    }
    return bytes;
}

bool savePalette(const QString &path, const Palette &palette)
{
    return platform::replaceFile(path, paletteFile(palette));
}

MixedColour mixColour(int red, int green, int blue)
{
    // The display darkens as a bar rises: 0 gives 255 (256 capped), 1 gives 246, 25 gives 6. From
    // 26 the channel turns negative and would borrow from its neighbour's byte, so values must
    // stay within 25.
    const auto channel = [](int value) { return std::min(255, 256 - 10 * value); };
    MixedColour colour;
    colour.paint = red + 256 * qint64(green) + 65536 * qint64(blue);
    colour.display = channel(red) + 256 * qint64(channel(green)) + 65536 * qint64(channel(blue));
    return colour;
}

} // namespace paint
