/*
 * Builds the Go menu and its reference box, and turns menu choices, typed references and mouse
 * buttons into calls on the reading area. The reading area owns the position and the history; its
 * historyChanged signal comes back to updateEntries, which enables or disables the entries.
 * GoMenu::start and GoMenu::programEnding are the two ends of one exchange through the
 * preferences: what the second writes at the end of a run, the first reads at the next start.
 */
#include "gomenu.h"

#include "booktable.h"
#include "featurecontext.h"
#include "readinglook.h"
#include "lastplace.h"
#include "platform/accessibility.h"
#include "platform/preferences.h"
#include "readingarea.h"
#include "platform/twips.h"
#include "reference.h"

#include <QApplication>
#include <QCompleter>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace text {

namespace {

// Stands in the message label until a reference fails to read, and returns as soon as the user
// edits the line.
const QString hint = QStringLiteral("A book, chapter and verse, such as John 3:16 or Ps 23:1-4");

QString placeCaption(const Place &place)
{
    return referenceText(place) + QStringLiteral(" (") + versionName(place.version) + u')';
}

} // namespace

GoToBox::GoToBox(ReadingArea *reading, QWidget *parent) : QFrame(parent), m_reading(reading)
{
    setObjectName(QStringLiteral("goToBox"));
    setAccessibleName(QStringLiteral("Go to Reference"));
    setFrameShape(QFrame::Box);
    // A child widget does not fill its background by default, so without this the reading area
    // would show through the box.
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(0xfb, 0xf3, 0xdc));
    setPalette(colours);

    auto *caption = new QLabel(QStringLiteral("&Go to reference:"), this);
    m_line = new QLineEdit(this);
    m_line->setObjectName(QStringLiteral("goToLine"));
    m_line->setAccessibleName(QStringLiteral("Reference"));
    m_line->setPlaceholderText(QStringLiteral("John 3:16"));
    m_line->setMaxLength(int(longestReference) * 2);
    caption->setBuddy(m_line);
    auto *completer = new QCompleter(bookTable(), m_line);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setObjectName(QStringLiteral("goToCompleter"));
    m_line->setCompleter(completer);
    m_message = new QLabel(hint, this);
    m_message->setObjectName(QStringLiteral("goToMessage"));
    m_message->setWordWrap(true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->setSpacing(3);
    layout->addWidget(caption);
    layout->addWidget(m_line);
    layout->addWidget(m_message);
    connect(m_line, &QLineEdit::returnPressed, this, &GoToBox::go);
    // textEdited answers to the user's typing and not to setText, so an error message disappears
    // at the first correction.
    connect(m_line, &QLineEdit::textEdited, this, [this] {
        m_message->setStyleSheet(QString());
        m_message->setText(hint);
    });
    hide();
}

void GoToBox::open()
{
    // Over the version caption and buttons, beside the reading view rather than over it: the
    // verse landed on is never under the box, and closing it leaves the view alone.
    const QRect place = platform::twipsRect(840, 120, 5055, 1900);
    // One text line beyond the size hint leaves room for a message that wraps: a hint of 80 pixels
    // and a 16-pixel line give 96, unless the rectangle is lower.
    const int height = std::min(place.height(), sizeHint().height() + m_message->fontMetrics().lineSpacing());
    setGeometry(place.x(), place.y(), place.width(), height);
    m_message->setStyleSheet(QString());
    m_message->setText(hint);
    show();
    raise();
    // With the old reference selected, typing replaces it at once, while Enter goes there again.
    m_line->selectAll();
    m_line->setFocus();
}

// On failure the box stays open with the text untouched, so the user can correct it. The limits
// are passed as callbacks, which leaves it to readReference to ask for the counts of the book and
// chapter it has found.
bool GoToBox::go()
{
    ReferenceLimits limits;
    limits.chapterCount = [this](const QString &book) { return m_reading->chapterCount(book); };
    limits.verseCount = [this](const QString &book, int chapter) { return m_reading->verseCount(book, chapter); };
    const ReferenceReading read = readReference(m_line->text(), limits);
    if (!read.place) {
        m_message->setStyleSheet(QStringLiteral("color: #9a1c1c;"));
        m_message->setText(read.problem);
        return false;
    }
    Place place = *read.place;
    // The typed reference is opened in the version now being read, whatever version the parsed
    // place holds.
    place.version = m_reading->version();
    // The view takes the focus first, so that closing the box moves it once.
    m_reading->view()->setFocus();
    hide();
    m_reading->goTo(place);
    return true;
}

QString GoToBox::message() const
{
    return m_message->text();
}

// The line edit leaves Escape unhandled, so the key arrives here. As in go(), the view takes the
// focus before the box hides.
void GoToBox::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        m_reading->view()->setFocus();
        hide();
        return;
    }
    QFrame::keyPressEvent(event);
}

