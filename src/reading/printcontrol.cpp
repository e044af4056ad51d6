/*
 * Prints a range of chapters of the open book as a text document. The menu entry leads to
 * choose(), which opens the dialog on the chapter shown and hands the accepted range to print();
 * print() can also be called directly, without the dialog. The text comes from the book file, not
 * from the reading view, which gives just its font. Failures are told to the user here, so a
 * caller needs the result but no message of its own.
 */
#include "printcontrol.h"
#include "platform/programtitle.h"

#include "chapterprint.h"
#include "platform/panelkit.h"
#include "platform/programtitle.h"
#include "text/bookfile.h"
#include "text/readingarea.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTextDocument>

namespace reading {

PrintChapterDialog::PrintChapterDialog(const QString &book, int chapter, int chapters, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("printChapterDialog"));
    setWindowTitle(QStringLiteral("Print Chapter"));
    auto *form = new QFormLayout(this);
    auto *bookLabel = new QLabel(book, this);
    bookLabel->setObjectName(QStringLiteral("printBook"));
    form->addRow(QStringLiteral("Book:"), bookLabel);
    m_first = new QSpinBox(this);
    m_first->setObjectName(QStringLiteral("printFirstChapter"));
    // The chapter shown widens the range when the count is unknown: chapterCount() then gives 0,
    // and max(0, 5) still lets chapter 5 be chosen.
    m_first->setRange(1, std::max(chapters, chapter));
    m_first->setValue(chapter);
    m_last = new QSpinBox(this);
    m_last->setObjectName(QStringLiteral("printLastChapter"));
    // Starts with the first box's value as its minimum, because the connection below acts on later
    // changes alone. Raising the first chapter from 3 to 5 lifts a last chapter of 3 to 5 as well.
    m_last->setRange(chapter, std::max(chapters, chapter));
    m_last->setValue(chapter);
    form->addRow(QStringLiteral("From chapter:"), m_first);
    form->addRow(QStringLiteral("To chapter:"), m_last);
    // The range never runs backwards.
    connect(m_first, &QSpinBox::valueChanged, m_last, [this](int value) { m_last->setMinimum(value); });
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&Print…"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
}

int PrintChapterDialog::first() const
{
    return m_first->value();
}

int PrintChapterDialog::last() const
{
    return m_last->value();
}

PrintControl::PrintControl(QMenu *fileMenu, QAction *before, const text::FeatureContext &context)
    : QObject(fileMenu), m_context(context)
{
    setObjectName(QStringLiteral("printControl"));
    auto *entry = new QAction(QStringLiteral("&Print Chapter…"), fileMenu);
    entry->setObjectName(QStringLiteral("printChapter"));
    entry->setShortcut(QKeySequence::Print);
    fileMenu->insertAction(before, entry);
    connect(entry, &QAction::triggered, this, &PrintControl::choose);
}

int PrintControl::chapterCount() const
{
    return m_context.reading->chapterCount(m_context.reading->book()).value_or(0);
}

void PrintControl::choose()
{
    text::ReadingArea *reading = m_context.reading;
    // At least 1, the lowest value the dialog's first box takes, whatever number is read from the
    // chapter's text.
    const int chapter = std::max(1, platform::leadingNumber(reading->chapter()));
    PrintChapterDialog dialog(reading->book(), chapter, chapterCount(), reading->window());
    if (dialog.exec() == QDialog::Accepted)
        print(dialog.first(), dialog.last());
}

platform::PrintResult PrintControl::print(int first, int last)
{
    text::ReadingArea *reading = m_context.reading;
    std::unique_ptr<QTextDocument> document;
    {
        // The inner block limits the wait cursor to reading and building the document, so it is
        // gone before a message or the print dialog appears.
        WaitCursor wait;
        const auto lines = text::readBookFile(reading->textFolder(), reading->bookStem(), reading->version());
        if (lines)
            document = chapterDocument(reading->book(), *lines, first, last, reading->view()->font());
    }
    // The pointer stays null when the book file could not be read; both cases end here, before the
    // printer is asked.
    if (!document || document->isEmpty()) {
        m_context.services.dialogs->message(QStringLiteral("There is nothing to print: ") + reading->book()
                                                + QStringLiteral(" has no text for the chapters chosen."),
                                            platform::programTitle);
        return platform::PrintResult::Failed;
    }
    const platform::PrintResult result = m_context.services.printer->printNumberedPages(*document);
    if (result == platform::PrintResult::Failed)
        m_context.services.dialogs->message(QStringLiteral("The chapter could not be printed."), platform::programTitle);
    return result;
}

} // namespace reading
