#pragma once

#include "text/featurecontext.h"

#include <QObject>
#include <functional>

class QAction;
class QMenu;

namespace reading {

// File › Export Study…: asks for the notes folder and the page to write, then writes every
// bookmark and those notes as a web page with a CSV of the bookmarks beside it.
class ExportControl : public QObject
{
    Q_OBJECT
public:
    // Adds the entry to `fileMenu` before `before`; `notesFolder` tells the Notes window's folder
    // (the first proposal).
    ExportControl(QMenu *fileMenu, QAction *before, const text::FeatureContext &context, std::function<QString()> notesFolder);

    // The whole flow; false when it was cancelled or failed (the user is told which).
    bool exportStudy();

private:
    text::FeatureContext m_context;
    std::function<QString()> m_notesFolder;
};

} // namespace reading
