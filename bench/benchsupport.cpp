/*
 * Does the work the benchmark programs share: checks their arguments, times paints and calls,
 * builds the plain Qt and plain C++ counterparts, and prints figures. A watch filters its widget's
 * events: a paint raises a counter, which two of the waits consume, and the first paint also posts
 * an event back to the watch, whose delivery stamps the end time. Those waits run the event loop
 * themselves, so they need the application object and a widget that outlives the watch. Bad
 * arguments and failed timed work end the process; unreadable files give an empty or shorter
 * result.
 */
#include "benchsupport.h"
#include "text/booktable.h"

#include <QByteArrayMatcher>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QMainWindow>
#include <QTextEdit>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "text/readingarea.h"

#include <QPlainTextEdit>

namespace bench {

QString dataFolderArgument(int argc, char *argv[], int index)
{
    // An index of 2 needs argc of at least 3, since argv[0] is the program's name.
    if (argc <= index) {
        std::fprintf(stderr, "usage: %s ... <data folder>\n", argv[0]);
        std::exit(2);
    }
    const QString folder = QDir(QString::fromLocal8Bit(argv[index])).absolutePath();
    if (!QDir(folder).exists(QStringLiteral("KJV"))) {
        std::fprintf(stderr, "%s: no KJV folder in %s\n", argv[0], qPrintable(folder));
        std::exit(2);
    }
    return folder;
}

bool programSideArgument(int argc, char *argv[])
{
    const QByteArray side = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    if (side != "app" && side != "bare") {
        std::fprintf(stderr, "usage: %s app|bare <data folder>\n", argv[0]);
        std::exit(2);
    }
    return side == "app";
}

PaintWatch::PaintWatch(QWidget *widget) : m_widget(widget)
{
    widget->installEventFilter(this);
}

// Uses the raw widget pointer, so the watch must be destroyed before the widget it watches.
PaintWatch::~PaintWatch()
{
    m_widget->removeEventFilter(this);
}

bool PaintWatch::waitForPaint(int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    // A paint counted before the call ends the wait at once, without running the loop. The count
    // is tested before the deadline, so a paint in the last round still succeeds.
    while (m_paints == 0) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    // Several paints collapse into one wait: after three, the next call waits for a fourth.
    m_paints = 0;
    return true;
}

bool PaintWatch::waitForPaintPass(int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (m_paints == 0) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents();
    }
    // Runs before the count is cleared, so a second paint delivered here is absorbed and does not
    // satisfy the next wait.
    QCoreApplication::sendPostedEvents();
    m_paints = 0;
    return true;
}

