#pragma once

#include <QString>

// The reading text's size, in points, as the zoom keys change it.
namespace reading {

inline constexpr double smallestTextSize = 6;
inline constexpr double largestTextSize = 48;

// The size `steps` whole points on from `current` (positive: larger), kept within the smallest
// and the largest size; a size between whole points counts the way to the next whole point in
// the step's direction as the first step. A size already beyond the limit in the step's
// direction (typed into the size box) stays as it is.
double steppedTextSize(double current, int steps);

// The size as the fonts panel's size box shows it: "12", "10.5".
QString textSizeText(double points);

// The size the settings record of `dataFolder` holds, kept within the limits; the default
// record's size when the file cannot be read or its size is not a number.
double settingsTextSize(const QString &dataFolder);

} // namespace reading
