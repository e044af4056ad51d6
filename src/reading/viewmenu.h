#pragma once

#include "text/featurecontext.h"
#include "text/readingcolours.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>

class QAction;
class QActionGroup;
class QMenu;
class QTextEdit;
class QWidget;

namespace reading {

class ReadAloud;

// What the View menu needs of the host beyond the feature context.
struct ViewHooks
{
    // Writes a size (as the fonts panel's size box shows it) into the reading font's choice and
    // applies it, as choosing that size from the box would.
    std::function<void(const QString &size)> setTextSize;
};

// The View menu: the text size (Larger, Smaller, Normal Size; Ctrl+wheel over the reading view
// and the Notes editor), the reading colours, and reading aloud.
class ViewMenu : public QObject
{
    Q_OBJECT
public:
    ViewMenu(QMenu *menu, const text::FeatureContext &context, ViewHooks hooks);
    ~ViewMenu() override;

    // The Notes window, once it is built, and its editor: the zoom keys work there too, and the
    // editor takes the reading colours and size as they are by then and follows them after.
    void followNotes(QWidget *notesWindow, QTextEdit *notesEditor);

    // One step larger (positive) or smaller; 0 goes back to the settings record's size.
    void zoom(int steps);
    void chooseColours(text::ColourScheme scheme);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createZoomEntries(QMenu *menu);
    void createColourEntries(QMenu *menu);
    void watchWheel(QWidget *view);

    text::FeatureContext m_context;
    ViewHooks m_hooks;
    QList<QAction *> m_zoomEntries;
    QActionGroup *m_schemes = nullptr;
    int m_wheelRest = 0; // wheel turns short of a whole step, from touchpads
    ReadAloud *m_readAloud = nullptr;
};

} // namespace reading
