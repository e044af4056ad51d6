#pragma once

#include <QDate>
#include <QDateTime>
#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>

class QTextDocument;

// What the program asks of the desktop beyond files. The program gets real implementations
// (qtservices.h); tests get scripted fakes, so every flow runs headless.
namespace platform {

class Dialogs
{
public:
    virtual ~Dialogs() = default;
    // Modal message with a single OK button.
    virtual void message(const QString &text, const QString &title) = 0;
    // Modal Yes/No question; true for Yes.
    virtual bool ask(const QString &text, const QString &title) = 0;
    // Modal input box; empty text on Cancel.
    virtual QString input(const QString &prompt, const QString &title, const QString &defaultText) = 0;
    // Modal file chooser for a file to write, proposing `suggested` (a path or a bare name)
    // and offering files matching `filter` (e.g. "PDF files (*.pdf)"); empty on Cancel. A
    // stand-in that does not answer it cancels.
    virtual QString saveFileName(const QString &title, const QString &suggested, const QString &filter)
    {
        Q_UNUSED(title);
        Q_UNUSED(suggested);
        Q_UNUSED(filter);
        return QString();
    }
    // Modal question with one button per choice, the last one being Cancel; the index of the
    // button chosen, -1 when the box was closed. Without an implementation of its own, a Yes/No
    // question standing for the first choice or none.
    virtual int choose(const QString &text, const QString &title, const QStringList &choices)
    {
        return ask(text, title) && !choices.isEmpty() ? 0 : -1;
    }
};

class Beeper
{
public:
    virtual ~Beeper() = default;
    virtual void beep() = 0;
};

class Clock
{
public:
    virtual ~Clock() = default;
    virtual QDate today() = 0;
    // Milliseconds since the epoch, for deciding whether a file has settled (see KeptFile).
    virtual qint64 msecsSinceEpoch() { return QDateTime::currentMSecsSinceEpoch(); }
};

class RandomSource
{
public:
    virtual ~RandomSource() = default;
    // Uniform in [0, 1).
    virtual double next() = 0;
    // Starts a new sequence from the clock.
    virtual void reseed() = 0;
};

class Browser
{
public:
    virtual ~Browser() = default;
    // Opens the address in the user's default browser; false when none could be started.
    virtual bool open(const QString &address) = 0;
};

// How a print ended: the user's Cancel in the print dialog is no failure.
enum class PrintResult { Printed, Cancelled, Failed };

class Printer
{
public:
    virtual ~Printer() = default;
    // Font families available for printing; empty without a printer.
    virtual QStringList fontNames() = 0;
    // Asks for the printer (or a PDF file), then prints one page holding the image scaled to
    // the page.
    virtual PrintResult printImage(const QImage &image) = 0;
    // Asks for the printer, then prints the document's text on as many pages as it takes.
    virtual PrintResult printDocument(const QTextDocument &document) = 0;
    // As printDocument, on pages numbered in their footer ("Page 2 of 5"); a paragraph that
    // would straddle a page break starts the next page instead, unless it is taller than a page.
    virtual PrintResult printNumberedPages(const QTextDocument &document) { return printDocument(document); }
};

class FileChooser
{
public:
    virtual ~FileChooser() = default;
    // Asks where to save a file, proposing `suggested`; empty on Cancel. `filter` as in
    // "Web pages (*.html)".
    virtual QString saveFileName(const QString &title, const QString &suggested, const QString &filter) = 0;
    // Asks for a folder, starting at `start`; empty on Cancel.
    virtual QString folder(const QString &title, const QString &start) = 0;
};

// Speaking text aloud, one utterance at a time.
class Speech
{
public:
    virtual ~Speech() = default;
    // Why nothing can be spoken, as a sentence for the user (no engine installed, the engine
    // failed to start or to reach a sound output); empty when speaking can be tried.
    virtual QString unavailable() = 0;
    virtual QStringList voices() = 0;
    virtual QString voice() = 0;
    virtual void setVoice(const QString &name) = 0;
    // From -1 (slowest) to 1 (fastest); 0 is the engine's own rate.
    virtual void setRate(double rate) = 0;
    // Speaks `text` in place of anything being spoken. `finished` is called once, later, from
    // the event loop: true when all was spoken, false when the engine failed (unavailable()
    // then says why). An utterance ended by stop() or replaced by another never calls back.
    virtual void say(const QString &text, std::function<void(bool spoken)> finished) = 0;
    virtual void pause() = 0;
    virtual void resume() = 0;
    virtual void stop() = 0;
};

// The services a window is built with; none may be null, except the file chooser and speech,
// whose features are unavailable without them.
struct Services
{
    Dialogs *dialogs = nullptr;
    Beeper *beeper = nullptr;
    Clock *clock = nullptr;
    RandomSource *random = nullptr;
    Browser *browser = nullptr;
    Printer *printer = nullptr;
    FileChooser *files = nullptr;
    Speech *speech = nullptr;
};

} // namespace platform
