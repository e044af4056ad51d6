// The file layer: the chapter index lookup kept against a bare stat of the file and against
// parsing the file on every lookup (a 14 MB index); reading a book file against a bare
// QFile read, decode and split; a settings save (temporary file, sync, rename) against a bare
// remove and append of the same bytes.
//
//   bench_files <data folder> [rounds]
#include "benchsupport.h"
#include "platform/records.h"
#include "platform/textfile.h"
#include "text/chapterindex.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

using bench::timeOf;

namespace {


void print(const char *name, double value, const char *unit)
{
    std::printf("%s: %.1f %s\n", name, value, unit);
}

void ratio(const char *name, double x, double y)
{
    std::printf("%s-ratio: %.2f\n", name, y > 0 ? x / y : 0.0);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QString dataFolder = bench::dataFolderArgument(argc, argv, 1);
    const int rounds = argc > 2 ? std::max(3, std::atoi(argv[2])) : 200;
    volatile qsizetype sink = 0;

    // A 14 MB chapter index: the shipped records again and again, Revelation last.
    const QString big = QDir(dataFolder).filePath(QStringLiteral("bench-index"));
    QDir().mkpath(big);
    const auto shipped = platform::readBytes(QDir(dataFolder).filePath(QStringLiteral("bookschap.txt")));
    if (!shipped || shipped->isEmpty()) {
        std::fprintf(stderr, "bench_files: no bookschap.txt in %s\n", qPrintable(dataFolder));
        return 2;
    }
    QByteArray index;
    while (index.size() < 14 * 1024 * 1024)
        index += *shipped;
    if (!platform::replaceFile(QDir(big).filePath(QStringLiteral("bookschap.txt")), index)) {
        std::fprintf(stderr, "bench_files: cannot write the index\n");
        return 2;
    }
    text::ChapterIndex kept;
    kept.chapterCount(big, QStringLiteral("Genesis"));
    const QString indexPath = QDir(big).filePath(QStringLiteral("bookschap.txt"));
    const double keptUs = timeOf(rounds * 10, [&] { sink = sink + kept.chapterCount(big, QStringLiteral("Revelation")).value_or(0); });
    const double statUs = timeOf(rounds * 10, [&] { sink = sink + QFileInfo(indexPath).size(); });
    const double parseUs = timeOf(std::max(3, rounds / 20), [&] { sink = sink + text::chapterCount(big, QStringLiteral("Revelation")).value_or(0); });
    std::printf("# chapter index: %lld bytes; one lookup kept, a bare stat of the file, one lookup parsing the file\n",
                static_cast<long long>(index.size()));
    print("chapterindex-lookup", keptUs, "us");
    print("chapterindex-stat", statUs, "us");
    ratio("chapterindex-lookup", keptUs, statUs);
    print("chapterindex-parse", parseUs / 1000.0, "ms");
    ratio("chapterindex-parse", parseUs, keptUs);

    // Reading Psalms: the hardened reader against a bare QFile read, decode and split.
    const QString psalms = QDir(dataFolder).filePath(QStringLiteral("KJV/Psalms.txt"));
    const double readUs = timeOf(rounds, [&] { sink = sink + platform::readLines(psalms).value_or(QStringList()).size(); });
    const double bareReadUs = timeOf(rounds, [&] {
        QFile file(psalms);
        if (file.open(QIODevice::ReadOnly))
            sink = sink + QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n")).size();
    });
    print("read-book", readUs, "us");
    print("read-book-bare", bareReadUs, "us");
    ratio("read-book", readUs, bareReadUs);

    // Saving the settings record: a safe replace against removing and appending.
    const QString settings = QDir(big).filePath(QStringLiteral("orvex.cfg"));
    const QByteArray record = platform::recordLine({QStringLiteral("Arial"), QStringLiteral("10"), QStringLiteral("Regular")});
    const int saves = std::max(3, rounds / 4);
    const double replaceUs = timeOf(saves, [&] { platform::replaceFile(settings, record); });
    const double bareWriteUs = timeOf(saves, [&] {
        platform::removeFile(settings);
        platform::appendBytes(settings, record);
    });
    std::printf("# settings save: the replace syncs the file to disk before it renames; the bare write does not\n");
    print("save-settings", replaceUs, "us");
    print("save-settings-bare", bareWriteUs, "us");
    ratio("save-settings", replaceUs, bareWriteUs);

    QDir(big).removeRecursively();
    return sink == -1 ? 1 : 0;
}
