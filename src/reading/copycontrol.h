#pragma once

#include <QObject>
#include <QPoint>

class QMenu;
class QPlainTextEdit;

namespace text {
class ReadingArea;
}

namespace reading {

// Copying from the reading view: Ctrl+C puts the selection on the clipboard as plain text (the
// view's own copy would add formatting and the breaks of cut lines), and the view's context
// menu offers Copy, the verses with their reference, and the reference alone. The verses are
// those the selection touches, or the one under the pointer when nothing is selected.
class CopyControl : public QObject
{
    Q_OBJECT
public:
    explicit CopyControl(text::ReadingArea *reading);

    // What each entry puts on the clipboard; empty when there is nothing to copy (the
    // clipboard is then left alone).
    QString selectedText() const;
    QString versesWithReference(QPoint at = QPoint(-1, -1)) const;
    QString reference(QPoint at = QPoint(-1, -1)) const;

    // The context menu for a click at `at` (view coordinates); shown by the view's request.
    QMenu *contextMenu(QPoint at);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QStringList linesInReach(QPoint at) const;
    QString versionTag() const;
    void copy(const QString &text) const;

    text::ReadingArea *m_reading;
    QPlainTextEdit *m_view;
    QMenu *m_menu = nullptr;
};

} // namespace reading
