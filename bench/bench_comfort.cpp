// Text size, printing the chapter and exporting the study, each beside the bare Qt work it
// stands on, in one run.
//
//   bench_comfort <data folder> <scratch folder>
//
// zoom-step: one Ctrl+Plus (or Ctrl+Minus, alternating) on Psalm 119, from the key until the
//   reading view has repainted; against a bare QPlainTextEdit of the same size holding the same
//   text given the same font sizes with setFont, until it has repainted.
// print-chapter: Psalm 119 printed to a PDF file as File › Print Chapter… does it (the book file
//   read, the chapter's document made, numbered pages painted); against a bare
//   QTextDocument::print of the same text in the same font to a PDF file.
// export-study: 1,000 bookmarks and 100 notes exported (the files read, the page and the CSV
//   made and written through the safe replace); against the same export done the plain way: the
//   files listed with QDir and read with QFile, each bookmark's three fields cut at the commas,
//   each book read once with QFile and its chapters' first lines found, the notes read, the page
//   escaped with toHtmlEscaped and both files written with QSaveFile.
// Each figure is the median of its runs.
#include "benchsupport.h"
#include "platform/qtservices.h"
#include "platform/textfile.h"
#include "reading/chapterprint.h"
#include "reading/studyexport.h"
#include "shell/mainwindow.h"
#include "text/bookfile.h"
#include "text/readingarea.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QSaveFile>
#include <QTest>
#include <QTextDocument>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

std::unique_ptr<QPrinter> pdfPrinter(const QString &path)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(path);
    return printer;
}

