#pragma once

#include <QColor>
#include <QPalette>
#include <QString>
#include <QStringList>

namespace platform {
class Preferences;
}

// The reading colours: the scheme the reader chose for the reading view (and every view that
// shows text the way it does: the Notes editor, a side-by-side chapter), its colours, and the
// contrast rule they keep.
//
// Every view that shows Bible text takes its colours from here:
//   - `readingColours(currentColourScheme(context.preferences))` gives the colours in force;
//   - `readingPalette(colours, widget->palette())` is the palette to set on a text view;
//   - the colour of found words (the search's and the concordance's) is `colours.term`;
//   - a verse mark (the soft background of a verse landed on or being read) is
//     `colours.verseMark`, drawn behind the body text and found words in their usual colours.
// The host keeps the views in step when the reader changes the scheme (text::ReadingLook, which
// also gives the reading area its verse mark colour).
namespace text {

enum class ColourScheme { Paper, Sepia, Night };

struct ReadingColours
{
    QColor paper;     // the view's background
    QColor text;      // body text
    QColor term;      // found words
    QColor verseMark; // background of a marked verse

    bool operator==(const ReadingColours &) const = default;
};

// The preferences key and the values it holds ("paper", "sepia", "night").
inline constexpr auto colourSchemeKey = "reading.colours";
QString colourSchemeValue(ColourScheme scheme);
// The scheme a stored value names; Paper for anything else.
ColourScheme colourSchemeFromValue(const QString &value);
// The scheme kept in the preferences; Paper without preferences.
ColourScheme currentColourScheme(const platform::Preferences *preferences);

// "Paper", "Sepia", "Night": the menu's captions.
QString colourSchemeCaption(ColourScheme scheme);
inline constexpr ColourScheme allColourSchemes[] = {ColourScheme::Paper, ColourScheme::Sepia, ColourScheme::Night};

ReadingColours readingColours(ColourScheme scheme);

// `base` with the view's background and text colours of `colours` (active, inactive and
// disabled alike), so a text view shows the scheme whether it has the focus or not.
QPalette readingPalette(const ReadingColours &colours, QPalette base);

// The contrast ratio of two colours by relative luminance: 1 (equal) to 21 (black on white).
double contrastRatio(const QColor &a, const QColor &b);

} // namespace text
