#pragma once

#include <QByteArray>
#include <QImage>

namespace platform {

// The image encoded as a Windows bitmap file, in memory, ready for a safe replace; empty when
// the image is null or cannot be encoded.
QByteArray bitmapBytes(const QImage &image);

} // namespace platform
