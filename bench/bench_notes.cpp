// Bookmarks, notes and Print Page, each beside the bare Qt work it stands on, in one run.
//
//   bench_notes <data folder> <scratch folder>
//
// bookmark-open: the bookmark panel's Open, from the click until the reading view has laid out
//   and repainted the chapter, alternating Psalms 119 and Genesis 1; against hiding a plain
//   panel of the same place and a bare full navigation to the same chapter in the same window
//   (a comment line gives the ratio against the navigation alone).
// notes-load-1mb, notes-load-10mb: choosing a note in the Notes window until the editor has
//   repainted it; against a bare QTextEdit of the same size reading the same file and loading
//   its text.
// notes-save-1mb: the Save button on a 1 MB note; against the editor's text written with a bare
//   QSaveFile.
// print-page: Print Page's image printed to a PDF file; against grabbing a bare window of the
//   printed page's size (a text box of the page's tall size, same text) and painting the grab on
//   a bare QPrinter writing a PDF file.
// Each figure is the median of its runs.
#include "benchsupport.h"
#include "notes/folderlist.h"
#include "notes/noteswindow.h"
#include "notes/printpagewindow.h"
#include "platform/qtservices.h"
#include "platform/textfile.h"
#include "platform/twips.h"
#include "shell/mainwindow.h"
#include "text/readingarea.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QSaveFile>
#include <QTextEdit>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <tuple>
#include <vector>

using bench::median;

namespace {

QWidget *topLevel(const char *name)
{
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (top->objectName() == QLatin1String(name))
            return top;
    }
    std::fprintf(stderr, "bench_notes: no window %s\n", name);
    std::exit(1);
}

template <typename T>
T *child(QWidget *window, const char *name)
{
    T *found = window->findChild<T *>(QString::fromLatin1(name));
    if (!found) {
        std::fprintf(stderr, "bench_notes: no control %s\n", name);
        std::exit(1);
    }
    return found;
}

std::unique_ptr<QPrinter> pdfPrinter(const QString &path)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(path);
    return printer;
}

