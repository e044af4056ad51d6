// Compare Versions: opening the window, following the main window, and the word comparison.
//
//   bench_compare <data folder> [rounds]
//
// compare-open: a new Compare Versions window opened on Psalms 119 (176 verses, both book files
// read through its own book cache, every verse compared, the rows in sight fitted) until its table has
// painted; against a full navigation of the main window to Psalms 119 until the reading view
// has painted, in the same run.
// compare-follow: full navigations between Psalms 119 and Genesis 1 with the window open until
// both the reading view and the window's table have painted; against the same navigations with
// the window closed (half a round trip each). Both sides let the windows settle (idle work
// done) before each timed navigation, and every wait ends with the pass of the event loop that
// painted, so that idle work queued behind a paint is not timed (PaintWatch::waitForPaintPass).
// compare-all: every verse of the Bible that both versions have, compared word by word (µs per
// verse); against splitting both versions' texts of the verse into words with QString::split.
#include "benchsupport.h"
#include "compare/comparewindow.h"
#include "compare/versepairs.h"
#include "compare/wordcompare.h"
#include "platform/preferences.h"
#include "platform/qtservices.h"
#include "shell/mainwindow.h"
#include "text/booktable.h"
#include "text/featurecontext.h"
#include "text/readingarea.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTextDocument>
#include <cstdio>
#include <cstdlib>

using bench::median;

namespace {

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "bench_compare: %s\n", what);
    std::exit(1);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Veltara 2"));
    const QString dataFolder = bench::dataFolderArgument(argc, argv, 1);
    const int rounds = argc > 2 ? std::max(3, std::atoi(argv[2])) : 40;

    platform::QtServices services;
    MainWindow window(services.services(), dataFolder);
    QPlainTextEdit *rtxt = bench::readingView(&window);
    text::ReadingArea *reading = bench::readingArea(&window);
    bench::PaintWatch watch(rtxt->viewport());
    window.show();
    if (!watch.waitForPaintPass())
        fail("the window was not shown in time");
    platform::Preferences preferences(dataFolder);
    text::FeatureContext context{reading, dataFolder, services.services(), {}, &preferences, nullptr};

    QElapsedTimer timer;
    // What the windows do while idle after a move (the picture strip's thumbnails, the rows out
    // of sight fitted a few at a time) is over before the next timed move, on both sides.
    auto settle = [] {
        QElapsedTimer idle;
        idle.start();
        while (idle.elapsed() < 40)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    };
    auto navigate = [&](const char *book, const char *chapter) {
        timer.start();
        reading->fullNavigation(QString::fromLatin1(book), QString::fromLatin1(chapter));
        rtxt->document()->size();
        if (!watch.waitForPaintPass())
            fail("the reading view did not repaint");
        return timer.nsecsElapsed() / 1e6;
    };

    // Opening on Psalms 119 against navigating there.
    std::vector<double> opens;
    std::vector<double> navigations;
    for (int i = 0; i < rounds + 3; ++i) {
        navigate("Genesis", "1");
        settle();
        const double navigation = navigate("Psalms", "119");
        settle();
        double open = 0;
        {
            timer.start();
            compare::CompareWindow compareWindow(context);
            QTableView *table = compareWindow.findChild<QTableView *>(QStringLiteral("compareTable"));
            bench::PaintWatch tableWatch(table->viewport());
            compareWindow.open();
            if (!tableWatch.waitForPaintPass())
                fail("the compare window did not paint");
            open = timer.nsecsElapsed() / 1e6;
            if (compareWindow.rows().size() != 176)
                fail("Psalms 119 was not compared");
        }
        if (i >= 3) {
            opens.push_back(open);
            navigations.push_back(navigation);
        }
    }
    bench::report("compare-open", median(opens), median(navigations), "ms");

    // Following the main window against the same navigations with the window closed. Every
    // round starts at Genesis 1, so that each timed move changes the chapter.
    navigate("Genesis", "1");
    compare::CompareWindow follower(context);
    QTableView *table = follower.findChild<QTableView *>(QStringLiteral("compareTable"));
    bench::PaintWatch tableWatch(table->viewport());
    std::vector<double> following;
    std::vector<double> alone;
    for (int i = 0; i < rounds + 3; ++i) {
        for (const bool open : {true, false}) {
            if (open) {
                follower.open();
                tableWatch.waitForPaintPass();
            } else {
                follower.close();
            }
            double trip = 0;
            for (const auto &[book, chapter] : {std::pair{"Psalms", "119"}, std::pair{"Genesis", "1"}}) {
                settle();
                timer.start();
                reading->fullNavigation(QString::fromLatin1(book), QString::fromLatin1(chapter));
                rtxt->document()->size();
                if (!watch.waitForPaintPass() || (open && !tableWatch.waitForPaintPass()))
                    fail("a navigation did not repaint");
                trip += timer.nsecsElapsed() / 1e6;
                if (open && follower.rows().isEmpty())
                    fail("the window did not follow");
            }
            if (i >= 3)
                (open ? following : alone).push_back(trip / 2);
        }
    }
    follower.close();
    bench::report("compare-follow", median(following), median(alone), "ms");

    // Every verse both versions have.
    std::vector<std::pair<QString, QString>> verses;
    for (const QString &book : text::bookTable()) {
        const auto kjv = text::readBookFile(QDir(dataFolder).filePath(QStringLiteral("KJV")), book, text::Version::Kjv);
        const auto web = text::readBookFile(QDir(dataFolder).filePath(QStringLiteral("NEW")), book, text::Version::New);
        if (!kjv || !web)
            fail("a book file is missing");
        for (int chapter = 1;; ++chapter) {
            const QList<compare::Verse> left = compare::chapterVerses(*kjv, chapter);
            if (left.isEmpty())
                break;
            for (const compare::VersePair &pair : compare::pairVerses(left, compare::chapterVerses(*web, chapter))) {
                if (pair.inLeft && pair.inRight)
                    verses.emplace_back(pair.left, pair.right);
            }
        }
    }
    if (verses.size() < 31000)
        fail("the Bible was not read whole");
    std::vector<double> comparing;
    std::vector<double> splitting;
    qsizetype sink = 0;
    for (int i = 0; i < 7; ++i) {
        timer.start();
        for (const auto &[left, right] : verses)
            sink += compare::compareWords(left, right).left.size();
        comparing.push_back(timer.nsecsElapsed() / 1e3 / double(verses.size()));
        timer.start();
        for (const auto &[left, right] : verses)
            sink += left.split(u' ', Qt::SkipEmptyParts).size() + right.split(u' ', Qt::SkipEmptyParts).size();
        splitting.push_back(timer.nsecsElapsed() / 1e3 / double(verses.size()));
    }
    bench::report("compare-all", median(comparing), median(splitting), "us per verse");
    std::printf("# compare-all over %zu verses%s\n", verses.size(), sink == 0 ? " (nothing marked?)" : "");
    return 0;
}
