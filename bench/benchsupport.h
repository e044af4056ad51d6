#pragma once

#include "platform/services.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

class QByteArrayMatcher;
class QMainWindow;
class QPlainTextEdit;
class QTextEdit;
class QWidget;
namespace text {
class ReadingArea;
}

// Helpers shared by the benchmark programs.
namespace bench {

// The data folder named on the command line (argument `index`); exits with a message when it
// is missing or holds no KJV folder, so a benchmark never starts in the wrong place.
QString dataFolderArgument(int argc, char *argv[], int index);

// The side a two-sided benchmark measures, from its first argument ("app" or "bare"); exits
// with a usage line otherwise. True for the program, false for the bare window.
bool programSideArgument(int argc, char *argv[]);

// Watches one widget's paint events. Made before the window is shown, so a paint delivered
// during show() still counts. A window counts as shown once its reading view has painted.
class PaintWatch final : public QObject
{
public:
    explicit PaintWatch(QWidget *widget);
    ~PaintWatch() override;

    // Processes events until the widget has painted since the last wait (or since the watch
    // was made); false after `timeoutMs`.
    bool waitForPaint(int timeoutMs = 10000);

    // The same, one pass of the event loop at a time, ending with the events the paint itself
    // posted (a second paint belongs to it) but no timer: a wait of many passes would go on into
    // idle work that a paint starts on a 0 ms timer and time it with the paint.
    bool waitForPaintPass(int timeoutMs = 10000);

    // Processes events until the first paint pass that painted the widget is over; false after
    // `timeoutMs`. The moment it ended is stamped by an event posted from the paint with a high
    // priority: the first event the loop takes after that pass (and its flush), before any work
    // that the window left for after its paint and that a wait would otherwise run on.
    bool waitForFirstPaintEnd(int timeoutMs = 10000);
    std::chrono::steady_clock::time_point paintEnded() const { return m_paintEnded; }
    std::chrono::system_clock::time_point paintEndedWall() const { return m_paintEndedWall; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void customEvent(QEvent *event) override;

private:
    QWidget *m_widget;
    int m_paints = 0;
    bool m_endPosted = false;
    bool m_ended = false;
    std::chrono::steady_clock::time_point m_paintEnded;
    std::chrono::system_clock::time_point m_paintEndedWall;
};

// The bare Qt window the program is measured against: a QMainWindow of the program's size
// (on a 96 dpi screen) whose central QTextEdit shows Genesis 1, read from the data folder's
// KJV/Genesis.txt and cut the plain way (the lines after "Chapter 1" up to "Chapter 2").
struct BareWindow
{
    std::unique_ptr<QMainWindow> window;
    QTextEdit *view = nullptr;
};
BareWindow makeBareWindow(const QString &dataFolder);
// Genesis 1 as the bare window shows it: the lines after "Chapter 1" up to "Chapter 2".
QString genesisOneText(const QString &dataFolder);

// The bare side of a search over kept books: the KJV books' bytes, each folded to lower case
// once, and the number of their lines that hold a folded term (QByteArrayMatcher).
std::vector<QByteArray> foldedBooks(const QString &dataFolder);
int bareSearch(const std::vector<QByteArray> &books, const QByteArrayMatcher &matcher);

// The program window's reading area and reading view, found by their names.
text::ReadingArea *readingArea(QMainWindow *window);
QPlainTextEdit *readingView(QMainWindow *window);

// The median of the values (the mean of the middle two for an even count); 0 when empty.
double median(std::vector<double> values);

// Prints one figure in the form every benchmark uses, "NAME: OURS UNIT", "NAME-bare: BARE UNIT"
// and "NAME-ratio: OURS/BARE", where the bare side does the same work the plain Qt (or plain
// C++) way in the same run. The ratio is what a goal is set on.
void report(const char *name, double ours, double bare, const char *unit);

// Prints what keeping a result saves: "NAME: KEPT UNIT", "NAME-uncached: UNCACHED UNIT" and
// "NAME-speedup: UNCACHED/KEPT". The program against itself: no goal is set on a speed-up.
void reportSpeedup(const char *name, double kept, double uncached, const char *unit);

// No modal box may stop a benchmark: every message is dropped, every question answered No.
struct SilentDialogs final : platform::Dialogs
{
    void message(const QString &, const QString &) override {}
    bool ask(const QString &, const QString &) override { return false; }
    QString input(const QString &, const QString &, const QString &) override { return QString(); }
};

// The median milliseconds of `runs` runs of `work`; a run that returns false ends the program
// with a message naming `what`.
double timedMs(int runs, const char *what, const std::function<bool()> &work);

// The median time of one call over `rounds` calls, in microseconds.
double timeOf(int rounds, const std::function<void()> &call);

// Peak resident set of this process (VmHWM) in kB, or -1 when it cannot be read.
long peakResidentKb();

} // namespace bench