QString noteOfSize(qsizetype bytes)
{
    const QString line = QStringLiteral("And God said, Let there be light: and there was light. A note on the verse.\n");
    QString text;
    text.reserve(bytes + line.size());
    while (text.size() < bytes)
        text += line;
    return text;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Veltara 2"));
    const QString dataFolder = bench::dataFolderArgument(argc, argv, 1);
    if (argc < 3 || !QDir(QString::fromLocal8Bit(argv[2])).exists()) {
        std::fprintf(stderr, "usage: bench_notes <data folder> <scratch folder>\n");
        return 2;
    }
    const QDir scratch(QString::fromLocal8Bit(argv[2]));

    platform::QtServices qt;
    bench::SilentDialogs silent;
    platform::Services services = qt.services();
    services.dialogs = &silent;
    MainWindow window(services, dataFolder);
    QPlainTextEdit *rtxt = bench::readingView(&window);
    text::ReadingArea *reading = bench::readingArea(&window);
    bench::PaintWatch watch(rtxt->viewport());
    window.show();
    watch.waitForPaint();

    // --- bookmark-open -------------------------------------------------------------------
    struct Place
    {
        const char *book;
        const char *chapter;
    } places[] = {{"Psalms", "119"}, {"Genesis", "1"}};
    auto *panelButton = child<QPushButton>(&window, "Command3");
    // The bookmark panel is built on its first opening.
    child<QAction>(&window, "xb")->trigger();
    child<QWidget>(&window, "Picture1")->hide();
    auto *open = child<QPushButton>(&window, "Command5");
    QLabel *marks[3] = {child<QLabel>(&window, "LBLMRK(0)"), child<QLabel>(&window, "LBLMRK(1)"), child<QLabel>(&window, "LBLMRK(2)")};
    int turn = 0;
    const auto shown = [&](const Place &place) {
        rtxt->document()->size();
        return watch.waitForPaint() && reading->book() == QLatin1String(place.book) && reading->chapter() == QLatin1String(place.chapter);
    };
    std::vector<double> opens;
    std::vector<double> bares;
    std::vector<double> navigations;
    QWidget *panel = child<QWidget>(&window, "Picture1");
    QFrame cover(panel->parentWidget());
    cover.setGeometry(panel->geometry());
    cover.setAutoFillBackground(true);
    cover.hide();
    bench::PaintWatch coverWatch(&cover);
    QElapsedTimer timer;
    for (int i = 0; i < 200; ++i) {
        const Place &place = places[turn++ % 2];
        panelButton->click();
        marks[0]->setText(QStringLiteral("Bench"));
        marks[1]->setText(QString::fromLatin1(place.book));
        marks[2]->setText(QString::fromLatin1(place.chapter));
        timer.start();
        open->click();
        if (!shown(place)) {
            std::fprintf(stderr, "bench_notes: Open did not show %s %s\n", place.book, place.chapter);
            return 1;
        }
        opens.push_back(timer.nsecsElapsed() / 1e6);
        const Place &next = places[turn % 2];
        reading->fullNavigation(QString::fromLatin1(next.book), QString::fromLatin1(next.chapter));
        shown(next);
        // The bare side closes a plain panel of the same place and navigates.
        cover.show();
        cover.raise();
        coverWatch.waitForPaint();
        timer.start();
        cover.hide();
        reading->fullNavigation(QString::fromLatin1(place.book), QString::fromLatin1(place.chapter));
        if (!shown(place))
            return 1;
        bares.push_back(timer.nsecsElapsed() / 1e6);
        // And navigates alone.
        reading->fullNavigation(QString::fromLatin1(next.book), QString::fromLatin1(next.chapter));
        shown(next);
        timer.start();
        reading->fullNavigation(QString::fromLatin1(place.book), QString::fromLatin1(place.chapter));
        if (!shown(place))
            return 1;
        navigations.push_back(timer.nsecsElapsed() / 1e6);
    }
    bench::report("bookmark-open", median(opens), median(bares), "ms");
    std::printf("# bookmark-open against a full navigation alone (no panel closing): %.3f / %.3f ms, ratio %.2f\n", median(opens),
                median(navigations), median(opens) / median(navigations));

    // --- notes-load, notes-save ----------------------------------------------------------
    const QString notesFolder = scratch.filePath(QStringLiteral("notes"));
    QDir().mkpath(notesFolder);
    const QString oneMb = noteOfSize(1 << 20);
    const QString tenMb = noteOfSize(10 << 20);
    for (const auto &[name, text] : {std::pair{"one", &oneMb}, std::pair{"ten", &tenMb}}) {
        if (!platform::replaceFile(QDir(notesFolder).filePath(QString::fromLatin1(name) + QStringLiteral(".not")),
                                   QString(*text).replace(u'\n', QStringLiteral("\r\n")).toUtf8() + "\r\n"))
            return 1;
    }
    window.findChild<QPushButton *>(QStringLiteral("Command14"))->click();
    QWidget *notes = topLevel("Form3");
    child<FolderList>(notes, "Dir1")->setPath(notesFolder);
    auto *file1 = child<QListWidget>(notes, "File1");
    auto *txthelp = child<QTextEdit>(notes, "txthelp");
    bench::PaintWatch notesWatch(txthelp->viewport());
    QTextEdit bareEdit;
    bareEdit.setAcceptRichText(false);
    bareEdit.resize(txthelp->size());
    bench::PaintWatch bareWatch(bareEdit.viewport());
    bareEdit.show();
    for (const auto &[name, text, runs] : {std::tuple{"one", &oneMb, 15}, std::tuple{"ten", &tenMb, 5}}) {
        const QString entry = QString::fromLatin1(name) + QStringLiteral(".not");
        const QString path = QDir(notesFolder).filePath(entry);
        const auto *content = text; // a structured binding is not captured by every compiler
        const double program = bench::timedMs(runs, "notes-load", [&] {
            const QList<QListWidgetItem *> items = file1->findItems(entry, Qt::MatchExactly);
            if (items.isEmpty())
                return false;
            file1->setCurrentItem(items.first());
            Q_EMIT file1->itemClicked(items.first());
            return notesWatch.waitForPaint() && txthelp->document()->characterCount() > content->size() / 2;
        });
        const double bare = bench::timedMs(runs, "bare load", [&] {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                return false;
            bareEdit.setPlainText(QString::fromUtf8(file.readAll()));
            return bareWatch.waitForPaint();
        });
        bench::report(name == QLatin1String("one") ? "notes-load-1mb" : "notes-load-10mb", program, bare, "ms");
    }

    auto *save = child<QPushButton>(notes, "Command13");
    const QList<QListWidgetItem *> one = file1->findItems(QStringLiteral("one.not"), Qt::MatchExactly);
    file1->setCurrentItem(one.first());
    Q_EMIT file1->itemClicked(one.first());
    bareEdit.setPlainText(oneMb);
    const QString barePath = scratch.filePath(QStringLiteral("bare.not"));
    const double saveProgram = bench::timedMs(15, "notes-save", [&] {
        save->click();
        return QFileInfo(QDir(notesFolder).filePath(QStringLiteral("one.not"))).size() > oneMb.size();
    });
    const double saveBare = bench::timedMs(15, "bare save", [&] {
        QSaveFile file(barePath);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        file.write(bareEdit.toPlainText().toUtf8());
        return file.commit();
    });
    bench::report("notes-save-1mb", saveProgram, saveBare, "ms");
    notes->hide();
    bareEdit.hide();

    // --- print-page ----------------------------------------------------------------------
    window.findChild<QPushButton *>(QStringLiteral("Command30"))->click();
    auto *page = static_cast<PrintPageWindow *>(topLevel("Form2"));
    const QString pdf = scratch.filePath(QStringLiteral("page.pdf"));
    const double printProgram = bench::timedMs(9, "print-page", [&] { return platform::paintImage(*pdfPrinter(pdf), page->pageImage()); });
    // The bare window: the printed page's size, a text box of the page's tall size with the same
    // text, grabbed and painted.
    QWidget bareWindow;
    bareWindow.resize(platform::twipsToPixels(9270), platform::twipsToPixels(14000));
    bareWindow.setAutoFillBackground(true);
    QPlainTextEdit bareText(child<QPlainTextEdit>(page, "Text1")->toPlainText(), &bareWindow);
    bareText.setFrameShape(QFrame::NoFrame);
    bareText.setFont(child<QPlainTextEdit>(page, "Text1")->font());
    bareText.setGeometry(platform::twipsRect(360, 240, 8535, 12775));
    bareWindow.show();
    const double printBare = bench::timedMs(9, "bare print", [&] {
        const QImage image = bareWindow.grab().toImage();
        auto printer = pdfPrinter(pdf);
        QPainter painter;
        if (!painter.begin(printer.get()))
            return false;
        const QRect area = painter.viewport();
        painter.drawImage(QRect(area.topLeft(), image.size().scaled(area.size(), Qt::KeepAspectRatio)), image);
        return painter.end();
    });
    bench::report("print-page", printProgram, printBare, "ms");
    return 0;
}
