// Pictures: the strip's refresh with nothing decoded yet, one step of the viewer, and the
// catalogue read and list build on 10,000 records, each beside the bare Qt work it rests on.
//
//   bench_pictures <data folder> [runs]
//
// strip-refresh: rebuilding Genesis' picture list and strip (catalogue read, list, five
// thumbnails, the viewer's picture) with the decoded pictures forgotten, against reading the
// same five files with QImageReader. viewer-step: one step of the viewer's scroll bar onto a
// picture not decoded yet (title, caption and picture set; a comment line adds the repaint),
// against one QImageReader read of that file. catalogue-build:
// reading a catalogue of 10,000 records and building one book's list, against reading the
// file and splitting it into lines and fields. picture-refusal: a file of a few hundred bytes
// whose header claims 60000 x 60000, refused, against one QImageReader read of a shipped picture.
#include "benchsupport.h"
#include "pictures/catalogue.h"
#include "pictures/pictureloader.h"
#include "pictures/picturestrip.h"
#include "pictures/pictureviewer.h"
#include "platform/qtservices.h"
#include "platform/textfile.h"
#include "shell/mainwindow.h"
#include "text/booktable.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImageReader>
#include <QScrollBar>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

using bench::median;

namespace {


// Times `ours` and `bare` alternately, `runs` times each, and prints the medians and ratio.
void compare(const char *name, int runs, const std::function<void()> &before, const std::function<void()> &ours,
             const std::function<void()> &bare)
{
    std::vector<double> a, b;
    QElapsedTimer timer;
    for (int i = 0; i < runs; ++i) {
        before();
        timer.start();
        ours();
        a.push_back(timer.nsecsElapsed() / 1e6);
        timer.start();
        bare();
        b.push_back(timer.nsecsElapsed() / 1e6);
    }
    bench::report(name, median(a), median(b), "ms");
}

volatile qsizetype sink = 0;

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    const QString dataFolder = bench::dataFolderArgument(argc, argv, 1);
    const int runs = argc > 2 ? std::max(3, std::atoi(argv[2])) : 60;

    platform::QtServices services;
    MainWindow window(services.services(), dataFolder);
    window.show();
    QApplication::processEvents();
    auto *strip = window.findChild<pictures::PictureStrip *>(QStringLiteral("Picture5"));
    auto *viewer = window.findChild<pictures::PictureViewer *>(QStringLiteral("picp"));
    auto *picnm = window.findChild<QScrollBar *>(QStringLiteral("picnm"));
    auto *pick = window.findChild<QWidget *>(QStringLiteral("pick"));
    if (!strip || !viewer || !picnm || !pick || strip->entries().size() < 6) {
        std::fprintf(stderr, "bench_pictures: no strip with Genesis' pictures in %s\n", qPrintable(dataFolder));
        return 1;
    }
    viewer->show(); // its picture is repainted in the step
    QApplication::processEvents();
    const QString pics = pictures::picturesFolder(dataFolder);
    QStringList firstPage;
    for (int i = 0; i < 5; ++i)
        firstPage.append(pictures::pictureFile(pics, strip->entries().at(i).name));

    compare(
        "strip-refresh", runs, [&] { strip->clearCache(); }, [&] { strip->rebuild(); },
        [&] {
            for (const QString &file : firstPage)
                sink = sink + QImageReader(file).read().width();
        });

    compare(
        "viewer-step", runs,
        [&] {
            strip->clearCache();
            picnm->setValue(0);
        },
        [&] { picnm->triggerAction(QAbstractSlider::SliderSingleStepAdd); },
        [&] { sink = sink + QImageReader(pictures::pictureFile(pics, strip->entries().at(1).name)).read().width(); });
    {
        std::vector<double> painted;
        QElapsedTimer timer;
        for (int i = 0; i < runs; ++i) {
            strip->clearCache();
            picnm->setValue(0);
            timer.start();
            picnm->triggerAction(QAbstractSlider::SliderSingleStepAdd);
            pick->repaint();
            painted.push_back(timer.nsecsElapsed() / 1e6);
        }
        std::printf("# viewer-step with the picture's repaint and flush: %.3f ms\n", median(painted));
    }

    // A 60000 x 60000 header in a file of a few hundred bytes (the picture loader's fuzz seed),
    // refused from its header, against decoding one shipped picture.
    const QString lying = QStringLiteral(VELTARA_SOURCE_DIR "/fuzz/corpus/fuzz_picture/lying-progressive.jpg");
    if (QImageReader(lying).size() != QSize(60000, 60000) || !pictures::loadPicture(lying, pick->size()).isNull()) {
        std::fprintf(stderr, "bench_pictures: %s is not a refused 60000 x 60000 header\n", qPrintable(lying));
        return 1;
    }
    compare(
        "picture-refusal", runs, [] {}, [&] { sink = sink + pictures::loadPicture(lying, pick->size()).width(); },
        [&] { sink = sink + QImageReader(firstPage.first()).read().width(); });

    // A catalogue of 10,000 records spread over the books.
    QTemporaryDir scratch;
    const QString catalogue = scratch.filePath(QStringLiteral("pics2.dat"));
    QByteArray bytes;
    const QStringList books = text::bookTable();
    for (int i = 0; i < 10000; ++i) {
        const QString book = books.at(i % books.size());
        bytes += pictures::catalogueLine({QStringLiteral("Picture number %1").arg(i),
                                          QStringLiteral("%1 %2: %3").arg(book).arg(1 + (i * 7) % 50).arg(1 + i % 30),
                                          QStringLiteral("credit %1").arg(i % 13)});
    }
    if (!platform::replaceFile(catalogue, bytes)) {
        std::fprintf(stderr, "bench_pictures: cannot write the scratch catalogue\n");
        return 1;
    }
    compare(
        "catalogue-build", runs, [] {},
        [&] {
            const auto records = pictures::readCatalogue(catalogue);
            sink = sink + pictures::buildBookPictures(records, QStringLiteral("Genesis")).entries.size();
        },
        [&] {
            QFile file(catalogue);
            if (!file.open(QIODevice::ReadOnly))
                return;
            const QString text = QString::fromUtf8(file.readAll());
            qsizetype fields = 0;
            for (const QString &line : text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
                fields += line.split(u',').size();
            sink = sink + fields;
        });
    return 0;
}
