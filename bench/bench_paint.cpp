// The Paint window's figures, each beside a bare Qt baseline measured in the same run.
//
//   bench_paint stroke <data folder>   1,000 mouse-event dots painted and shown, at zoom 0 and 2,
//                                      against a bare QPainter loop drawing the same dots
//   bench_paint zoom <data folder>     zoom 0 -> 2 -> 0 in the window, against QImage::scaled
//                                      doing the same four scalings
//   bench_paint save <data folder>     Save Picture over an existing name (name check, bitmap,
//                                      safe replace), against a bare write, fsync and rename of
//                                      the same bitmap
//   bench_paint rss app|bare <folder>  memory added by a 432 x 500 picture at zoom 2 with four
//                                      snapshots, and by one canvas image of that size
//
// Times are medians in ms over repeated runs; the picture is a 432 x 500 JPEG made in the data
// folder's pics folder.
#include "benchsupport.h"
#include "paint/paintcanvas.h"
#include "paint/paintwindow.h"
#include "paint/pen.h"
#include "platform/services.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <vector>

using bench::median;

namespace {

struct Dialogs final : platform::Dialogs
{
    QString answer;
    void message(const QString &text, const QString &) override { std::fprintf(stderr, "message: %s\n", qPrintable(text)); }
    bool ask(const QString &, const QString &) override { return true; }
    QString input(const QString &, const QString &, const QString &) override { return answer; }
};


QImage pictureImage()
{
    QImage image(432, 500, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 432, 500);
    gradient.setColorAt(0, QColor(240, 220, 170));
    gradient.setColorAt(1, QColor(90, 120, 160));
    painter.fillRect(image.rect(), gradient);
    painter.setBrush(QColor(200, 80, 40));
    painter.drawEllipse(QPoint(216, 250), 120, 90);
    return image;
}

QString makePicture(const QString &dataFolder)
{
    QDir(dataFolder).mkpath(QStringLiteral("pics"));
    const QString file = QDir(dataFolder).filePath(QStringLiteral("pics/bench-paint.jpg"));
    pictureImage().save(file, "JPG", 90);
    return file;
}

struct Rig
{
    Dialogs dialogs;
    platform::Services services;
    std::unique_ptr<paint::PaintWindow> window;
    paint::PaintCanvas *canvas = nullptr;

    explicit Rig(const QString &dataFolder)
    {
        services.dialogs = &dialogs;
        window = std::make_unique<paint::PaintWindow>(text::FeatureContext{nullptr, dataFolder, services, {}});
        canvas = window->findChild<paint::PaintCanvas *>(QStringLiteral("picbox"));
    }
    void click(const char *name) const { window->findChild<QPushButton *>(QString::fromLatin1(name))->click(); }
    void zoomTo(int level) const
    {
        while (canvas->canvas().zoomLevel() < level)
            click("cmdm(0)");
        while (canvas->canvas().zoomLevel() > level)
            click("cmdm(1)");
        QCoreApplication::processEvents();
    }
};

// The dots of a stroke inside the part of the canvas the frame shows.
std::vector<QPoint> strokeDots(const paint::PaintCanvas *canvas)
{
    const QPoint origin = -canvas->pos();
    std::vector<QPoint> dots;
    for (int i = 0; i < 1000; ++i)
        dots.push_back(origin + QPoint(40 + (i * 7) % 480, 40 + (i * 13) % 480));
    return dots;
}

// From the first mouse event to the stroke painted on screen: the events come back to back, as
// the window system hands over the moves that arrived since the last turn, then the window
// paints. `loop` adds an event-loop turn (and so a paint) after every event instead.
double strokeMs(const Rig &rig, const std::vector<QPoint> &dots, bool loop)
{
    QElapsedTimer timer;
    timer.start();
    QTest::mousePress(rig.canvas, Qt::LeftButton, {}, dots.front());
    QCoreApplication::processEvents();
    for (size_t i = 1; i < dots.size(); ++i) {
        QMouseEvent move(QEvent::MouseMove, dots[i], rig.canvas->mapToGlobal(dots[i]), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(rig.canvas, &move);
        if (loop)
            QCoreApplication::processEvents();
    }
    QTest::mouseRelease(rig.canvas, Qt::LeftButton, {}, dots.back());
    QCoreApplication::processEvents();
    return timer.nsecsElapsed() / 1e6;
}

double bareStrokeMs(QImage &image, const std::vector<QPoint> &dots)
{
    QElapsedTimer timer;
    timer.start();
    for (const QPoint &dot : dots) {
        QPainter painter(&image);
        painter.setCompositionMode(QPainter::RasterOp_NotSourceAndDestination);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 255));
        painter.drawEllipse(QRectF(dot.x() - 7, dot.y() - 7, 15, 15));
    }
    return timer.nsecsElapsed() / 1e6;
}

