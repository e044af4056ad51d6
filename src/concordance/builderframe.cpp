/*
 * A group box that runs the concordance builder from the user interface. Its buttons start a build
 * in either form, cancel it or copy a record file, and a timer advances a running build one step
 * per timeout while labels and bars follow its state. buildRunning(true) is sent once a build has
 * started and buildRunning(false) when it ends or is cancelled. Clicking a listed word looks up a
 * bookmark of that name and, when there is one, passes it on and shows its book.
 */
#include "builderframe.h"
#include "platform/programtitle.h"

#include "platform/panelkit.h"
#include "platform/twips.h"
#include "text/booktable.h"
#include "text/readingarea.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

namespace concordance {

using platform::twipsRect;

BuilderFrame::BuilderFrame(const text::FeatureContext &context, QWidget *parent)
    : QGroupBox(QStringLiteral("make concordance"), parent), m_context(context), m_builder(m_books)
{
    setObjectName(QStringLiteral("Frame2"));
    setGeometry(twipsRect(16680, -840, 6975, 4215));
    setAutoFillBackground(true);
    createControls();
}

void BuilderFrame::createControls()
{
    Command27 = makeButton(QStringLiteral("Command27"), QStringLiteral("Make"), twipsRect(240, 1080, 1215, 375), this);
    Command23 = makeButton(QStringLiteral("Command23"), QStringLiteral("Cancel"), twipsRect(240, 1560, 1215, 375), this);
    Command13 = makeButton(QStringLiteral("Command13"), QStringLiteral("Command13"), twipsRect(240, 2040, 1215, 375), this);
    Command18 = makeButton(QStringLiteral("Command18"), QStringLiteral("Command18"), twipsRect(240, 2520, 1215, 375), this);
    List2 = new QListWidget(this);
    List2->setObjectName(QStringLiteral("List2"));
    List2->setAccessibleName(QStringLiteral("Word list"));
    List2->setGeometry(twipsRect(1680, 1080, 2295, 2895));
    lbln = makeLabel(QStringLiteral("lbln"), QStringLiteral("-1"), twipsRect(4200, 360, 1095, 255), this);
    wrd = makeLabel(QStringLiteral("wrd"), QStringLiteral("Label32"), twipsRect(4200, 720, 2535, 255), this);
    Label32 = makeLabel(QStringLiteral("Label32"), QStringLiteral("Label32"), twipsRect(4200, 1080, 2535, 255), this);
    pbar2 = new QProgressBar(this);
    pbar2->setObjectName(QStringLiteral("pbar2"));
    pbar2->setGeometry(twipsRect(4200, 1440, 2535, 255));
    pbar2->setTextVisible(false);
    books = makeLabel(QStringLiteral("books"), QStringLiteral("Label32"), twipsRect(4200, 1800, 2535, 255), this);
    pbar3 = new QProgressBar(this);
    pbar3->setObjectName(QStringLiteral("pbar3"));
    pbar3->setGeometry(twipsRect(4200, 2160, 2535, 255));
    pbar3->setTextVisible(false);
    Text2 = new QLineEdit(this);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setGeometry(twipsRect(4200, 2520, 2535, 315));
    Text1 = new QLineEdit(QStringLiteral("Text1"), this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setGeometry(twipsRect(4200, 2940, 2535, 315));

    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    // A zero interval fires whenever the event loop has no other events waiting, so the build
    // advances between clicks and repaints without a thread.
    Timer2->setInterval(0);

    // Both build buttons share one path and differ only in the record form.
    connect(Command27, &QPushButton::clicked, this, [this] { startBuild(Builder::Form::Pairs); });
    connect(Command13, &QPushButton::clicked, this, [this] { startBuild(Builder::Form::FourField); });
    connect(Command23, &QPushButton::clicked, this, &BuilderFrame::cancel);
    connect(Command18, &QPushButton::clicked, this, &BuilderFrame::copy);
    connect(List2, &QListWidget::itemClicked, this, &BuilderFrame::lookup);
    connect(Timer2, &QTimer::timeout, this, &BuilderFrame::tick);
}

// A failure number goes first, with just the file's name and not its folder; the reason is used
// when there is no number or no reporterr handler. With neither, nothing is shown.
void BuilderFrame::report(const Failure &failure, const QString &reason)
{
    if (failure.number != 0 && m_context.reporterr)
        m_context.reporterr(failure.number, QFileInfo(failure.file).fileName());
    else if (!reason.isEmpty())
        m_context.services.dialogs->message(reason, platform::programTitle);
}

void BuilderFrame::startBuild(Builder::Form form)
{
    // Builder::start() would stop the running pass and discard its records, so a second click is
    // ignored here.
    if (m_builder.running())
        return;
    List2->clear();
    lbln->setText(QStringLiteral("-1"));
    const text::ReadingArea *reading = m_context.reading;
    // A failed start leaves the list empty and the timer idle, and buildRunning is not sent, so
    // listeners have nothing to undo.
    if (!m_builder.start(m_context.dataFolder, reading->textFolder(), reading->version(), form)) {
        report(m_builder.failure(), m_builder.reason());
        return;
    }
    List2->addItems(m_builder.words());
    // The upper bar counts words over the whole build; the lower one counts books within the
    // current word's pass and starts again with each word.
    pbar2->setRange(0, int(m_builder.words().size()));
    pbar2->setValue(0);
    pbar3->setRange(0, search::WholeTextPass::bookCount);
    // Shows the first word at once, before the first timeout has done any searching.
    showProgress();
    Timer2->start();
    Q_EMIT buildRunning(true);
}

void BuilderFrame::showProgress()
{
    const int index = m_builder.wordIndex();
    lbln->setText(QString::number(index));
    wrd->setText(m_builder.currentWord());
    // The index counts finished words: with ten words the label reads "0 of 10" during the first
    // and "9 of 10" during the last.
    Label32->setText(QStringLiteral("%1 of %2").arg(index).arg(m_builder.words().size()));
    // Clamping keeps an index of -1 from falling outside the bar's range.
    pbar2->setValue(std::clamp(index, 0, pbar2->maximum()));
    pbar3->setValue(m_builder.pass().booksDone());
    books->setText(m_builder.pass().nextBookName());
}

void BuilderFrame::tick()
{
    if (m_builder.tick()) {
        showProgress();
        return;
    }
    // The build is over: the timer stops before anything is said.
    Timer2->stop();
    // Reached on success and failure alike, so the word bar ends full in both cases.
    pbar2->setValue(pbar2->maximum());
    pbar3->setValue(0);
    // Sent before the beep or the error message, so listeners already know the build is over when
    // the user is told.
    Q_EMIT buildRunning(false);
    if (m_builder.state() == Builder::State::Done)
        m_context.services.beeper->beep();
    else if (m_builder.state() == Builder::State::Failed)
        report(m_builder.failure(), m_builder.reason());
}

void BuilderFrame::cancel()
{
    // Without this guard a click while idle would send buildRunning(false) with no matching true.
    if (!m_builder.running())
        return;
    // The labels and bars are not reset, so they keep showing how far the build had come.
    Timer2->stop();
    m_builder.cancel();
    Q_EMIT buildRunning(false);
}

void BuilderFrame::copy()
{
    Failure failure;
    QString reason;
    // Success is silent; only a failure is reported.
    if (!copyNewConcordance(m_context.dataFolder, &failure, &reason))
        report(failure, reason);
}

void BuilderFrame::lookup()
{
    // The slot takes no argument, so the clicked item is read back as the list's current one.
    QListWidgetItem *item = List2->currentItem();
    if (!item)
        return;
    Text2->setText(item->text());
    Failure failure;
    const auto mark = findBookmark(m_context.dataFolder, Text2->text(), &failure);
    if (!mark) {
        // A number of 0 means the file was read but holds no such bookmark, which is common for a
        // listed word and so passes without a message.
        if (failure.number != 0)
            report(failure, QString());
        return;
    }
    // The signal carries the bookmark's fields as stored, and is sent even if the book name is not
    // recognised below.
    Q_EMIT bookmarkFound(mark->name, mark->book, mark->chapter);
    const QString book = text::bookTableName(mark->book);
    // An empty table name skips only the change of the reading area's book label.
    if (!book.isEmpty())
        m_context.reading->showBookLabel(book);
}

} // namespace concordance
