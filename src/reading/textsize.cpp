#include "textsize.h"

#include "fonts/settings.h"

#include <algorithm>
#include <cmath>

namespace reading {

namespace {

double clamped(double points)
{
    return std::clamp(points, smallestTextSize, largestTextSize);
}

} // namespace

double steppedTextSize(double current, int steps)
{
    // A size already beyond a limit (typed into the size box) does not move further out.
    if ((steps > 0 && current >= largestTextSize) || (steps < 0 && current <= smallestTextSize) || !std::isfinite(current))
        return current;
    const double whole = steps > 0 ? std::floor(current) : std::ceil(current);
    return clamped(whole + steps);
}

QString textSizeText(double points)
{
    return QString::number(points, 'g', 4);
}

double settingsTextSize(const QString &dataFolder)
{
    const auto saved = fonts::readSettings(dataFolder);
    auto points = saved ? fonts::fontPointSize(saved->size) : std::nullopt;
    if (!points)
        points = fonts::fontPointSize(fonts::defaultFontChoice().size);
    return clamped(points.value_or(10));
}

} // namespace reading
