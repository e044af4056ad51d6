/*
 * Turns the reader's stored scheme name into a set of view colours, and measures how well two
 * colours contrast. The preference text is parsed into a scheme, with Paper as the fallback at
 * each step; the scheme then selects fixed colours, which a palette carries to a text view.
 * Nothing here keeps state, so callers ask again after the preference changes.
 */
#include "readingcolours.h"

#include "platform/preferences.h"

#include <cmath>

namespace text {

QString colourSchemeValue(ColourScheme scheme)
{
    switch (scheme) {
    case ColourScheme::Sepia:
        return QStringLiteral("sepia");
    case ColourScheme::Night:
        return QStringLiteral("night");
    case ColourScheme::Paper:
        break;
    }
    return QStringLiteral("paper");
}

ColourScheme colourSchemeFromValue(const QString &value)
{
    // Stray spaces and capitals are forgiven: " Night " is matched as "night".
    const QString wanted = value.trimmed().toLower();
    for (ColourScheme scheme : allColourSchemes) {
        // Matching through colourSchemeValue keeps both directions in step, but a scheme left out
        // of allColourSchemes would be read back as Paper.
        if (colourSchemeValue(scheme) == wanted)
            return scheme;
    }
    return ColourScheme::Paper;
}

ColourScheme currentColourScheme(const platform::Preferences *preferences)
{
    return preferences ? colourSchemeFromValue(preferences->value(QString::fromLatin1(colourSchemeKey))) : ColourScheme::Paper;
}

QString colourSchemeCaption(ColourScheme scheme)
{
    switch (scheme) {
    case ColourScheme::Sepia:
        return QStringLiteral("Sepia");
    case ColourScheme::Night:
        return QStringLiteral("Night");
    case ColourScheme::Paper:
        break;
    }
    return QStringLiteral("Paper");
}

ReadingColours readingColours(ColourScheme scheme)
{
    switch (scheme) {
    case ColourScheme::Sepia:
        return {QColor(0xf3, 0xe9, 0xd2), QColor(0x3b, 0x2c, 0x1a), QColor(0x1a, 0x3f, 0xa8), QColor(0xe6, 0xd0, 0x8e)};
    case ColourScheme::Night:
        // Light text on a dark grey, not on black: pure black behind light text glares.
        return {QColor(0x26, 0x28, 0x2c), QColor(0xe3, 0xde, 0xd3), QColor(0x8c, 0xb4, 0xff), QColor(0x45, 0x40, 0x2a)};
    case ColourScheme::Paper:
        break;
    }
    // The classic look: black on white, found words pure blue.
    return {QColor(0xff, 0xff, 0xff), QColor(0, 0, 0), QColor(0, 0, 0xff), QColor(0xff, 0xf0, 0xb4)};
}

QPalette readingPalette(const ReadingColours &colours, QPalette base)
{
    // Other roles, such as the selection's colours, stay as `base` has them.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        base.setColor(group, QPalette::Base, colours.paper);
        base.setColor(group, QPalette::Text, colours.text);
    }
    return base;
}

namespace {

double relativeLuminance(const QColor &colour)
{
    // Undoes the sRGB gamma, since luminance adds up only in linear light: a channel of 0.5
    // becomes about 0.21.
    const auto linear = [](double channel) {
        return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    const QColor rgb = colour.toRgb();
    // The weights sum to 1, so white gives 1 and black 0.
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

} // namespace

double contrastRatio(const QColor &a, const QColor &b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    // Taking the lighter colour on top makes the argument order irrelevant; white and black give
    // 1.05 / 0.05 = 21, and the 0.05 prevents division by zero.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace text
