// Getting around, each against the bare or the plain work in its place:
//   reference-read  one typed reference read ("1 Sam 17:4-9", book, numbers and limits)
//                   against one bare QRegularExpression match of the same text
//   go-to           from Enter in the Go to Reference box to Psalms 119 painted with verse
//                   100 in sight, against a full navigation from the same chapter to Psalms 119
//   back            one step back from Psalms 119 to Genesis 1, against a full navigation
//                   from Psalms 119 to Genesis 1
//
//   bench_goto <data folder> [rounds]
#include "benchsupport.h"
#include "platform/qtservices.h"
#include "shell/mainwindow.h"
#include "text/gomenu.h"
#include "text/readingarea.h"
#include "text/reference.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBlock>
#include <cstdio>
#include <cstdlib>

using bench::median;

namespace {

// The median time of one call in nanoseconds, each sample timing a batch of calls.
double nanosecondsPerCall(int samples, int batch, const std::function<void()> &call)
{
    std::vector<double> times;
    for (int s = 0; s < samples; ++s) {
        QElapsedTimer timer;
        timer.start();
        // The clock is read once around the whole batch, so its own cost is spread over the calls:
        // with a batch of 1000, a sample of 2,000,000 ns counts as 2000 ns per call.
        for (int i = 0; i < batch; ++i)
            call();
        times.push_back(double(timer.nsecsElapsed()) / batch);
    }
    return median(times);
}

// Takes the first block that opens with the number and a blank; the blank keeps verse 10 from
// matching "100 ...". The cursor rectangle is in viewport coordinates and must lie wholly inside,
// so the start of the verse counts, not its whole text. False also when no block matches.
bool verseInSight(QPlainTextEdit *view, int verse)
{
    for (QTextBlock block = view->document()->begin(); block.isValid(); block = block.next()) {
        if (block.text().startsWith(QString::number(verse) + u' '))
            return view->viewport()->rect().contains(view->cursorRect(QTextCursor(block)));
    }
    return false;
}

} // namespace

