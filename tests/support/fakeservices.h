#pragma once

#include "platform/services.h"

#include <QList>
#include <QQueue>
#include <QTextDocument>

// Scripted stand-ins for the desktop services: they record what the program asked and answer
// from queues the test fills.
struct FakeDialogs final : platform::Dialogs
{
    struct Message
    {
        QString text;
        QString title;
    };
    QList<Message> messages;
    QQueue<bool> answers;    // for ask(); No when empty
    QQueue<QString> inputs;  // for input(); Cancel (empty) when empty
    QStringList prompts;
    QStringList proposals; // input()'s default texts
    QQueue<QString> saveNames; // for saveFileName(); Cancel (empty) when empty
    QQueue<int> choices;     // for choose(); closed (-1) when empty
    QList<QStringList> offered; // the buttons of every choose()

    void message(const QString &text, const QString &title) override { messages.append({text, title}); }
    bool ask(const QString &text, const QString &title) override
    {
        messages.append({text, title});
        return answers.isEmpty() ? false : answers.dequeue();
    }
    QString input(const QString &prompt, const QString &, const QString &defaultText) override
    {
        prompts.append(prompt);
        proposals.append(defaultText);
        return inputs.isEmpty() ? QString() : inputs.dequeue();
    }
    QString saveFileName(const QString &title, const QString &, const QString &) override
    {
        prompts.append(title);
        return saveNames.isEmpty() ? QString() : saveNames.dequeue();
    }
    int choose(const QString &text, const QString &title, const QStringList &buttons) override
    {
        messages.append({text, title});
        offered.append(buttons);
        return choices.isEmpty() ? -1 : choices.dequeue();
    }
};

struct FakeBeeper final : platform::Beeper
{
    int beeps = 0;
    void beep() override { ++beeps; }
};

struct FakeClock final : platform::Clock
{
    QDate date{2026, 12, 18};
    qint64 nowMs = -1; // the system clock while negative
    QDate today() override { return date; }
    qint64 msecsSinceEpoch() override { return nowMs < 0 ? platform::Clock::msecsSinceEpoch() : nowMs; }
};

struct FakeRandom final : platform::RandomSource
{
    QQueue<double> values;  // 0 when empty
    int reseeds = 0;
    double next() override { return values.isEmpty() ? 0.0 : values.dequeue(); }
    void reseed() override { ++reseeds; }
};

struct FakeBrowser final : platform::Browser
{
    QStringList opened;
    bool succeeds = true;
    bool open(const QString &address) override
    {
        opened.append(address);
        return succeeds;
    }
};

struct FakePrinter final : platform::Printer
{
    QStringList fonts{QStringLiteral("Times New Roman"), QStringLiteral("Arial"), QStringLiteral("Courier New")};
    QList<QImage> printed;          // images handed to printImage(), whatever the result
    QStringList printedDocuments;   // plain text of the documents handed to printDocument()
    platform::PrintResult result = platform::PrintResult::Printed;
    QStringList fontNames() override { return fonts; }
    platform::PrintResult printImage(const QImage &image) override
    {
        printed.append(image);
        return result;
    }
    platform::PrintResult printDocument(const QTextDocument &document) override
    {
        printedDocuments.append(document.toPlainText());
        return result;
    }
};

struct FakeServices
{
    FakeDialogs dialogs;
    FakeBeeper beeper;
    FakeClock clock;
    FakeRandom random;
    FakeBrowser browser;
    FakePrinter printer;

    platform::Services services() { return {&dialogs, &beeper, &clock, &random, &browser, &printer}; }
};
