#pragma once

#include <QString>
#include <functional>

class QMenuBar;
class QObject;

namespace text {

// Adds the "Bible &Stories" menu; each entry calls `jump` with its book and chapter.
void addStoryMenu(QMenuBar *bar, QObject *context, const std::function<void(const QString &book, const QString &chapter)> &jump);

} // namespace text
