/*
 * Builds the zoom, colour and read-aloud parts of the View menu and turns Ctrl+wheel into zoom
 * steps. Menu entries and wheel turns meet in zoom(), which takes the current size from the
 * reading view's font instead of keeping its own copy and passes the new size to the host's hook
 * as text. Colour choices go to the look object of the feature context; without one the entries
 * still appear but choosing them does nothing. The zoom entries are made in the constructor, and
 * followNotes() later shares them with the Notes window.
 */
#include "viewmenu.h"
#include "platform/programtitle.h"

#include "copycontrol.h"
#include "readaloud.h"
#include "platform/programtitle.h"
#include "text/readingarea.h"
#include "text/readinglook.h"
#include "textsize.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWheelEvent>

namespace reading {

namespace {

QAction *addEntry(QMenu *menu, const char *name, const QString &caption, const QList<QKeySequence> &keys = {})
{
    QAction *action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcuts(keys);
    return action;
}

} // namespace

// The menu is the parent, so it deletes this object with itself. The order of the calls below is
// the order of the entries.
ViewMenu::ViewMenu(QMenu *menu, const text::FeatureContext &context, ViewHooks hooks)
    : QObject(menu), m_context(context), m_hooks(std::move(hooks))
{
    setObjectName(QStringLiteral("viewMenuControl"));
    if (!menu->isEmpty())
        menu->addSeparator();
    createZoomEntries(menu);
    menu->addSeparator();
    createColourEntries(menu);
    menu->addSeparator();
    m_readAloud = new ReadAloud(menu, m_context);

    new CopyControl(m_context.reading);
    watchWheel(m_context.reading->view());
}

ViewMenu::~ViewMenu() = default;

// Either pointer may be null; each half is then skipped on its own.
void ViewMenu::followNotes(QWidget *notesWindow, QTextEdit *notesEditor)
{
    // The keys work in the Notes window as well (it is a window of its own).
    if (notesWindow)
        notesWindow->addActions(m_zoomEntries);
    if (!notesEditor)
        return;
    watchWheel(notesEditor);
    if (m_context.look)
        m_context.look->follow(notesEditor);
}

void ViewMenu::createZoomEntries(QMenu *menu)
{
    // On many keyboards plus is the shifted equals key, so Ctrl+= saves pressing Shift.
    QAction *larger = addEntry(menu, "largerText", QStringLiteral("&Larger Text"),
                               {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    QAction *smaller = addEntry(menu, "smallerText", QStringLiteral("&Smaller Text"), {QKeySequence(Qt::CTRL | Qt::Key_Minus)});
    QAction *normal = addEntry(menu, "normalTextSize", QStringLiteral("&Normal Size"), {QKeySequence(Qt::CTRL | Qt::Key_0)});
    connect(larger, &QAction::triggered, this, [this] { zoom(1); });
    connect(smaller, &QAction::triggered, this, [this] { zoom(-1); });
    connect(normal, &QAction::triggered, this, [this] { zoom(0); });
    m_zoomEntries = {larger, smaller, normal};
}

void ViewMenu::createColourEntries(QMenu *menu)
{
    QMenu *colours = menu->addMenu(QStringLiteral("Reading &Colours"));
    colours->setObjectName(QStringLiteral("readingColoursMenu"));
    // An action group is exclusive by default: checking one scheme unchecks the one before.
    m_schemes = new QActionGroup(colours);
    const text::ColourScheme current = m_context.look ? m_context.look->scheme() : text::ColourScheme::Paper;
    for (text::ColourScheme scheme : text::allColourSchemes) {
        const QString caption = text::colourSchemeCaption(scheme);
        QAction *entry = colours->addAction(caption);
        entry->setObjectName(QStringLiteral("colours") + caption);
        entry->setCheckable(true);
        entry->setChecked(scheme == current);
        m_schemes->addAction(entry);
        connect(entry, &QAction::triggered, this, [this, scheme] { chooseColours(scheme); });
    }
}

void ViewMenu::zoom(int steps)
{
    if (!m_hooks.setTextSize)
        return;
    const double current = m_context.reading->view()->font().pointSizeF();
    // From 10.5, one step up gives 11 and one step down gives 10.
    const double wanted = steps == 0 ? settingsTextSize(m_context.dataFolder) : steppedTextSize(current, steps);
    // At a limit the stepped size comes back unchanged, so the host is not called. Normal Size is
    // applied even when equal.
    if (wanted == current && steps != 0)
        return;
    m_hooks.setTextSize(textSizeText(wanted));
    // Shown at once, not at the next turn of the event loop.
    QWidget *viewport = m_context.reading->view()->viewport();
    if (viewport->isVisible())
        viewport->repaint();
}

void ViewMenu::chooseColours(text::ColourScheme scheme)
{
    if (!m_context.look)
        return;
    QString why;
    if (!m_context.look->setScheme(scheme, &why))
        m_context.services.dialogs->message(QStringLiteral("The reading colours could not be kept for the next start: ") + why,
                                            platform::programTitle);
}

void ViewMenu::watchWheel(QWidget *view)
{
    // Wheel events reach a scroll area's viewport first, so the filter sits there. Other widgets
    // are ignored.
    if (auto *area = qobject_cast<QAbstractScrollArea *>(view))
        area->viewport()->installEventFilter(this);
}

bool ViewMenu::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Wheel)
        return QObject::eventFilter(watched, event);
    auto *wheel = static_cast<QWheelEvent *>(event);
    if (!(wheel->modifiers() & Qt::ControlModifier)) {
        // A plain turn drops the remainder, so the next Ctrl turn counts from zero; returning
        // false lets the view scroll.
        m_wheelRest = 0;
        return false;
    }
    // One step per notch (120); a touchpad's small turns add up to notches.
    m_wheelRest += wheel->angleDelta().y();
    // Division truncates towards zero, so both directions work alike: 150 gives one step and
    // leaves 30, -150 gives -1 and leaves -30.
    const int steps = m_wheelRest / 120;
    m_wheelRest -= steps * 120;
    // Zero must not reach zoom(), where it means going back to the settings size.
    if (steps != 0)
        zoom(steps);
    wheel->accept();
    return true; // the views' own zoom would change their size apart from the reading font
}

} // namespace reading
