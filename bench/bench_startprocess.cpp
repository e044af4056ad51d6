// The whole start of a process, from exec to the first painted chapter: prints the wall-clock
// time (microseconds since the epoch) at which the reading view first painted, then ends.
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
#include <cstdio>
#include <ctime>
#include <memory>

namespace {

long long wallMicroseconds()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return (long long)now.tv_sec * 1000000 + now.tv_nsec / 1000;
}

bool painted(QPlainTextEdit *view, QWidget *window)
{
    bench::PaintWatch watch(view->viewport());
    window->show();
    return watch.waitForPaint() && view->toPlainText().startsWith(QLatin1String("1 In the beginning"));
}

} // namespace

int main(int argc, char *argv[])
{
    const bool app = bench::programSideArgument(argc, argv);
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Veltara 2"));
    const QString dataFolder = bench::dataFolderArgument(argc, argv, 2);
    bool shown = false;
    long long at = 0;
    if (app) {
        platform::QtServices services;
        MainWindow window(services.services(), dataFolder);
        shown = painted(bench::readingView(&window), &window);
        at = wallMicroseconds();
    } else {
        QMainWindow window;
        auto *view = new QPlainTextEdit(&window);
        view->setReadOnly(true);
        window.setCentralWidget(view);
        view->setPlainText(bench::genesisOneText(dataFolder));
        window.resize(916, 683);
        shown = painted(view, &window);
        at = wallMicroseconds();
    }
    if (!shown) {
        std::fprintf(stderr, "bench_startprocess: Genesis 1 was not painted in time\n");
        return 1;
    }
    std::printf("%lld\n", at);
    return 0;
}
