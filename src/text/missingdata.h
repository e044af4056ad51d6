#pragma once

#include <QString>
#include <QStringList>

namespace text {

// What the data folder lacks for reading: the "KJV" text folder, the chapter index. Empty when
// both are there.
QStringList missingReadingData(const QString &dataFolder);

} // namespace text
