#pragma once

#include <QString>

namespace platform {

// The caption of the program's message boxes.
inline const QString programTitle = QStringLiteral("ORVEX");

} // namespace platform