GoMenu::GoMenu(const FeatureContext &context, QMenu *goMenu, QMenu *optionsMenu, QWidget *window)
    : QObject(window), m_reading(context.reading), m_preferences(context.preferences), m_window(window)
{
    ReadingArea *reading = context.reading;
    platform::Preferences *preferences = context.preferences;
    // Landed verses are marked in the reading colours' own mark.
    if (ReadingLook *look = context.look) {
        reading->setVerseMarkColour(look->colours().verseMark);
        // The line above sets the present colour; this connection follows later changes and ends
        // when either the look or the reading area is destroyed.
        connect(look, &ReadingLook::coloursChanged, reading, [reading](const ReadingColours &colours) { reading->setVerseMarkColour(colours.verseMark); });
    }
    QAction *goTo = goMenu->addAction(QStringLiteral("Go to &Reference\u2026"));
    goTo->setObjectName(QStringLiteral("goToReference"));
    goTo->setShortcut(QKeySequence(QStringLiteral("Ctrl+L")));
    // The box is made on its first opening: nothing of it shows before.
    connect(goTo, &QAction::triggered, this, [this] {
        if (!m_box) {
            // The reading area is the parent, so it owns the box and open() places it in the
            // reading area's coordinates. The same box is reused, which is what keeps the last
            // text.
            m_box = new GoToBox(m_reading, m_reading);
            platform::nameAddedControls(m_box);
        }
        m_box->open();
    });
    goMenu->addSeparator();
    m_back = goMenu->addAction(QStringLiteral("&Back"));
    m_back->setObjectName(QStringLiteral("goBack"));
    m_back->setShortcut(QKeySequence(QStringLiteral("Alt+Left")));
    connect(m_back, &QAction::triggered, reading, &ReadingArea::back);
    m_forward = goMenu->addAction(QStringLiteral("&Forward"));
    m_forward->setObjectName(QStringLiteral("goForward"));
    m_forward->setShortcut(QKeySequence(QStringLiteral("Alt+Right")));
    connect(m_forward, &QAction::triggered, reading, &ReadingArea::forward);
    m_recent = goMenu->addMenu(QStringLiteral("Recent &Places"));
    m_recent->setObjectName(QStringLiteral("recentPlaces"));
    // The list changes as the user reads, so it is built anew each time the menu is about to show.
    connect(m_recent, &QMenu::aboutToShow, this, &GoMenu::fillRecentPlaces);

    m_reopen = optionsMenu->addAction(QStringLiteral("Reopen Where I Left Off"));
    m_reopen->setObjectName(QStringLiteral("reopenWhereILeftOff"));
    m_reopen->setCheckable(true);
    // Set before toggled is connected, so that restoring the saved state does not write it back to
    // the preferences.
    m_reopen->setChecked(preferences && preferences->boolValue(QString::fromLatin1(reopenKey), false));
    connect(m_reopen, &QAction::toggled, this, [this](bool on) {
        if (m_preferences)
            m_preferences->setValue(QString::fromLatin1(reopenKey), on ? QStringLiteral("1") : QStringLiteral("0"));
    });

    connect(reading, &ReadingArea::historyChanged, this, &GoMenu::updateEntries);
    // No historyChanged has reached this object yet, so the first state of the entries is set by
    // hand.
    updateEntries();
    // A mouse press goes to the widget under the pointer, so a filter on the window alone would
    // miss presses on its children.
    qApp->installEventFilter(this);
}

void GoMenu::start()
{
    Place place{Version::Kjv, QStringLiteral("Genesis"), 1};
    int topLine = 0;
    if (m_reopen->isChecked() && m_preferences) {
        if (const auto last = readLastPlace(m_preferences->values()); last && m_reading->exists(last->place)) {
            place = last->place;
            topLine = last->topLine;
        }
    }
    m_reading->start(place, topLine);
}

// Must run while the reading area still exists, since the place and top line are asked of it here.
void GoMenu::programEnding()
{
    if (!m_reopen->isChecked() || !m_preferences)
        return;
    const Place shown = m_reading->place();
    // Such a place could not be read back by readLastPlace, so the values kept earlier are left as
    // they are.
    if (bookTableName(shown.book).isEmpty() || shown.chapter < 1)
        return;
    // Version, book and chapter alone are copied from the place; the position within the chapter
    // is kept as the top line.
    m_preferences->setValues(lastPlaceValues({{shown.version, shown.book, shown.chapter}, m_reading->topLine()}));
}

void GoMenu::updateEntries()
{
    m_back->setEnabled(m_reading->canGoBack());
    m_forward->setEnabled(m_reading->canGoForward());
    m_recent->setEnabled(!m_reading->history().recentChapters().isEmpty());
}

void GoMenu::fillRecentPlaces()
{
    // Clearing also deletes the old actions, which the menu owns, and their connections with them.
    m_recent->clear();
    for (const Place &place : m_reading->history().recentChapters()) {
        QAction *entry = m_recent->addAction(placeCaption(place));
        // `place` is captured by value because the action outlives this loop and the history's
        // list may change before it is chosen.
        connect(entry, &QAction::triggered, m_reading, [reading = m_reading, place] { reading->goTo(place); });
    }
}

// The mouse's back and forward buttons, anywhere over the window.
bool GoMenu::eventFilter(QObject *watched, QEvent *event)
{
    // An application-wide filter also sees objects that are not widgets, such as the native
    // window's QWindow, so this test must come before the cast to QWidget below. Returning false
    // lets the event go on its normal way.
    if (event->type() != QEvent::MouseButtonPress || !watched->isWidgetType())
        return false;
    const auto *press = static_cast<QMouseEvent *>(event);
    if (press->button() != Qt::BackButton && press->button() != Qt::ForwardButton)
        return false;
    // Presses in other top-level windows, dialogs included, are left to those windows.
    if (static_cast<QWidget *>(watched)->window() != m_window)
        return false;
    if (press->button() == Qt::BackButton)
        m_reading->back();
    else
        m_reading->forward();
    // Consuming the press stops it from travelling on to parent widgets, where this filter would
    // see it again and move a second step.
    return true;
}

} // namespace text