int stroke(const QString &dataFolder)
{
    const QString file = makePicture(dataFolder);
    Rig rig(dataFolder);
    rig.window->loadpic({file, QStringLiteral("bench-paint"), {}, {}, {}});
    QCoreApplication::processEvents();
    for (int level : {0, 2}) {
        rig.zoomTo(level);
        const std::vector<QPoint> dots = strokeDots(rig.canvas);
        QImage bare(rig.canvas->canvas().image().size(), QImage::Format_RGB32);
        bare.fill(Qt::white);
        std::vector<double> app, looped, baseline;
        for (int run = 0; run < 7; ++run) {
            app.push_back(strokeMs(rig, dots, false));
            looped.push_back(strokeMs(rig, dots, true));
            baseline.push_back(bareStrokeMs(bare, dots));
        }
        const double b = median(baseline);
        bench::report(QStringLiteral("paint-stroke-zoom%1").arg(level).toLatin1().constData(), median(app), b, "ms");
        bench::report(QStringLiteral("paint-stroke-zoom%1-each-turn").arg(level).toLatin1().constData(), median(looped), b, "ms");
    }
    return 0;
}

int zoom(const QString &dataFolder)
{
    const QString file = makePicture(dataFolder);
    Rig rig(dataFolder);
    rig.window->loadpic({file, QStringLiteral("bench-paint"), {}, {}, {}});
    QCoreApplication::processEvents();
    const QImage picture = rig.canvas->canvas().image();
    std::vector<double> app, baseline;
    for (int run = 0; run < 9; ++run) {
        QElapsedTimer timer;
        timer.start();
        for (const char *button : {"cmdm(0)", "cmdm(0)", "cmdm(1)", "cmdm(1)"}) {
            rig.click(button);
            QCoreApplication::processEvents();
        }
        app.push_back(timer.nsecsElapsed() / 1e6);
        timer.restart();
        QImage image = picture;
        for (double factor : {2.0, 2.0, 0.5, 0.5})
            image = image.scaled(int(image.width() * factor), int(image.height() * factor), Qt::IgnoreAspectRatio,
                                 Qt::SmoothTransformation);
        baseline.push_back(timer.nsecsElapsed() / 1e6);
    }
    bench::report("paint-zoom", median(app), median(baseline), "ms");
    return 0;
}

// The plain safe save of the same bitmap: written to a temporary file beside it, synced to
// disk, and renamed over the old file.
void bareSave(const QImage &image, const QString &file)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    const QString temporary = file + QStringLiteral(".new");
    QFile out(temporary);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(bytes) != bytes.size() || !out.flush()
        || ::fsync(out.handle()) != 0) {
        std::fprintf(stderr, "bench_paint: the bare save failed\n");
        std::exit(1);
    }
    out.close();
    ::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(file).constData());
}

int save(const QString &dataFolder)
{
    const QString file = makePicture(dataFolder);
    Rig rig(dataFolder);
    rig.window->loadpic({file, QStringLiteral("bench-paint"), {}, {}, {}});
    rig.dialogs.answer = QStringLiteral("bench-saved");
    QCoreApplication::processEvents();
    const QImage image = rig.canvas->canvas().image();
    const QString bareFile = QDir(dataFolder).filePath(QStringLiteral("pics/bench-bare.jpg"));
    rig.click("Command2"); // the first save appends the record; later ones replace the picture
    std::vector<double> app, baseline;
    for (int run = 0; run < 15; ++run) {
        QElapsedTimer timer;
        timer.start();
        rig.click("Command2");
        app.push_back(timer.nsecsElapsed() / 1e6);
        timer.restart();
        bareSave(image, bareFile);
        baseline.push_back(timer.nsecsElapsed() / 1e6);
    }
    bench::report("save-picture", median(app), median(baseline), "ms");
    return 0;
}

long residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

int rss(bool app, const QString &dataFolder)
{
    const QString file = makePicture(dataFolder);
    Rig rig(dataFolder);
    QCoreApplication::processEvents();
    const long before = residentKb();
    QImage bare;
    if (app) {
        rig.window->loadpic({file, QStringLiteral("bench-paint"), {}, {}, {}});
        rig.zoomTo(2);
        for (int i = 0; i < 4; ++i) {
            const QPoint at = -rig.canvas->pos() + QPoint(100 + 20 * i, 100);
            QTest::mousePress(rig.canvas, Qt::LeftButton, {}, at);
            QTest::mouseRelease(rig.canvas, Qt::LeftButton, {}, at);
            rig.window->findChild<QWidget *>(QStringLiteral("picpbs(%1)").arg(i))->setFocus();
            QTest::mouseClick(rig.window->findChild<QWidget *>(QStringLiteral("picpbs(%1)").arg(i)), Qt::LeftButton);
        }
        QCoreApplication::processEvents();
    } else {
        bare = QImage(1728, 2000, QImage::Format_RGB32);
        bare.fill(Qt::white);
    }
    const long after = residentKb();
    std::printf("%.1f\n", (after - before) / 1024.0);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_paint stroke|zoom|save <data folder> | rss app|bare <data folder>\n");
        return 2;
    }
    const char *what = argv[1];
    if (std::strcmp(what, "rss") == 0) {
        if (argc < 4)
            return 2;
        return rss(std::strcmp(argv[2], "app") == 0, QString::fromLocal8Bit(argv[3]));
    }
    const QString dataFolder = QString::fromLocal8Bit(argv[2]);
    if (std::strcmp(what, "stroke") == 0)
        return stroke(dataFolder);
    if (std::strcmp(what, "zoom") == 0)
        return zoom(dataFolder);
    if (std::strcmp(what, "save") == 0)
        return save(dataFolder);
    std::fprintf(stderr, "bench_paint: unknown figure %s\n", what);
    return 2;
}
