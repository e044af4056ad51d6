// The whole start of a process, from exec to the first painted chapter: prints the wall-clock
// time (microseconds since the epoch) at which the paint pass that first painted the reading
// view was over, then ends.
// bench/run takes the time just before it starts the process and subtracts.
//
//   bench_startprocess app  <data folder>   the program, started as main.cpp starts it
//   bench_startprocess bare <data folder>   a bare Qt program: a QPlainTextEdit showing Genesis 1
#include "benchsupport.h"
#include "platform/qtservices.h"
#include "shell/mainwindow.h"

#include <QApplication>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <chrono>
#include <cstdio>
#include <memory>

namespace {

// The wall-clock time (microseconds since the epoch) at which the first paint pass that painted
// `view` was over, or -1 when Genesis 1 was not painted in time.
long long paintedAt(QPlainTextEdit *view, QWidget *window)
{
    bench::PaintWatch watch(view->viewport());
    window->show();
    if (!watch.waitForFirstPaintEnd() || !view->toPlainText().startsWith(QLatin1String("1 In the beginning")))
        return -1;
    return std::chrono::duration_cast<std::chrono::microseconds>(watch.paintEndedWall().time_since_epoch()).count();
}

} // namespace

int main(int argc, char *argv[])
{
    const bool app = bench::programSideArgument(argc, argv);
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Veltara 2"));
    const QString dataFolder = bench::dataFolderArgument(argc, argv, 2);
    long long at = -1;
    if (app) {
        platform::QtServices services;
        MainWindow window(services.services(), dataFolder);
        at = paintedAt(bench::readingView(&window), &window);
    } else {
        QMainWindow window;
        auto *view = new QPlainTextEdit(&window);
        view->setReadOnly(true);
        window.setCentralWidget(view);
        view->setPlainText(bench::genesisOneText(dataFolder));
        window.resize(916, 683);
        at = paintedAt(view, &window);
    }
    if (at < 0) {
        std::fprintf(stderr, "bench_startprocess: Genesis 1 was not painted in time\n");
        return 1;
    }
    std::printf("%lld\n", at);
    return 0;
}
