// Peak resident memory after start-up.
//
//   bench_rss app  <data folder>   the program's main window, with the real services
//   bench_rss bare <data folder>   the bare Qt window showing Genesis 1, for comparison
//
// Shows the window, waits for the reading view to paint, processes events for a moment more,
// then prints the peak resident set (VmHWM) in MB of 2^20 bytes.
#include "benchsupport.h"
#include "platform/qtservices.h"
#include "shell/mainwindow.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <cstdio>
#include <memory>

namespace {

void settle()
{
    const QDeadlineTimer deadline(200);
    while (!deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

} // namespace

int main(int argc, char *argv[])
{
    const bool app = bench::programSideArgument(argc, argv);
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Veltara 2"));
    const QString dataFolder = bench::dataFolderArgument(argc, argv, 2);

    platform::QtServices services;
    std::unique_ptr<QMainWindow> window;
    QWidget *view = nullptr;
    if (app) {
        auto *program = new MainWindow(services.services(), dataFolder);
        view = bench::readingView(program)->viewport();
        window.reset(program);
    } else {
        bench::BareWindow bare = bench::makeBareWindow(dataFolder);
        view = bare.view->viewport();
        window = std::move(bare.window);
    }
    bench::PaintWatch watch(view);
    window->show();
    if (!watch.waitForPaint()) {
        std::fprintf(stderr, "bench_rss: the window was not shown in time\n");
        return 1;
    }
    settle();

    const long kb = bench::peakResidentKb();
    if (kb < 0) {
        std::fprintf(stderr, "bench_rss: cannot read /proc/self/status\n");
        return 1;
    }
    std::printf("%s: %.1f MB\n", app ? "rss" : "rss-bare", kb / 1024.0);
    return 0;
}