// Go-to and back share one window, and the first step that fails ends the run with 1; figures
// reported before it stay printed.
int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Veltara 2"));
    const QString dataFolder = bench::dataFolderArgument(argc, argv, 1);
    // At least 5 rounds: atoi gives 0 for text that is no number, which becomes 5.
    const int rounds = argc > 2 ? std::max(5, std::atoi(argv[2])) : 200;

    // --- reference-read ---
    const QString typed = QStringLiteral("1 Sam 17:4-9");
    text::ReferenceLimits limits;
    // Constant answers keep file reading out of these lookups; chapter 17 lies within 31, verses 4
    // to 9 within 58.
    limits.chapterCount = [](const QString &) -> std::optional<int> { return 31; };
    limits.verseCount = [](const QString &, int) -> std::optional<int> { return 58; };
    const QRegularExpression pattern(QStringLiteral("^\\s*((?:[1-3]|i{1,3})?\\s*[A-Za-z. ]+?)\\s*(\\d+)(?:\\s*[:., ]\\s*(\\d+))?"
                                                    "(?:\\s*[-\\x{2013}]\\s*(\\d+))?\\s*$"),
                                     QRegularExpression::CaseInsensitiveOption);
    // Compiles the pattern now, so that the first timed match does not pay for it.
    pattern.optimize();
    // Both sides must read the text once before timing, since the timed call uses place without
    // testing it.
    if (!pattern.match(typed).hasMatch() || !text::readReference(typed, limits).place) {
        std::fprintf(stderr, "bench_goto: the reference was not read\n");
        return 1;
    }
    // Collects a result from every call and is read at the end, so the compiler cannot drop the
    // timed work as unused.
    int sink = 0;
    const double read = nanosecondsPerCall(rounds, 1000, [&] { sink += text::readReference(typed, limits).place->verse; });
    // Group 3 is the verse: the text splits into "1 Sam", "17" and "4", so each match adds 1.
    const double matched = nanosecondsPerCall(rounds, 1000, [&] { sink += pattern.match(typed).capturedLength(3); });
    bench::report("reference-read", read, matched, "ns");

    // --- the window ---
    platform::QtServices services;
    MainWindow window(services.services(), dataFolder);
    QPlainTextEdit *rtxt = bench::readingView(&window);
    text::ReadingArea *reading = bench::readingArea(&window);
    // Set up before show(), so the first paint cannot be missed.
    bench::PaintWatch watch(rtxt->viewport());
    window.show();
    if (!watch.waitForPaint()) {
        std::fprintf(stderr, "bench_goto: the window was not shown in time\n");
        return 1;
    }
    // The box is made on its first opening.
    window.findChild<QAction *>(QStringLiteral("goToReference"))->trigger();
    auto *box = window.findChild<text::GoToBox *>(QStringLiteral("goToBox"));
    auto *line = window.findChild<QLineEdit *>(QStringLiteral("goToLine"));
    if (!box || !line) {
        std::fprintf(stderr, "bench_goto: no Go to Reference box\n");
        return 1;
    }
    bench::PaintWatch boxWatch(line);
    // Asking for the document size forces the layout, which puts it inside the timed span ahead of
    // the repaint.
    auto painted = [&] {
        rtxt->document()->size();
        return watch.waitForPaint();
    };
    auto toGenesis = [&] {
        reading->fullNavigation(QStringLiteral("Genesis"), QStringLiteral("1"));
        return painted();
    };
    // sendEvent delivers directly and returns after the handling, so the key's work falls within
    // the time and does not depend on keyboard focus.
    auto pressEnter = [&] {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(line, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(line, &release);
    };

    // --- go-to: both from Genesis 1 to Psalms 119 ---
    std::vector<double> goTimes;
    std::vector<double> fullTimes;
    QElapsedTimer timer;
    // Five extra rounds make up for those dropped as warm-up, leaving the full number of samples.
    for (int i = 0; i < rounds + 5; ++i) {
        if (!toGenesis())
            return 1;
        box->open();
        line->setText(QStringLiteral("Ps 119:100"));
        // Opening the box and filling in the text are waited for here, so their painting stays out
        // of the go-to time.
        if (!boxWatch.waitForPaint()) {
            std::fprintf(stderr, "bench_goto: the box was not shown\n");
            return 1;
        }
        timer.start();
        pressEnter();
        // The order matters: the view is laid out and painted before the verse's position is asked
        // for.
        if (!painted() || !verseInSight(rtxt, 100) || reading->chapter() != QLatin1String("119")) {
            std::fprintf(stderr, "bench_goto: Psalms 119:100 was not shown in sight\n");
            return 1;
        }
        const double go = timer.nsecsElapsed() / 1e6;

        // The full navigation has to start from the same chapter as the go-to.
        if (!toGenesis())
            return 1;
        timer.start();
        reading->fullNavigation(QStringLiteral("Psalms"), QStringLiteral("119"));
        if (!painted())
            return 1;
        const double full = timer.nsecsElapsed() / 1e6;
        if (i >= 5) { // warm-up
            goTimes.push_back(go);
            fullTimes.push_back(full);
        }
    }
    bench::report("go-to", median(goTimes), median(fullTimes), "ms");
    // --- back: both from Psalms 119 to Genesis 1 ---
    std::vector<double> backTimes;
    // The vector held the navigations to Psalms 119; the back figure needs only those to Genesis
    // 1.
    fullTimes.clear();
    for (int i = 0; i < rounds + 5; ++i) {
        if (!toGenesis())
            return 1;
        // Untimed: going from Genesis to Psalms makes Genesis 1 the place that one step back must
        // reach.
        reading->fullNavigation(QStringLiteral("Psalms"), QStringLiteral("119"));
        if (!painted())
            return 1;
        timer.start();
        if (!reading->back() || !painted() || reading->book() != QLatin1String("Genesis")) {
            std::fprintf(stderr, "bench_goto: back did not reach Genesis 1\n");
            return 1;
        }
        const double back = timer.nsecsElapsed() / 1e6;

        // Returns to Psalms 119 so that the full navigation covers the same way as the step back.
        reading->fullNavigation(QStringLiteral("Psalms"), QStringLiteral("119"));
        if (!painted())
            return 1;
        timer.start();
        // Waits for layout and paint too, so both times end at the same point.
        if (!toGenesis())
            return 1;
        const double full = timer.nsecsElapsed() / 1e6;
        if (i >= 5) {
            backTimes.push_back(back);
            fullTimes.push_back(full);
        }
    }
    bench::report("back", median(backTimes), median(fullTimes), "ms");
    if (sink == 42)
        std::printf("#\n");
    return 0;
}
