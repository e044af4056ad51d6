#pragma once

#include "platform/services.h"
#include "text/featurecontext.h"

#include <QDialog>
#include <QObject>

class QAction;
class QMenu;
class QSpinBox;

namespace reading {

// Asks which chapters of the book to print: from the chapter shown to the same or a later one.
class PrintChapterDialog : public QDialog
{
    Q_OBJECT
public:
    PrintChapterDialog(const QString &book, int chapter, int chapters, QWidget *parent);

    int first() const;
    int last() const;

private:
    QSpinBox *m_first;
    QSpinBox *m_last;
};

// File › Print Chapter… (Ctrl+P): the chapter shown, or a range of its book's chapters, printed
// as text on numbered pages through the printer seam.
class PrintControl : public QObject
{
    Q_OBJECT
public:
    // Adds the entry to `fileMenu` before `before` (at the end when null).
    PrintControl(QMenu *fileMenu, QAction *before, const text::FeatureContext &context);

    // Prints chapters `first` to `last` of the current book and version; says so when there is
    // nothing to print or the printing failed (Cancel in the print dialog is no failure).
    platform::PrintResult print(int first, int last);

private:
    void choose();
    int chapterCount() const;

    text::FeatureContext m_context;
};

} // namespace reading
