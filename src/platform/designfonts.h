#pragma once

#include <QString>

namespace platform {

// The family to ask for when the window wants one of its design faces: the face itself when
// installed, else its metric-compatible free twin (Liberation Serif for Times New Roman,
// Liberation Sans for Arial and MS Sans Serif, Liberation Mono for Courier New). Naming an
// installed family spares the system's slow font fallback search at start-up.
QString installedFamily(const QString &family);

} // namespace platform
