/*
 * Puts plain text, verses or a reference from the reading view on the clipboard. An event filter
 * takes the copy key and a custom menu request builds the menu; the copying entries and the key
 * all end in copy, which ignores empty text. The selection path joins the selected lines and trims
 * the ends, while the verse path widens its lines to whole verses in linesInReach before versesOf
 * parses them. Book, chapter and version are asked of the reading area at each use.
 */
#include "copycontrol.h"

#include "copytext.h"
#include "text/readingarea.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextBlock>

namespace reading {

CopyControl::CopyControl(text::ReadingArea *reading) : QObject(reading), m_reading(reading), m_view(reading->view())
{
    setObjectName(QStringLiteral("copyControl"));
    m_view->installEventFilter(this);
    m_view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_view, &QWidget::customContextMenuRequested, this, [this](QPoint at) {
        contextMenu(at)->popup(m_view->viewport()->mapToGlobal(at));
    });
}

QString CopyControl::selectedText() const
{
    const QTextCursor cursor = m_view->textCursor();
    if (!cursor.hasSelection())
        return QString();
    QTextDocument *document = m_view->document();
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    const QTextBlock first = document->findBlock(start);
    const QTextBlock last = document->findBlock(end);
    // Whole lines, so that the cut pieces can be told; the ends are trimmed to the selection.
    QStringList lines;
    for (QTextBlock block = first; block.isValid(); block = block.next()) {
        lines.append(block.text());
        if (block == last)
            break;
    }
    const QString whole = joinViewLines(lines);
    const int lead = start - first.position();
    // A block's length counts its end mark, hence the 1 taken off. For a last block at 20 with 10
    // characters, a selection ending at 25 gives 20 + 11 - 1 - 25 = 5 characters to drop.
    const int tail = (last.position() + last.length() - 1) - end;
    // Joining drops one character per cut break; the selection's ends lie outside such breaks
    // only at its own first and last lines, so trim from both ends of the joined text.
    return whole.mid(lead, whole.size() - lead - tail);
}

QStringList CopyControl::linesInReach(QPoint at) const
{
    const QTextCursor cursor = m_view->textCursor();
    QTextBlock first;
    QTextBlock last;
    if (cursor.hasSelection()) {
        first = m_view->document()->findBlock(cursor.selectionStart());
        last = m_view->document()->findBlock(cursor.selectionEnd());
        // A selection that ends at the start of a line does not take that line.
        if (last != first && cursor.selectionEnd() == last.position())
            last = last.previous();
    } else if (at.x() >= 0) {
        first = last = m_view->cursorForPosition(at).block();
    } else {
        // The default point (-1, -1) means no pointer, so without a selection nothing is in reach.
        return {};
    }
    // The lines of a cut verse run on to its end, so that the verse is whole.
    QStringList lines;
    for (QTextBlock block = first; block.isValid(); block = block.next()) {
        lines.append(block.text());
        if (block == last)
            break;
    }
    // Joining two neighbours gives no newline just where the view cut between them, so the walk
    // upward ends at the first true line break.
    while (first.previous().isValid() && joinViewLines({first.previous().text(), first.text()}).count(u'\n') == 0) {
        first = first.previous();
        lines.prepend(first.text());
    }
    while (last.next().isValid() && joinViewLines({last.text(), last.next().text()}).count(u'\n') == 0) {
        last = last.next();
        lines.append(last.text());
    }
    return lines;
}

QString CopyControl::versionTag() const
{
    // The qualifier is needed: inside the class the bare name finds this member, which takes no
    // caption.
    return reading::versionTag(text::versionCaption(m_reading->textFolder(), m_reading->version()));
}

QString CopyControl::versesWithReference(QPoint at) const
{
    return reading::versesWithReference(m_reading->book(), m_reading->chapter(), versesOf(linesInReach(at)), versionTag());
}

QString CopyControl::reference(QPoint at) const
{
    return referenceText(m_reading->book(), m_reading->chapter(), versesOf(linesInReach(at)), versionTag());
}

void CopyControl::copy(const QString &text) const
{
    if (!text.isEmpty())
        QApplication::clipboard()->setText(text);
}

QMenu *CopyControl::contextMenu(QPoint at)
{
    // One menu is kept at a time: the last one is deleted here, so callers must not hold on to an
    // earlier pointer.
    delete m_menu;
    m_menu = new QMenu(m_view);
    m_menu->setObjectName(QStringLiteral("readingViewMenu"));
    QAction *plain = m_menu->addAction(QStringLiteral("&Copy"), this, [this] { copy(selectedText()); });
    plain->setObjectName(QStringLiteral("copyText"));
    plain->setShortcut(QKeySequence::Copy);
    plain->setEnabled(m_view->textCursor().hasSelection());
    // Both texts are worked out now, because they decide whether their entries are enabled. Copy
    // instead reads the selection when it is triggered.
    const QString verses = versesWithReference(at);
    const QString ref = reference(at);
    QAction *withReference = m_menu->addAction(QStringLiteral("Copy Verses with Reference"), this, [this, verses] { copy(verses); });
    withReference->setObjectName(QStringLiteral("copyVersesWithReference"));
    withReference->setEnabled(!verses.isEmpty());
    QAction *alone = m_menu->addAction(QStringLiteral("Copy Reference"), this, [this, ref] { copy(ref); });
    alone->setObjectName(QStringLiteral("copyReference"));
    alone->setEnabled(!ref.isEmpty());
    m_menu->addSeparator();
    m_menu->addAction(QStringLiteral("Select &All"), m_view, &QPlainTextEdit::selectAll)->setObjectName(QStringLiteral("selectAllText"));
    return m_menu;
}

bool CopyControl::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view && (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Accepting the ShortcutOverride makes the key arrive here as a KeyPress instead of firing
        // a shortcut. The KeyPress is then swallowed, even with nothing selected, so the view's
        // own copy does not run.
        if (key->matches(QKeySequence::Copy)) {
            if (event->type() == QEvent::KeyPress)
                copy(selectedText());
            event->accept();
            return event->type() == QEvent::KeyPress;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace reading
