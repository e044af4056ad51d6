#pragma once

#include "platform/services.h"

namespace platform {
class Preferences;
}

#include <QString>
#include <functional>

namespace text {

class ReadingArea;
class ReadingLook;

// Reports a failure in the program's common error box. `number` is the failure number (53: a
// file is missing); `file`, when given, names the file the failure is about.
using ReportError = std::function<void(int number, const QString &file)>;

// What every feature is built with. A feature never reaches into the main window: it reads and
// moves the position through the reading area, keeps its files in the data folder, asks the
// desktop through the services and reports failures through `reporterr`.
struct FeatureContext
{
    ReadingArea *reading = nullptr;
    QString dataFolder;
    platform::Services services;
    ReportError reporterr;
    // The program's own preferences file (kept by the host for the whole run; never null in the
    // program, may be null in a test that builds a feature alone).
    platform::Preferences *preferences = nullptr;
    // The reading colours and text size, for every view that shows text as the reading view
    // does (kept by the host; may be null in a test that builds a feature alone).
    ReadingLook *look = nullptr;
};

} // namespace text
