// The concordance: the builder, opening the panel, choosing a word, and memory.
//
//   bench_concordance builder <data folder>        Make over conc.txt for the KJV, headless
//   bench_concordance open    <data folder> [runs] listconc on CONCORD.DAT in the started window
//   bench_concordance word    <data folder> [runs] a click on ZION in the word list
//   bench_concordance add     <data folder> [runs] one locked Add to CONCORD.DAT against the
//                                                  unlocked read, append and replace it replaced
//   bench_concordance rss     <data folder>        peak memory after a whole-text search in each
//                                                  version with the concordance open
//
// Prints "name: value unit" lines; bench/sections/concordance.sh sets them beside awk and grep.
#include "benchsupport.h"
#include "concordance/builder.h"
#include "concordance/concordancepanel.h"
#include "platform/records.h"
#include "platform/textfile.h"
#include "platform/services.h"
#include "search/searchpanel.h"
#include "shell/mainwindow.h"
#include "text/readingarea.h"

#include <QAction>
#include <QApplication>
#include <QByteArrayMatcher>
#include <QFile>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

using bench::median;

namespace {

struct Quiet final : platform::Dialogs, platform::Beeper, platform::Clock, platform::RandomSource, platform::Browser,
                     platform::Printer
{
    void message(const QString &text, const QString &) override { std::fprintf(stderr, "# message: %s\n", qPrintable(text)); }
    bool ask(const QString &, const QString &) override { return false; }
    QString input(const QString &, const QString &, const QString &) override { return {}; }
    void beep() override {}
    QDate today() override { return QDate(2026, 12, 18); }
    double next() override { return 0; }
    void reseed() override {}
    bool open(const QString &) override { return false; }
    QStringList fontNames() override { return {QStringLiteral("Times New Roman")}; }
    platform::PrintResult printImage(const QImage &) override { return platform::PrintResult::Cancelled; }
    platform::PrintResult printDocument(const QTextDocument &) override { return platform::PrintResult::Cancelled; }
    platform::Services services() { return {this, this, this, this, this, this}; }
};


double ms(const QElapsedTimer &clock)
{
    return double(clock.nsecsElapsed()) / 1e6;
}

int builder(const QString &dataFolder)
{
    search::BookLibrary library;
    concordance::Builder build(library);
    QElapsedTimer clock;
    clock.start();
    if (!build.start(dataFolder, QDir(dataFolder).filePath(QStringLiteral("KJV")), text::Version::Kjv)) {
        std::fprintf(stderr, "bench_concordance: %s\n", qPrintable(build.reason()));
        return 1;
    }
    while (build.tick()) {
    }
    const double total = ms(clock);
    if (build.state() != concordance::Builder::State::Done) {
        std::fprintf(stderr, "bench_concordance: %s\n", qPrintable(build.reason()));
        return 1;
    }
    const double words = double(build.words().size());
    std::printf("# builder: %d words, %d records into %s\n", int(words), build.recordCount(), qPrintable(build.target()));
    std::printf("builder: %.0f ms\n", total);
    std::printf("builder-words: %.0f words/s\n", words / (total / 1000.0));
    std::printf("builder-per-word: %.3f ms\n", total / words);
    // The bare side: each word of the list found in the books held in memory, folded already
    // (the builder keeps its prepared books as well), first hundred words.
    const std::vector<QByteArray> books = bench::foldedBooks(dataFolder);
    std::vector<double> perWord;
    for (const QString &word : build.words().mid(0, 100)) {
        const QByteArrayMatcher matcher(word.toLower().toUtf8());
        volatile int lines = 0;
        perWord.push_back(bench::timeOf(1, [&] { lines = bench::bareSearch(books, matcher); }));
    }
    std::printf("# builder-bare-per-word: %.3f\n", bench::median(perWord) / 1000.0);
    return 0;
}

// The Add as it was before the lock: read the file, look for the records already there,
// append the new one and replace the file, with nothing to stop another copy in between.
bool unlockedAdd(const QString &path, const QString &word, const QString &reference)
{
    const auto old = platform::readBytes(path);
    if (!old)
        return false;
    QSet<QPair<QString, QString>> present;
    for (const concordance::Record &record : concordance::parseRecords(platform::decodeText(*old)))
        present.insert({record.word.toUpper(), record.reference});
    if (present.contains({word.toUpper(), reference}))
        return true;
    QByteArray bytes = *old;
    bytes += platform::recordLine({word, reference});
    return platform::replaceFile(path, bytes);
}

int add(const QString &dataFolder, int runs)
{
    const QString path = concordance::filePath(dataFolder, text::Version::Kjv);
    std::vector<double> locked;
    std::vector<double> unlocked;
    for (int i = 0; i < runs; ++i) {
        const QString reference = QStringLiteral("Genesis 1 %1").arg(i + 1);
        QElapsedTimer clock;
        clock.start();
        const auto result = concordance::appendResults(dataFolder, text::Version::Kjv, QStringLiteral("benchlocked"), {reference});
        locked.push_back(ms(clock));
        clock.restart();
        const bool ok = unlockedAdd(path, QStringLiteral("benchunlocked"), reference);
        unlocked.push_back(ms(clock));
        if (!result.ok || result.added != 1 || !ok) {
            std::fprintf(stderr, "bench_concordance: an Add failed\n");
            return 1;
        }
    }
    std::printf("# concordance-add: %d Adds each way on a %.1f MB file, against the unlocked read, append and replace\n",
                runs, double(QFileInfo(path).size()) / 1e6);
    bench::report("concordance-add", median(locked), median(unlocked), "ms");
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_concordance builder|open|word|add|rss <data folder> [runs]\n");
        return 2;
    }
    const QString mode = QString::fromLatin1(argv[1]);
    QApplication application(argc, argv);
    const QString dataFolder = bench::dataFolderArgument(argc, argv, 2);
    const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 21;
    if (mode == QLatin1String("builder"))
        return builder(dataFolder);
    if (mode == QLatin1String("add"))
        return add(dataFolder, runs);