bool PaintWatch::waitForFirstPaintEnd(int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    // The flag is never cleared, so later calls return true immediately. The paint count is left
    // alone, and a following waitForPaint() still sees this paint.
    while (!m_ended) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

bool PaintWatch::eventFilter(QObject *watched, QEvent *event)
{
    // The filter sees the event before the widget paints; the painting is over by the time
    // processEvents() returns to waitForPaint().
    if (watched == m_widget && event->type() == QEvent::Paint) {
        ++m_paints;
        // Later paints post nothing, which keeps the stamp on the first one.
        if (!m_endPosted) {
            m_endPosted = true;
            QCoreApplication::postEvent(this, new QEvent(QEvent::User), Qt::HighEventPriority);
        }
    }
    // Returning false lets the event go on to the widget, which still has to paint itself.
    return false;
}

void PaintWatch::customEvent(QEvent *event)
{
    if (event->type() != QEvent::User || m_ended)
        return;
    // The steady clock serves durations inside this process; the wall clock read beside it can be
    // compared with a time taken by another process.
    m_paintEnded = std::chrono::steady_clock::now();
    m_paintEndedWall = std::chrono::system_clock::now();
    m_ended = true;
}

namespace {
QString genesisOne(const QString &dataFolder)
{
    QFile file(dataFolder + QStringLiteral("/KJV/Genesis.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList chapter;
    bool inside = false;
    for (QString line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        // Without this, files with CRLF line ends would match neither marker.
        if (line.endsWith(u'\r'))
            line.chop(1);
        // Tested before appending, so the closing marker stays out. The whole line must match:
        // "Chapter 20" would not stop the loop. With no such line the text runs to the end of the
        // file.
        if (line == QLatin1String("Chapter 2"))
            break;
        if (inside)
            chapter.append(line);
        else if (line == QLatin1String("Chapter 1"))
            inside = true;
    }
    return chapter.join(u'\n');
}
} // namespace

QString genesisOneText(const QString &dataFolder)
{
    return genesisOne(dataFolder);
}

BareWindow makeBareWindow(const QString &dataFolder)
{
    BareWindow bare;
    bare.window = std::make_unique<QMainWindow>();
    // The window owns the view, so the plain pointer handed back is valid only while the window
    // lives.
    bare.view = new QTextEdit(bare.window.get());
    bare.view->setReadOnly(true);
    bare.view->setAcceptRichText(false);
    bare.window->setCentralWidget(bare.view);
    bare.view->setPlainText(genesisOne(dataFolder));
    bare.window->resize(916, 683);
    return bare;
}

// The KJV books' bytes, each folded to lower case once.
std::vector<QByteArray> foldedBooks(const QString &dataFolder)
{
    std::vector<QByteArray> books;
    for (const QString &book : text::bookTable()) {
        QFile file(QDir(dataFolder).filePath(QStringLiteral("KJV/") + book + QStringLiteral(".txt")));
        if (file.open(QIODevice::ReadOnly))
            books.push_back(QString::fromUtf8(file.readAll()).toLower().toUtf8());
    }
    return books;
}

// Lines of the folded books holding the folded term.
int bareSearch(const std::vector<QByteArray> &books, const QByteArrayMatcher &matcher)
{
    int lines = 0;
    for (const QByteArray &book : books) {
        qsizetype lineEnd = -1;
        for (qsizetype at = matcher.indexIn(book); at >= 0; at = matcher.indexIn(book, at + 1)) {
            // Skips further hits on a line already counted. For "a a\na" and the term "a", the hit
            // at 0 counts and sets lineEnd to 3, the hit at 2 is skipped, and the one at 4 counts:
            // two lines.
            if (at <= lineEnd)
                continue;
            ++lines;
            lineEnd = book.indexOf('\n', at);
            // The last line has no newline; going on with lineEnd at -1 would count its other hits
            // again.
            if (lineEnd < 0)
                break;
        }
    }
    return lines;
}

long peakResidentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

text::ReadingArea *readingArea(QMainWindow *window)
{
    return window->findChild<text::ReadingArea *>(QStringLiteral("readingArea"));
}

// Searches the window's descendants by object name and type, and gives null when none matches.
QPlainTextEdit *readingView(QMainWindow *window)
{
    return window->findChild<QPlainTextEdit *>(QStringLiteral("rtxt"));
}

// Takes a copy, so sorting leaves the caller's order alone. For 4, 1, 3, 2 the sorted middle pair
// is 2 and 3, giving 2.5.
double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

void report(const char *name, double ours, double bare, const char *unit)
{
    // 6 against a bare 4 prints a ratio of 1.50, so lower is better; a bare figure of zero prints
    // 0.00 instead of dividing.
    std::printf("%s: %.3f %s\n%s-bare: %.3f %s\n%s-ratio: %.2f\n", name, ours, unit, name, bare, unit, name, bare > 0 ? ours / bare : 0.0);
    std::fflush(stdout);
}

void reportSpeedup(const char *name, double kept, double uncached, const char *unit)
{
    // The division is the other way round from report(): 2 kept against 30 uncached prints 15.0,
    // so higher is better.
    std::printf("%s: %.3f %s\n%s-uncached: %.3f %s\n%s-speedup: %.1f\n", name, kept, unit, name, uncached, unit, name,
                kept > 0 ? uncached / kept : 0.0);
    std::fflush(stdout);
}

double timedMs(int runs, const char *what, const std::function<bool()> &work)
{
    std::vector<double> times;
    QElapsedTimer timer;
    for (int i = 0; i < runs; ++i) {
        // Restarted for each run, so storing the previous time is not measured.
        timer.start();
        if (!work()) {
            std::fprintf(stderr, "bench: %s failed\n", what);
            std::exit(1);
        }
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    return median(times);
}

double timeOf(int rounds, const std::function<void()> &call)
{
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer timer;
        timer.start();
        call();
        times.push_back(double(timer.nsecsElapsed()) / 1000.0);
    }
    return median(times);
}

} // namespace bench
