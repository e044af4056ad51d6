// Navigation time: full navigations to Psalms 119 and back to Genesis 1 in one started window.
//
//   bench_navigation <data folder> [pairs]
//
// One navigation is timed from fullNavigation() until the reading view has the whole chapter
// laid out (document size) and has repainted, pending events processed. The figure is the
// median over the round trips of half a round trip, so the long and the short chapter weigh
// alike. Comment lines break it down by chapter and by part: the fullNavigation() call itself
// (file reads, chapter cut, setPlainText), the rest of the layout, and the repaint; and, from
// untimed round trips, how many window repaints and widget paints one navigation causes.
//
// navigation-ratio sets the program against a bare QPlainTextEdit of the same size that is
// handed the same two chapters' text (already in memory) and repaints, in the same run.
// long-line times showing a chapter that holds one 2 MB line without blanks, against showing
// Psalms 119, in a window started on a folder of its own. Both windows start once the files of
// their folders have settled, as a reader's have: a file just written is read again on every use.
#include "benchsupport.h"
#include "platform/qtservices.h"
#include "platform/textfile.h"
#include "shell/mainwindow.h"
#include "text/readingarea.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QElapsedTimer>
#include <QTextDocument>
#include <QPlainTextEdit>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

using bench::median;

namespace {

struct Target
{
    QString book;
    QString chapter;
    QString firstVerse;
};


// Counts, while on, the window repaints (update requests to `window`) and the widget paints
// inside it.
class RepaintCount final : public QObject
{
public:
    explicit RepaintCount(QWidget *window) : m_window(window) { QCoreApplication::instance()->installEventFilter(this); }
    ~RepaintCount() override { QCoreApplication::instance()->removeEventFilter(this); }

    bool on = false;
    int windowRepaints = 0;
    int widgetPaints = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!on || !watched->isWidgetType())
            return false;
        auto *widget = static_cast<QWidget *>(watched);
        if (event->type() == QEvent::UpdateRequest && widget == m_window)
            ++windowRepaints;
        else if (event->type() == QEvent::Paint && widget->window() == m_window)
            ++widgetPaints;
        return false;
    }

private:
    QWidget *m_window;
};

// A folder copied just before (bench/run hands over a fresh copy) holds files that count as
// just written: the program reads such a file again on every use until it has settled
// (platform::settled), which the files of a reader's folder long have. Waits until they have.
void waitUntilSettled(const QString &folder)
{
    QDirIterator files(folder, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const platform::FileStamp stamp = platform::fileStamp(files.next());
        while (!platform::settled(stamp))
            QThread::msleep(20);
    }
}

