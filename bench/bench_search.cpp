// Whole-text search in the started program, from the Search click to the pass's end with the
// results list filled (and the panel repainted).
//
//   bench_search <data folder> <term> <runs>
//
// Opens the search panel, types the term, selects "Bible" and clicks Search `runs` times,
// printing each run's milliseconds on its own line: the first run is the first search after
// start-up (cold), the others are warm. Comment lines give the number of results and the bare
// search: the same term found in the same 66 books held in memory, already folded to lower case
// (QByteArrayMatcher over each book's bytes, one count per line that holds it), median of `runs`.
#include "benchsupport.h"
#include "platform/qtservices.h"
#include "search/searchpanel.h"
#include "shell/mainwindow.h"

#include "text/booktable.h"

#include <QApplication>
#include <QByteArrayMatcher>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <memory>


int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Veltara 2"));
    const QString dataFolder = bench::dataFolderArgument(argc, argv, 1);
    if (argc < 4) {
        std::fprintf(stderr, "usage: bench_search <data folder> <term> <runs>\n");
        return 2;
    }
    const QString term = QString::fromLocal8Bit(argv[2]);
    const int runs = std::max(1, std::atoi(argv[3]));

    platform::QtServices services;
    MainWindow window(services.services(), dataFolder);
    bench::PaintWatch shown(bench::readingView(&window)->viewport());
    window.show();
    if (!shown.waitForPaint()) {
        std::fprintf(stderr, "bench_search: the window was not shown in time\n");
        return 1;
    }
    auto *opener = window.findChild<QPushButton *>(QStringLiteral("Command16"));
    if (!opener) {
        std::fprintf(stderr, "bench_search: no search button\n");
        return 1;
    }
    opener->click(); // the panel is built on its first opening
    auto *panel = window.findChild<search::SearchPanel *>(QStringLiteral("frms"));
    if (!panel) {
        std::fprintf(stderr, "bench_search: no search panel\n");
        return 1;
    }
    // A reader clicks Search a moment after the window is shown, not within its first paint:
    // let the work the window leaves for after that paint (the strip's thumbnails) run first.
    QElapsedTimer settling;
    settling.start();
    while (settling.elapsed() < 300)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    panel->findChild<QRadioButton *>(QStringLiteral("SSOption1"))->setChecked(true);
    auto *box = panel->findChild<QLineEdit *>(QStringLiteral("txts"));
    auto *searchButton = panel->findChild<QPushButton *>(QStringLiteral("Command22"));
    auto *list = panel->findChild<QListView *>(QStringLiteral("lsts"));

    int results = 0;
    for (int run = 0; run < runs; ++run) {
        box->setText(QString());
        box->setText(term); // enables Search again
        // The list counts as filled once it has painted after the pass ended.
        std::unique_ptr<bench::PaintWatch> painted;
        QEventLoop loop;
        const auto finished = QObject::connect(panel, &search::SearchPanel::passFinished, &loop, [&] {
            painted = std::make_unique<bench::PaintWatch>(list->viewport());
            loop.quit();
        });
        QElapsedTimer clock;
        clock.start();
        searchButton->click();
        if (!painted)
            loop.exec();
        QObject::disconnect(finished);
        if (!painted->waitForPaint()) {
            std::fprintf(stderr, "bench_search: the list did not paint\n");
            return 1;
        }
        std::printf("%.2f\n", double(clock.nsecsElapsed()) / 1e6);
        results = int(list->model()->rowCount());
    }
    std::printf("# results: %d\n", results);
    const std::vector<QByteArray> books = bench::foldedBooks(dataFolder);
    const QByteArrayMatcher matcher(term.toLower().toUtf8());
    volatile int bareLines = 0;
    const double bareUs = bench::timeOf(std::max(runs, 5), [&] { bareLines = bench::bareSearch(books, matcher); });
    std::printf("# bare lines: %d\n# bare: %.3f\n", int(bareLines), bareUs / 1000.0);
    return results > 0 ? 0 : 1;
}
