#pragma once

#include "platform/services.h"

#include <QList>
#include <QQueue>
#include <QTextDocument>
#include <functional>
#include <utility>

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
    QStringList numberedDocuments;  // plain text of the documents handed to printNumberedPages()
    platform::PrintResult printNumberedPages(const QTextDocument &document) override
    {
        numberedDocuments.append(document.toPlainText());
        return result;
    }
};

struct FakeFileChooser final : platform::FileChooser
{
    QQueue<QString> answers; // Cancel (empty) when empty
    QStringList titles;
    QString saveFileName(const QString &title, const QString &, const QString &) override
    {
        titles.append(title);
        return answers.isEmpty() ? QString() : answers.dequeue();
    }
    QString folder(const QString &title, const QString &) override
    {
        titles.append(title);
        return answers.isEmpty() ? QString() : answers.dequeue();
    }
};

// Speaks nothing: keeps what it was asked to say, and finishes an utterance when the test says.
struct FakeSpeech final : platform::Speech
{
    QString why;              // what unavailable() answers
    QStringList said;
    QStringList voiceNames{QStringLiteral("kal"), QStringLiteral("slt")};
    QString chosenVoice = QStringLiteral("kal");
    double rate = 0;
    bool paused = false;
    std::function<void(bool)> pending;

    QString unavailable() override { return why; }
    QStringList voices() override { return voiceNames; }
    QString voice() override { return chosenVoice; }
    void setVoice(const QString &name) override { chosenVoice = name; }
    void setRate(double value) override { rate = value; }
    void say(const QString &text, std::function<void(bool)> finished) override
    {
        said.append(text);
        pending = std::move(finished);
    }
    void pause() override { paused = true; }
    void resume() override { paused = false; }
    void stop() override { pending = {}; }
    bool speaking() const { return bool(pending); }
    // Ends the utterance in hand as the engine would.
    void finish(bool spoken = true)
    {
        if (auto finished = std::exchange(pending, {}))
            finished(spoken);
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
    FakeFileChooser files;
    FakeSpeech speech;

    platform::Services services() { return {&dialogs, &beeper, &clock, &random, &browser, &printer, &files, &speech}; }
};
