#pragma once

#include "services.h"

#include <memory>
#include <random>

class QPrinter;
class QTextToSpeech;
class QWidget;

// The desktop services on Qt: message and input boxes, the system beep, the clock, a
// clock-seeded random generator, the default browser and the system printer.
namespace platform {

class QtDialogs final : public Dialogs
{
public:
    void message(const QString &text, const QString &title) override;
    bool ask(const QString &text, const QString &title) override;
    QString input(const QString &prompt, const QString &title, const QString &defaultText) override;
    QString saveFileName(const QString &title, const QString &suggested, const QString &filter) override;
    int choose(const QString &text, const QString &title, const QStringList &choices) override;
};

class QtBeeper final : public Beeper
{
public:
    void beep() override;
};

class QtClock final : public Clock
{
public:
    QDate today() override;
};

class QtRandom final : public RandomSource
{
public:
    QtRandom();
    double next() override;
    void reseed() override;

private:
    std::mt19937_64 m_engine;
};

class QtBrowser final : public Browser
{
public:
    bool open(const QString &address) override;
};

class QtPrinter final : public Printer
{
public:
    QStringList fontNames() override;
    PrintResult printImage(const QImage &image) override;
    PrintResult printDocument(const QTextDocument &document) override;
    PrintResult printNumberedPages(const QTextDocument &document) override;
};

class QtFileChooser final : public FileChooser
{
public:
    QString saveFileName(const QString &title, const QString &suggested, const QString &filter) override;
    QString folder(const QString &title, const QString &start) override;
};

// Qt's text-to-speech, made on first use (preferring the Flite engine), so that a start of the
// program never waits for it.
class QtSpeech final : public Speech
{
public:
    QtSpeech();
    ~QtSpeech() override;
    QString unavailable() override;
    QStringList voices() override;
    QString voice() override;
    void setVoice(const QString &name) override;
    void setRate(double rate) override;
    void say(const QString &text, std::function<void(bool spoken)> finished) override;
    void pause() override;
    void resume() override;
    void stop() override;

private:
    QTextToSpeech *engine();

    std::unique_ptr<QTextToSpeech> m_engine;
    bool m_noEngine = false;
    bool m_failed = false;
    bool m_started = false; // the utterance in hand has begun
    std::function<void(bool)> m_finished;
};

// Painting onto a printer that is already set up (by the print dialog, or as a PDF file in
// tests and benchmarks); false when the printer could not be started or finished.
bool paintImage(QPrinter &printer, const QImage &image);
bool paintDocument(QPrinter &printer, const QTextDocument &document);
bool paintNumberedPages(QPrinter &printer, const QTextDocument &document);
// "Page 2 of 5".
QString pageFooter(int page, int pages);

// Owns one of each and hands them out as a Services bundle.
class QtServices
{
public:
    Services services();

private:
    QtDialogs m_dialogs;
    QtBeeper m_beeper;
    QtClock m_clock;
    QtRandom m_random;
    QtBrowser m_browser;
    QtPrinter m_printer;
    QtFileChooser m_files;
    QtSpeech m_speech;
};

} // namespace platform