double percentile(std::vector<double> values, double fraction)
{
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<size_t>(fraction * values.size()))];
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Veltara 2"));
    const QString dataFolder = bench::dataFolderArgument(argc, argv, 1);
    const int pairs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 300;

    waitUntilSettled(dataFolder);
    platform::QtServices services;
    MainWindow window(services.services(), dataFolder);
    QPlainTextEdit *rtxt = bench::readingView(&window);
    text::ReadingArea *reading = bench::readingArea(&window);
    bench::PaintWatch watch(rtxt->viewport());
    window.show();
    if (!watch.waitForPaint()) {
        std::fprintf(stderr, "bench_navigation: the window was not shown in time\n");
        return 1;
    }

    const Target targets[] = {
        {QStringLiteral("Psalms"), QStringLiteral("119"), QStringLiteral("1 Blessed are the undefiled")},
        {QStringLiteral("Genesis"), QStringLiteral("1"), QStringLiteral("1 In the beginning")},
    };
    auto navigate = [&](const Target &target) {
        reading->fullNavigation(target.book, target.chapter);
        rtxt->document()->size(); // the layout the view needs before it paints
        return watch.waitForPaint();
    };

    // Warm-up, checking that each navigation lands where it should.
    for (int i = 0; i < 5; ++i) {
        for (const Target &target : targets) {
            if (!navigate(target) || !rtxt->toPlainText().startsWith(target.firstVerse)) {
                std::fprintf(stderr, "bench_navigation: %s %s was not shown\n", qPrintable(target.book), qPrintable(target.chapter));
                return 1;
            }
        }
    }

    std::vector<double> all;
    std::vector<double> halfTrips;
    std::vector<double> each[2];
    std::vector<double> call;
    std::vector<double> layout;
    std::vector<double> paint;
    QElapsedTimer timer;
    for (int i = 0; i < pairs; ++i) {
        double trip = 0;
        for (int t = 0; t < 2; ++t) {
            timer.start();
            reading->fullNavigation(targets[t].book, targets[t].chapter);
            const qint64 called = timer.nsecsElapsed();
            rtxt->document()->size(); // the layout the view needs before it paints
            const qint64 laidOut = timer.nsecsElapsed();
            if (!watch.waitForPaint()) {
                std::fprintf(stderr, "bench_navigation: the reading view did not repaint\n");
                return 1;
            }
            const qint64 painted = timer.nsecsElapsed();
            all.push_back(painted / 1e6);
            each[t].push_back(painted / 1e6);
            call.push_back(called / 1e6);
            layout.push_back((laidOut - called) / 1e6);
            paint.push_back((painted - laidOut) / 1e6);
            trip += painted / 1e6;
        }
        halfTrips.push_back(trip / 2);
    }

    // What one navigation repaints, counted apart from the timed ones; every event of the round
    // trip is handled before the next.
    const int countedPairs = 10;
    auto countRepaints = [&](QWidget *window, const std::function<void(int)> &show, const std::function<bool()> &painted) {
        RepaintCount count(window);
        count.on = true;
        for (int i = 0; i < 2 * countedPairs; ++i) {
            show(i % 2);
            if (!painted())
                return std::pair(-1.0, -1.0);
            QCoreApplication::processEvents();
        }
        return std::pair(count.windowRepaints / (2.0 * countedPairs), count.widgetPaints / (2.0 * countedPairs));
    };
    const auto [windowRepaints, widgetPaints] = countRepaints(
        &window, [&](int t) { reading->fullNavigation(targets[t].book, targets[t].chapter); }, [&] { return watch.waitForPaint(); });

    // The bare view: the same chapters, as text already in memory.
    QString chapterText[2];
    for (int t = 0; t < 2; ++t) {
        reading->fullNavigation(targets[t].book, targets[t].chapter);
        chapterText[t] = rtxt->toPlainText();
    }
    QPlainTextEdit bare;
    bare.setReadOnly(true);
    bare.setFont(rtxt->font());
    bare.resize(rtxt->size());
    bench::PaintWatch bareWatch(bare.viewport());
    bare.show();
    bareWatch.waitForPaint();
    std::vector<double> bareTrips;
    for (int i = 0; i < pairs; ++i) {
        double trip = 0;
        for (int t = 0; t < 2; ++t) {
            timer.start();
            bare.document()->setPlainText(chapterText[t]);
            bare.document()->size();
            if (!bareWatch.waitForPaint()) {
                std::fprintf(stderr, "bench_navigation: the bare view did not repaint\n");
                return 1;
            }
            trip += timer.nsecsElapsed() / 1e6;
        }
        bareTrips.push_back(trip / 2);
    }
    const auto [bareWindowRepaints, bareWidgetPaints] = countRepaints(
        &bare, [&](int t) { bare.document()->setPlainText(chapterText[t]); }, [&] { return bareWatch.waitForPaint(); });
    bare.hide();

    std::printf("navigation: %.3f ms\n", median(halfTrips));
    std::printf("navigation-bare: %.3f ms\n", median(bareTrips));
    std::printf("navigation-ratio: %.2f\n", median(halfTrips) / median(bareTrips));
    std::printf("# navigation over %d round trips: to Psalms 119 %.3f ms, to Genesis 1 %.3f ms (medians), 90th percentile of all %.3f ms\n",
                pairs, median(each[0]), median(each[1]), percentile(all, 0.9));
    std::printf("# navigation medians by part: fullNavigation() %.3f ms, rest of layout %.3f ms, repaint %.3f ms\n",
                median(call), median(layout), median(paint));
    std::printf("# navigation repaints: %.1f window repaints, %.1f widget paints per navigation (bare: %.1f, %.1f)\n",
                windowRepaints, widgetPaints, bareWindowRepaints, bareWidgetPaints);

    // A chapter of one 2 MB line without blanks, beside Psalms 119, in a folder of its own.
    QTemporaryDir longFolder;
    QDir(longFolder.path()).mkdir(QStringLiteral("KJV"));
    for (const char *name : {"bookschap.txt", "KJV/Psalms.txt"})
        QFile::copy(QDir(dataFolder).filePath(QString::fromLatin1(name)), QDir(longFolder.path()).filePath(QString::fromLatin1(name)));
    if (!platform::replaceFile(QDir(longFolder.path()).filePath(QStringLiteral("KJV/Obadiah.txt")),
                               "Chapter 1\r\n1 " + QByteArray(2'000'000, 'x') + "\r\n")) {
        std::fprintf(stderr, "bench_navigation: cannot write the long-line book\n");
        return 1;
    }
    waitUntilSettled(longFolder.path());
    MainWindow longWindow(services.services(), longFolder.path());
    QPlainTextEdit *longView = bench::readingView(&longWindow);
    text::ReadingArea *longReading = bench::readingArea(&longWindow);
    bench::PaintWatch longWatch(longView->viewport());
    longWindow.show();
    longWatch.waitForPaint();
    std::vector<double> longTimes;
    std::vector<double> psalmTimes;
    for (int i = 0; i < 7; ++i) {
        for (const bool longLine : {true, false}) {
            timer.start();
            longReading->fullNavigation(longLine ? QStringLiteral("Obadiah") : QStringLiteral("Psalms"),
                                        longLine ? QStringLiteral("1") : QStringLiteral("119"));
            longView->document()->size();
            if (!longWatch.waitForPaint()) {
                std::fprintf(stderr, "bench_navigation: the long line was not shown\n");
                return 1;
            }
            (longLine ? longTimes : psalmTimes).push_back(timer.nsecsElapsed() / 1e6);
        }
    }
    std::printf("long-line: %.1f ms\n", median(longTimes));
    std::printf("long-line-psalm: %.3f ms\n", median(psalmTimes));
    std::printf("long-line-ratio: %.2f\n", median(longTimes) / median(psalmTimes));
    return 0;
}
