#pragma once

#include "platform/textfile.h"

#include <QString>

namespace shell {

// Failure numbers the program reports.
inline constexpr int fileNotFound = platform::fileNotFound;

// The text of the common error report for failure `number`. A missing file is reported in the
// concordance's name unless `file` names another.
QString errorReportText(int number, const QString &dataFolder, const QString &file = QString());

} // namespace shell