    Quiet quiet;
    MainWindow window(quiet.services(), dataFolder);
    window.show();
    QApplication::processEvents();
    // The panels are built on their first opening, from their menu entries here; the first
    // opening of the concordance is what concordance-open measures (the panel made, the file
    // read and parsed, the list filled).
    auto *openSearch = window.findChild<QAction *>(QStringLiteral("cc3"));
    auto *openConcordance = window.findChild<QAction *>(QStringLiteral("cc1"));
    if (!openSearch || !openConcordance) {
        std::fprintf(stderr, "bench_concordance: no menu entries\n");
        return 1;
    }
    QElapsedTimer opening;
    opening.start();
    openConcordance->trigger();
    const double firstOpening = ms(opening);
    openSearch->trigger();
    openConcordance->trigger();
    auto *panel = window.findChild<concordance::ConcordancePanel *>(QStringLiteral("frmc"));
    auto *lstc = window.findChild<QListWidget *>(QStringLiteral("lstc"));
    if (!panel || !lstc) {
        std::fprintf(stderr, "bench_concordance: no concordance panel\n");
        return 1;
    }
    panel->show();

    if (mode == QLatin1String("open")) {
        QElapsedTimer clock;
        const double first = firstOpening;
        std::vector<double> again;
        for (int i = 0; i < runs; ++i) {
            clock.restart();
            panel->listconc();
            again.push_back(ms(clock));
        }
        std::printf("# concordance-open: %d entries\n", lstc->count());
        {
            concordance::Library library;
            clock.restart();
            library.read(concordance::filePath(dataFolder, text::Version::Kjv));
            std::printf("# concordance-open: of which reading and parsing the file: %.2f ms\n", ms(clock));
        }
        std::printf("concordance-open: %.2f ms\n", first);
        std::printf("concordance-open-again: %.2f ms\n", median(again));
        return 0;
    }
    if (mode == QLatin1String("word")) {
        panel->listconc();
        const auto items = lstc->findItems(QStringLiteral("ZION"), Qt::MatchExactly);
        if (items.isEmpty()) {
            std::fprintf(stderr, "bench_concordance: no ZION in the word list\n");
            return 1;
        }
        auto *lstc2 = window.findChild<QListWidget *>(QStringLiteral("lstc2"));
        std::vector<double> times;
        for (int i = 0; i < runs; ++i) {
            QElapsedTimer clock;
            clock.start();
            lstc->setCurrentItem(items.first());
            Q_EMIT lstc->itemClicked(items.first());
            times.push_back(ms(clock));
        }
        std::printf("# concordance-word: ZION has %d verses\n", lstc2->count());
        std::printf("concordance-word: %.3f ms\n", median(times));
        // The bare side: the word's records found in the file's bytes held in memory, folded.
        QFile file(concordance::filePath(dataFolder, text::Version::Kjv));
        const QByteArray folded = file.open(QIODevice::ReadOnly) ? file.readAll().toLower() : QByteArray();
        const QByteArrayMatcher matcher(QByteArrayLiteral("\"zion\","));
        volatile int records = 0;
        const double bareUs = bench::timeOf(runs, [&] {
            int found = 0;
            for (qsizetype at = matcher.indexIn(folded); at >= 0; at = matcher.indexIn(folded, at + 1))
                ++found;
            records = found;
        });
        std::printf("# concordance-word-bare: %.3f\n", bareUs / 1000.0);
        return 0;
    }
    if (mode == QLatin1String("rss")) {
        std::printf("# rss-search: %.1f MB before the concordance\n", double(bench::peakResidentKb()) / 1024.0);
        panel->listconc();
        std::printf("# rss-search: %.1f MB with the concordance open\n", double(bench::peakResidentKb()) / 1024.0);
        // The search panel of the window, as the user drives it: "faith" in the whole text of
        // each version.
        auto *search = window.findChild<search::SearchPanel *>(QStringLiteral("frms"));
        auto *txts = window.findChild<QLineEdit *>(QStringLiteral("txts"));
        auto *Command22 = window.findChild<QPushButton *>(QStringLiteral("Command22"));
        auto *tmrb = window.findChild<QTimer *>(QStringLiteral("tmrb"));
        auto *optn = window.findChild<QRadioButton *>(QStringLiteral("optn"));
        if (!search || !txts || !Command22 || !tmrb || !optn) {
            std::fprintf(stderr, "bench_concordance: no search panel\n");
            return 1;
        }
        search->show();
        int hits = 0;
        for (const char *folder : {"KJV", "NEW"}) {
            if (std::strcmp(folder, "NEW") == 0)
                optn->click();
            txts->setText(QString());
            txts->setText(QStringLiteral("faith"));
            Command22->click();
            while (tmrb->isActive())
                search->tmrbTimer();
            hits += int(search->results().size());
            std::printf("# rss-search: %.1f MB after the search in %s\n", double(bench::peakResidentKb()) / 1024.0, folder);
        }
        QApplication::processEvents();
        std::printf("# rss-search: %d hits in both versions, %d concordance entries\n", hits, lstc->count());
        std::printf("rss-search: %.1f MB\n", double(bench::peakResidentKb()) / 1024.0);
        return 0;
    }
    std::fprintf(stderr, "bench_concordance: unknown mode %s\n", argv[1]);
    return 2;
}
