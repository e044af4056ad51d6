#pragma once

#include <QString>

namespace shell {

// Failure numbers the program reports.
inline constexpr int fileNotFound = 53;

// The text of the common error report for failure `number`. A missing file is reported in the
// concordance's name unless `file` names another.
QString errorReportText(int number, const QString &dataFolder, const QString &file = QString());

} // namespace shell
