// Start-up time: from creating the window to Genesis 1 painted in the reading view.
//
//   bench_startup app  <data folder>   the program's main window, with the real services
//   bench_startup bare <data folder>   a bare Qt window: a QTextEdit showing Genesis 1
//
// Prints the time in milliseconds on one line. QApplication is made before the clock starts; the
// clock stops when the paint pass that painted the reading view is over, not after whatever the
// window left for the event loop to do after its first paint.
// bench/run starts a fresh process per run, so each run loads the fonts and the style afresh,
// as a real start does; only the disk cache is warm.
#include "benchsupport.h"
#include "platform/qtservices.h"
#include "shell/mainwindow.h"

#include <QApplication>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <chrono>
#include <cstdio>
#include <memory>

namespace {

double startApp(const QString &dataFolder)
{
    platform::QtServices services;
    const auto start = std::chrono::steady_clock::now();
    auto window = std::make_unique<MainWindow>(services.services(), dataFolder);
    bench::PaintWatch watch(bench::readingView(window.get())->viewport());
    window->show();
    if (!watch.waitForFirstPaintEnd())
        return -1;
    const double ms = std::chrono::duration<double, std::milli>(watch.paintEnded() - start).count();
    if (!bench::readingView(window.get())->toPlainText().startsWith(QLatin1String("1 In the beginning"))) {
        std::fprintf(stderr, "bench_startup: the program did not show Genesis 1\n");
        return -1;
    }
    return ms;
}

double startBare(const QString &dataFolder)
{
    const auto start = std::chrono::steady_clock::now();
    const bench::BareWindow bare = bench::makeBareWindow(dataFolder);
    bench::PaintWatch watch(bare.view->viewport());
    bare.window->show();
    if (!watch.waitForFirstPaintEnd())
        return -1;
    const double ms = std::chrono::duration<double, std::milli>(watch.paintEnded() - start).count();
    if (!bare.view->toPlainText().startsWith(QLatin1String("1 In the beginning"))) {
        std::fprintf(stderr, "bench_startup: the bare window did not show Genesis 1\n");
        return -1;
    }
    return ms;
}

} // namespace

int main(int argc, char *argv[])
{
    const bool app = bench::programSideArgument(argc, argv);
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Veltara 2"));
    const QString dataFolder = bench::dataFolderArgument(argc, argv, 2);

    const double ms = app ? startApp(dataFolder) : startBare(dataFolder);
    if (ms < 0) {
        std::fprintf(stderr, "bench_startup: the window was not shown in time\n");
        return 1;
    }
    std::printf("%.3f\n", ms);
    return 0;
}
