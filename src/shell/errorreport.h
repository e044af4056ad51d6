#pragma once

#include <QString>

namespace shell {

// Failure numbers the program reports.
inline constexpr int fileNotFound = 53;

// The text of the common error report for failure `number`.
QString errorReportText(int number, const QString &dataFolder);

} // namespace shell