bool write(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

// The plain export: what export-study does, with nothing but Qt's own calls.
bool bareExport(const QString &dataFolder, const QString &textFolder, const QString &notesFolder, const QString &page, const QString &table)
{
    auto readAll = [](const QString &path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    struct Mark
    {
        QString name, book, chapter, first;
    };
    QList<Mark> marks;
    QHash<QString, QStringList> firsts;
    const QDir data(dataFolder);
    for (const QString &file : data.entryList({QStringLiteral("*.bkm")}, QDir::Files)) {
        const QStringList fields = QString::fromUtf8(readAll(data.filePath(file))).trimmed().split(u',');
        if (fields.size() < 3)
            continue;
        Mark mark{fields.at(0).mid(1).chopped(1), fields.at(1).mid(1).chopped(1), fields.at(2).mid(1).chopped(1), QString()};
        auto known = firsts.find(mark.book);
        if (known == firsts.end()) {
            QStringList chapterFirsts;
            bool wanted = false;
            const QString book = QString::fromUtf8(readAll(QDir(textFolder).filePath(mark.book + QStringLiteral(".txt"))));
            for (const QString &line : book.split(QStringLiteral("\r\n"))) {
                if (line.startsWith(QLatin1String("Chap")))
                    wanted = true;
                else if (wanted && !line.isEmpty() && line.at(0).isDigit()) {
                    chapterFirsts.append(line);
                    wanted = false;
                }
            }
            known = firsts.insert(mark.book, chapterFirsts);
        }
        mark.first = known->value(mark.chapter.toInt() - 1);
        marks.append(mark);
    }
    QString html = QStringLiteral("<html><body>");
    QByteArray csv = "Name,Book,Chapter\r\n";
    for (const Mark &mark : marks) {
        html += QStringLiteral("<p>") + mark.name.toHtmlEscaped() + u' ' + mark.book + u' ' + mark.chapter + QStringLiteral(": ") + mark.first.toHtmlEscaped() + QStringLiteral("</p>\n");
        csv += mark.name.toUtf8() + ',' + mark.book.toUtf8() + ',' + mark.chapter.toUtf8() + "\r\n";
    }
    const QDir notes(notesFolder);
    for (const QString &file : notes.entryList({QStringLiteral("*.not")}, QDir::Files))
        html += QStringLiteral("<h2>") + file.toHtmlEscaped() + QStringLiteral("</h2><pre>") + QString::fromUtf8(readAll(notes.filePath(file))).toHtmlEscaped() + QStringLiteral("</pre>\n");
    html += QStringLiteral("</body></html>");
    return marks.size() == 1000 && write(page, html.toUtf8()) && write(table, csv);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Veltara 2"));
    const QString dataFolder = bench::dataFolderArgument(argc, argv, 1);
    if (argc < 3 || !QDir(QString::fromLocal8Bit(argv[2])).exists()) {
        std::fprintf(stderr, "usage: bench_comfort <data folder> <scratch folder>\n");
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
    reading->fullNavigation(QStringLiteral("Psalms"), QStringLiteral("119"));
    watch.waitForPaint();

    // --- zoom-step -----------------------------------------------------------------------
    QPlainTextEdit bare;
    bare.setPlainText(rtxt->toPlainText());
    bare.setFont(rtxt->font());
    bare.resize(rtxt->size());
    bench::PaintWatch bareWatch(bare.viewport());
    bare.show();
    bareWatch.waitForPaint();
    // The keys go to the active window.
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window)) {
        std::fprintf(stderr, "bench_comfort: the window did not become active\n");
        return 1;
    }
    int turn = 0;
    const double zoomProgram = bench::timedMs(200, "zoom-step", [&] {
        const double before = rtxt->font().pointSizeF();
        QTest::keyClick(rtxt, (turn++ % 2) ? Qt::Key_Minus : Qt::Key_Plus, Qt::ControlModifier);
        return watch.waitForPaint() && rtxt->font().pointSizeF() != before;
    });
    turn = 0;
    const double base = bare.font().pointSizeF();
    const double zoomBare = bench::timedMs(200, "bare zoom", [&] {
        QFont font = bare.font();
        font.setPointSizeF(base + ((turn++ % 2) ? 0 : 1));
        bare.setFont(font);
        bare.repaint();
        return bareWatch.waitForPaint();
    });
    bench::report("zoom-step", zoomProgram, zoomBare, "ms");
    bare.hide();

    // --- print-chapter -------------------------------------------------------------------
    const QString pdf = scratch.filePath(QStringLiteral("chapter.pdf"));
    const QFont font = rtxt->font();
    const double printProgram = bench::timedMs(9, "print-chapter", [&] {
        const auto lines = text::readBookFile(reading->textFolder(), reading->bookStem(), reading->version());
        if (!lines)
            return false;
        const auto document = reading::chapterDocument(reading->book(), *lines, 119, 119, font);
        return platform::paintNumberedPages(*pdfPrinter(pdf), *document);
    });
    const auto lines = text::readBookFile(reading->textFolder(), reading->bookStem(), reading->version());
    const QString chapterText = QStringLiteral("Psalms 119\n") + reading::printedLines(*lines, 119).join(u'\n');
    const double printBare = bench::timedMs(9, "bare print", [&] {
        QTextDocument document;
        document.setDefaultFont(font);
        document.setPlainText(chapterText);
        auto printer = pdfPrinter(pdf);
        document.print(printer.get());
        return QFileInfo(pdf).size() > 0;
    });
    bench::report("print-chapter", printProgram, printBare, "ms");

    // --- export-study --------------------------------------------------------------------
    const QString studyData = scratch.filePath(QStringLiteral("study-data"));
    const QString notes = scratch.filePath(QStringLiteral("study-notes"));
    QDir().mkpath(studyData);
    QDir().mkpath(notes);
    const QStringList books = {QStringLiteral("Genesis"), QStringLiteral("Psalms"), QStringLiteral("Isaiah"), QStringLiteral("Matthew"),
                               QStringLiteral("John"), QStringLiteral("Romans"), QStringLiteral("Revelation")};
    for (int i = 0; i < 1000; ++i) {
        const QString name = QStringLiteral("Bookmark %1").arg(i);
        const QByteArray record = "\"" + name.toUtf8() + "\",\"" + books.at(i % books.size()).toUtf8() + "\",\"" + QByteArray::number(i % 20 + 1) + "\"\r\n";
        if (!platform::replaceFile(QDir(studyData).filePath(name + QStringLiteral(".bkm")), record))
            return 1;
    }
    QByteArray noteBytes;
    while (noteBytes.size() < 4000)
        noteBytes += "And God said, Let there be light: <and> there was light. A note on the verse & more.\r\n";
    for (int i = 0; i < 100; ++i) {
        if (!platform::replaceFile(QDir(notes).filePath(QStringLiteral("Note %1.not").arg(i)), noteBytes))
            return 1;
    }
    const QString textFolder = QDir(dataFolder).filePath(QStringLiteral("KJV"));
    const QString page = scratch.filePath(QStringLiteral("study.html"));
    const double exportProgram = bench::timedMs(9, "export-study", [&] {
        const reading::Study study = reading::gatherStudy(studyData, textFolder, text::Version::Kjv, notes);
        return study.bookmarks.size() == 1000 && study.notes.size() == 100 && reading::writeStudy(page, study);
    });
    const reading::Study study = reading::gatherStudy(studyData, textFolder, text::Version::Kjv, notes);
    const QByteArray html = reading::studyHtml(study, QStringLiteral("Veltara 2 study"));
    const QByteArray csv = reading::bookmarksCsv(study);
    const QString barePage = scratch.filePath(QStringLiteral("bare.html"));
    const QString bareCsv = scratch.filePath(QStringLiteral("bare.csv"));
    const double exportBare = bench::timedMs(9, "bare export", [&] { return bareExport(studyData, textFolder, notes, barePage, bareCsv); });
    bench::report("export-study", exportProgram, exportBare, "ms");
    // What the export reads before it writes, for the note beside the ratio.
    QElapsedTimer reads;
    reads.start();
    reading::gatherStudy(studyData, textFolder, text::Version::Kjv, notes);
    std::printf("# export-study reads 1,100 files and 7 books in %.3f ms before it writes\n", reads.nsecsElapsed() / 1e6);
    std::printf("# export-study wrote %lld + %lld bytes\n", static_cast<long long>(html.size()), static_cast<long long>(csv.size()));
    return 0;
}
