#pragma once

#include <QRect>

// Window and control places are designed in twips (1440 per inch). They are turned into pixels
// at the screen's logical DPI: 15 twips per pixel at 96 DPI.
namespace platform {

int twipsToPixels(int twips);
QRect twipsRect(int left, int top, int width, int height);

} // namespace platform
