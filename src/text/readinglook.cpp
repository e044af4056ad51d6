/*
 * Keeps the reading view and its followers on one colour scheme and one text size. A scheme change
 * runs from setScheme() through applyColours() to a view's palette and then to its document, where
 * recolour() exchanges the old colours for the new. A size change starts in the reading view's own
 * font and is noticed by eventFilter(), which passes it to the followers. Followers are held as
 * QPointers, so one that has been destroyed is skipped.
 */
#include "readinglook.h"

#include "platform/preferences.h"
#include "readingarea.h"

#include <QEvent>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

namespace text {

namespace {

QTextDocument *documentOf(QWidget *view)
{
    if (auto *plain = qobject_cast<QPlainTextEdit *>(view))
        return plain->document();
    if (auto *rich = qobject_cast<QTextEdit *>(view))
        return rich->document();
    return nullptr;
}

} // namespace

ReadingLook::ReadingLook(ReadingArea *reading, platform::Preferences *preferences, QObject *parent)
    : QObject(parent), m_reading(reading), m_view(reading->view()), m_preferences(preferences),
      m_scheme(currentColourScheme(preferences))
{
    setObjectName(QStringLiteral("readingLook"));
    // Recorded before the filter goes in, so that a later font event is compared with the size the
    // view started with.
    m_size = m_view->font().pointSizeF();
    m_view->installEventFilter(this);
    // Old and new colours are the same here, so recolour() returns at once and just the palette is
    // set.
    applyColours(m_view, colours());
    m_reading->setVerseMarkColour(colours().verseMark);
}

bool ReadingLook::setScheme(ColourScheme scheme, QString *why)
{
    // Must be read before m_scheme changes, since colours() is worked out from m_scheme and
    // recolour() needs the old colours to find.
    const ReadingColours from = colours();
    m_scheme = scheme;
    if (from != colours()) {
        applyColours(m_view, from);
        m_reading->setVerseMarkColour(colours().verseMark);
        for (const QPointer<QWidget> &view : m_followers) {
            if (view)
                applyColours(view, from);
        }
        Q_EMIT coloursChanged(colours());
    }
    if (!m_preferences)
        return true;
    return m_preferences->setValue(QString::fromLatin1(colourSchemeKey), colourSchemeValue(scheme), why);
}

double ReadingLook::textSize() const
{
    return m_view->font().pointSizeF();
}

void ReadingLook::follow(QWidget *view)
{
    if (!view)
        return;
    m_followers.emplace_back(view);
    // Text already in the view is taken to be in the Paper colours; characters in other colours
    // are left as they are.
    applyColours(view, readingColours(ColourScheme::Paper));
    applySize(view);
}

void ReadingLook::applyColours(QWidget *view, const ReadingColours &from) const
{
    view->setPalette(readingPalette(colours(), view->palette()));
    if (QTextDocument *document = documentOf(view))
        recolour(document, from, colours());
}

void ReadingLook::applySize(QWidget *view) const
{
    // Qt reports -1 for a font sized in pixels; the view then keeps its own size.
    const double points = textSize();
    if (points <= 0)
        return;
    QFont font = view->font();
    font.setPointSizeF(points);
    view->setFont(font);
}

void ReadingLook::recolour(QTextDocument *document, const ReadingColours &from, const ReadingColours &to)
{
    if (from == to)
        return;
    QTextCursor cursor(document);
    bool editing = false;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QTextFragment part = fragment.fragment();
            const QTextCharFormat format = part.charFormat();
            // Holds just the colours to replace, so the merge keeps the character's other
            // formatting, such as bold.
            QTextCharFormat change;
            if (format.hasProperty(QTextFormat::ForegroundBrush) && format.foreground().color() == from.term)
                change.setForeground(to.term);
            if (format.hasProperty(QTextFormat::BackgroundBrush) && format.background().color() == from.verseMark)
                change.setBackground(to.verseMark);
            if (change.properties().isEmpty())
                continue;
            // The edit block opens at the first change: a document with nothing to recolour is not
            // edited, and many changes form one undo step.
            if (!editing) {
                cursor.beginEditBlock();
                editing = true;
            }
            cursor.setPosition(part.position());
            cursor.setPosition(part.position() + part.length(), QTextCursor::KeepAnchor);
            cursor.mergeCharFormat(change);
        }
    }
    if (editing)
        cursor.endEditBlock();
}

bool ReadingLook::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view && event->type() == QEvent::FontChange) {
        const double points = textSize();
        // A change of face or weight sends FontChange too; the followers keep their own face, so
        // only a new size concerns them.
        if (points != m_size) {
            m_size = points;
            for (const QPointer<QWidget> &view : m_followers) {
                if (view)
                    applySize(view);
            }
            Q_EMIT textSizeChanged(points);
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace text
