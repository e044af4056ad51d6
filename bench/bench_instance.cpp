// A second start on a data folder that a running copy holds: from starting the second process
// to the first copy's window raised and the second process ended, against a start of the
// program on its own to its reading view's first paint. Both are whole processes started the
// same way, so both pay for loading the program and its libraries.
//
//   bench_instance <program> <data folder> <runs>   measures; <program> is the built veltara
//   bench_instance first <data folder> [stay]      a start as the program's own (used by the
//                                                  measuring side): prints "painted" at the
//                                                  first paint, then ends, or with "stay" keeps
//                                                  running and prints "raised" per request
#include "benchsupport.h"
#include "platform/qtservices.h"
#include "platform/singleinstance.h"
#include "shell/mainwindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QProcess>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// The program's start, as its main() makes it, with a watch on the reading view.
int runFirst(int argc, char *argv[], const QString &dataFolder, bool stay)
{
    platform::SingleInstance instance(dataFolder);
    if (instance.claim() != platform::SingleInstance::Claim::First) {
        std::fprintf(stderr, "bench_instance: %s is held by another copy\n", qPrintable(dataFolder));
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Veltara 2"));
    const auto raiser = instance.listen();
    platform::QtServices services;
    MainWindow window(services.services(), dataFolder);
    QObject::connect(raiser.get(), &platform::RaiseServer::raiseRequested, &window, [&window] {
        platform::bringToFront(&window);
        std::puts("raised");
        std::fflush(stdout);
    });
    bench::PaintWatch watch(bench::readingView(&window)->viewport());
    window.show();
    if (!watch.waitForPaint())
        return 1;
    std::puts("painted");
    std::fflush(stdout);
    return stay ? app.exec() : 0;
}

// Starts `program`, waits until it prints `line`; the time in ms, or -1.
double untilLine(QProcess &process, const QString &program, const QStringList &arguments, const QByteArray &line)
{
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    QByteArray output;
    while (!output.contains(line)) {
        if (!process.waitForReadyRead(20000))
            return -1;
        output += process.readAllStandardOutput();
    }
    return timer.nsecsElapsed() / 1e6;
}

int measure(const QString &program, const QString &dataFolder, int runs)
{
    const QString self = QCoreApplication::applicationFilePath();
    std::vector<double> alone;
    std::vector<double> second;
    for (int run = 0; run < runs; ++run) {
        QProcess start;
        const double ms = untilLine(start, self, {QStringLiteral("first"), dataFolder}, "painted");
        start.waitForFinished(20000);
        if (ms < 0) {
            std::fprintf(stderr, "bench_instance: the program did not paint\n");
            return 1;
        }
        alone.push_back(ms);

        QProcess first;
        if (untilLine(first, self, {QStringLiteral("first"), dataFolder, QStringLiteral("stay")}, "painted") < 0) {
            std::fprintf(stderr, "bench_instance: the first copy did not paint\n");
            return 1;
        }
        QProcess later;
        later.setWorkingDirectory(dataFolder);
        QElapsedTimer timer;
        timer.start();
        later.start(program, {});
        const bool ended = later.waitForFinished(20000);
        const double handed = timer.nsecsElapsed() / 1e6;
        first.waitForReadyRead(5000);
        const bool raised = first.readAllStandardOutput().contains("raised");
        first.kill();
        first.waitForFinished(5000);
        if (!ended || later.exitStatus() != QProcess::NormalExit || later.exitCode() != 0 || !raised) {
            std::fprintf(stderr, "bench_instance: the second start did not hand over (ended %d, status %d, raised %d)\n",
                         int(ended), later.exitCode(), int(raised));
            return 1;
        }
        second.push_back(handed);
    }
    std::printf("# second-start: median of %d runs: a second process on the running copy's folder, to the first "
                "raised and the second ended, against a start of the program alone to its first paint\n",
                runs);
    const double handedMs = bench::median(second);
    const double aloneMs = bench::median(alone);
    std::printf("second-start: %.1f ms\n", handedMs);
    std::printf("second-start-alone: %.1f ms\n", aloneMs);
    std::printf("second-start-ratio: %.2f\n", handedMs / aloneMs);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc > 2 && std::strcmp(argv[1], "first") == 0) {
        const QString dataFolder = bench::dataFolderArgument(argc, argv, 2);
        return runFirst(argc, argv, dataFolder, argc > 3 && std::strcmp(argv[3], "stay") == 0);
    }
    if (argc < 4) {
        std::fprintf(stderr, "usage: bench_instance <program> <data folder> <runs>\n");
        return 2;
    }
    QCoreApplication app(argc, argv);
    const QString dataFolder = bench::dataFolderArgument(argc, argv, 2);
    // Absolute: the second start runs in the data folder.
    return measure(QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath(), dataFolder, std::atoi(argv[3]));
}
