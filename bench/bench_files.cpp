// The file layer: the chapter index lookup kept against a bare stat of the file (and what keeping
// it saves against parsing the file on every lookup, a 14 MB index); reading a book file against
// a bare QFile read, decode and split; a settings save (temporary file, sync, rename) against a
// bare write, fsync and rename of the same bytes.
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

#include <fcntl.h>
#include <unistd.h>

using bench::timeOf;

namespace {

// The plain POSIX way to put bytes on disk durably: write a temporary file, fsync, rename.
void bareDurableWrite(const QString &path, const QByteArray &bytes)
{
    const QByteArray temporary = QFile::encodeName(path + QStringLiteral(".tmp"));
    const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    if (::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size())
        ::fsync(fd);
    ::close(fd);
    ::rename(temporary.constData(), QFile::encodeName(path).constData());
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
    std::printf("# chapter index: %lld bytes; one lookup kept against a bare stat of the file, and against one lookup parsing the file\n",
                static_cast<long long>(index.size()));
    bench::report("chapterindex-lookup", keptUs, statUs, "us");
    bench::reportSpeedup("chapterindex-kept", keptUs, parseUs, "us");

    // Reading Psalms: the hardened reader against a bare QFile read, decode and split.
    const QString psalms = QDir(dataFolder).filePath(QStringLiteral("KJV/Psalms.txt"));
    const double readUs = timeOf(rounds, [&] { sink = sink + platform::readLines(psalms).value_or(QStringList()).size(); });
    const double bareReadUs = timeOf(rounds, [&] {
        QFile file(psalms);
        if (file.open(QIODevice::ReadOnly))
            sink = sink + QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n")).size();
    });
    bench::report("read-book", readUs, bareReadUs, "us");

    // Saving the settings record: a safe replace against removing and appending.
    const QString settings = QDir(big).filePath(QStringLiteral("orvex.cfg"));
    const QByteArray record = platform::recordLine({QStringLiteral("Arial"), QStringLiteral("10"), QStringLiteral("Regular")});
    const int saves = std::max(3, rounds / 4);
    const double replaceUs = timeOf(saves, [&] { platform::replaceFile(settings, record); });
    const double bareWriteUs = timeOf(saves, [&] { bareDurableWrite(settings, record); });
    std::printf("# settings save: the safe replace against a bare write, fsync and rename of the same bytes\n");
    bench::report("save-settings", replaceUs, bareWriteUs, "us");

    QDir(big).removeRecursively();
    return sink == -1 ? 1 : 0;
}
