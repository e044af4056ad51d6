#pragma once

#include "services.h"

#include <memory>
#include <random>

class QPrinter;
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
};

// Painting onto a printer that is already set up (by the print dialog, or as a PDF file in
// tests and benchmarks); false when the printer could not be started or finished.
bool paintImage(QPrinter &printer, const QImage &image);
bool paintDocument(QPrinter &printer, const QTextDocument &document);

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
};

} // namespace platform
