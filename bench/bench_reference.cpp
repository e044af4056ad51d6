// The dictionary, trivia and help panels, each against the bare Qt work a user waits for in
// its place:
//   dictionary-open    filling the word list from bbldic.dat (shipped, and a 20,000-word file),
//                      unchanged since the last opening against filling a QListWidget with the
//                      same words from memory, and just changed against reading the file and
//                      filling the list with the first fields
//   dictionary-lookup  a click on the last word (the file read from its start, the labels set)
//                      against one bare read of the file
//   trivia-question    a click on Question against one bare read of bible.trv
//   trivia-open        the first question of a question bank just made (bible.trv read and
//                      parsed, one question drawn and made a string), against reading the file
//                      and splitting it into its fields plainly, then taking one question
//   trivia-open-changed a click on Question with bible.trv just written again (read and parsed
//                      on every click), against the same plain read and split setting a label
//   help-topic         a click on a topic until its text is laid out, against a bare QTextEdit
//                      of the same size loading the same file
//
//   bench_reference <data folder> [rounds]
#include "benchsupport.h"
#include "dictionary/dictionaryfile.h"
#include "dictionary/dictionarypanel.h"
#include "help/helppanel.h"
#include "help/helptopics.h"
#include "platform/qtservices.h"
#include "platform/textfile.h"
#include "trivia/questionfile.h"
#include "trivia/triviapanel.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTextEdit>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

using bench::timeOf;

namespace {


void report(const char *name, double program, double bare)
{
    bench::report(name, program, bare, "us");
}

QByteArray bareRead(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The bare word list: the text between the first two quotes of every line.
QStringList bareWords(const QString &path)
{
    QStringList words;
    const QString text = QString::fromUtf8(bareRead(path));
    for (const QStringView line : QStringView(text).split(u'\n')) {
        const qsizetype close = line.indexOf(u'"', 1);
        if (close > 0)
            words.append(line.mid(1, close - 1).toString());
    }
    return words;
}

void bareFill(QListWidget &list, const QStringList &words)
{
    list.clear();
    list.addItems(words);
}

void bareFill(QListWidget &list, const QString &path)
{
    bareFill(list, bareWords(path));
}

// The bare question read: the file decoded, cut into lines, each line into the two texts
// between its quotes (kept as views), then record `pick` (modulo their number) made a string.
QString bareQuestion(const QString &path, qsizetype pick)
{
    const QString text = QString::fromUtf8(bareRead(path));
    std::vector<std::pair<QStringView, QStringView>> records;
    for (const QStringView line : QStringView(text).split(u'\n', Qt::SkipEmptyParts)) {
        const qsizetype q1 = line.indexOf(u'"');
        const qsizetype q2 = line.indexOf(u'"', q1 + 1);
        const qsizetype q3 = line.indexOf(u'"', q2 + 1);
        const qsizetype q4 = line.indexOf(u'"', q3 + 1);
        if (q1 >= 0 && q4 > q3)
            records.emplace_back(line.sliced(q1 + 1, q2 - q1 - 1), line.sliced(q3 + 1, q4 - q3 - 1));
    }
    return records.empty() ? QString() : records[size_t(pick) % records.size()].first.toString();
}

double openFigure(QWidget &host, const text::FeatureContext &context, int rounds)
{
    dictionary::DictionaryPanel panel(context, &host);
    return timeOf(rounds, [&] { panel.prepare(true); });
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    const QString dataFolder = bench::dataFolderArgument(argc, argv, 1);
    const int rounds = argc > 2 ? std::max(3, std::atoi(argv[2])) : 100;

    platform::QtServices services;
    const auto reportFailure = [](int number, const QString &file) {
        std::fprintf(stderr, "bench_reference: failure %d on %s\n", number, qPrintable(file));
        std::exit(1);
    };
    const text::FeatureContext context{nullptr, dataFolder, services.services(), reportFailure};
    QWidget host;
    host.resize(1000, 800);
    host.show();
    QListWidget bareList(&host);
    bareList.setGeometry(16, 48, 201, 417);

    // dictionary-open, shipped and on 20,000 words. Unchanged since the last opening, the words
    // are kept: the bare side fills the list from words already in memory. Just changed, the file
    // is read and parsed: the bare side reads and splits it too.
    const QString dictionaryPath = dictionary::filePath(dataFolder);
    const QStringList shippedWords = bareWords(dictionaryPath);
    report("dictionary-open", openFigure(host, context, rounds), timeOf(rounds, [&] { bareFill(bareList, shippedWords); }));
    // The shipped file just written again: read and parsed on every opening.
    const QString freshFolder = QDir(dataFolder).filePath(QStringLiteral("bench-dictionary-shipped"));
    QDir().mkpath(freshFolder);
    platform::replaceFile(dictionary::filePath(freshFolder), bareRead(dictionaryPath));
    text::FeatureContext freshContext = context;
    freshContext.dataFolder = freshFolder;
    report("dictionary-open-changed", openFigure(host, freshContext, rounds),
           timeOf(rounds, [&] { bareFill(bareList, dictionary::filePath(freshFolder)); }));

    const QString bigFolder = QDir(dataFolder).filePath(QStringLiteral("bench-dictionary"));
    QDir().mkpath(bigFolder);
    QByteArray big;
    const QByteArray shipped = bareRead(dictionaryPath);
    for (int i = 0; i < 20000; ++i) {
        const QByteArray line = shipped.split('\n').at(i % 600).trimmed();
        big += "\"w" + QByteArray::number(i) + line.mid(line.indexOf('"', 1)) + "\r\n";
    }
    platform::replaceFile(dictionary::filePath(bigFolder), big);
    text::FeatureContext bigContext = context;
    bigContext.dataFolder = bigFolder;
    const int bigRounds = std::max(3, rounds / 10);
    const auto bareBig = [&] { bareFill(bareList, dictionary::filePath(bigFolder)); };
    // Just written, the file is read and parsed on every opening; an hour old and unchanged, an
    // opening only refills the list.
    report("dictionary-open-20000-changed", openFigure(host, bigContext, bigRounds), timeOf(bigRounds, bareBig));
    {
        QFile file(dictionary::filePath(bigFolder));
        file.open(QIODevice::ReadOnly);
        file.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime);
    }
    const QStringList bigWords = bareWords(dictionary::filePath(bigFolder));
    report("dictionary-open-20000", openFigure(host, bigContext, bigRounds), timeOf(bigRounds, [&] { bareFill(bareList, bigWords); }));

    // dictionary-lookup: the last word, so that the whole file is read.
    dictionary::DictionaryPanel dictionaryPanel(context, &host);
    dictionaryPanel.prepare(true);
    dictionaryPanel.show();
    auto *lstd = dictionaryPanel.findChild<QListWidget *>(QStringLiteral("lstd"));
    const int last = lstd->count() - 1;
    bool atLast = false;
    const double lookup = timeOf(rounds, [&] {
        atLast = !atLast;
        lstd->setCurrentRow(atLast ? last : last - 1);
    });
    volatile qsizetype sink = 0;
    report("dictionary-lookup", lookup, timeOf(rounds, [&] { sink = sink + QString::fromUtf8(bareRead(dictionaryPath)).size(); }));

    // trivia-question.
    trivia::TriviaPanel triviaPanel(context, &host);
    triviaPanel.show();
    auto *question = triviaPanel.findChild<QPushButton *>(QStringLiteral("Command29"));
    const QString questionPath = trivia::filePath(dataFolder);
    report("trivia-question", timeOf(rounds, [&] { question->click(); }),
           timeOf(rounds, [&] { sink = sink + QString::fromUtf8(bareRead(questionPath)).size(); }));

    // trivia-open: a bank made afresh for every round, so that the file is read and parsed.
    int pick = 0;
    QStringList recent;
    const double open = timeOf(rounds, [&] {
        trivia::QuestionBank bank(dataFolder);
        sink = sink + trivia::askQuestion(bank, *services.services().random, recent).question.size();
    });
    report("trivia-open", open, timeOf(rounds, [&] { sink = sink + bareQuestion(questionPath, ++pick).size(); }));
    // trivia-open-changed: the shipped file just written again, so every click reads it.
    const QString freshQuestions = QDir(dataFolder).filePath(QStringLiteral("bench-trivia-shipped"));
    QDir().mkpath(freshQuestions);
    platform::replaceFile(trivia::filePath(freshQuestions), bareRead(questionPath));
    text::FeatureContext freshTrivia = context;
    freshTrivia.dataFolder = freshQuestions;
    trivia::TriviaPanel changedPanel(freshTrivia, &host);
    changedPanel.show();
    auto *changedQuestion = changedPanel.findChild<QPushButton *>(QStringLiteral("Command29"));
    QLabel bareCard(&host);
    bareCard.setGeometry(changedPanel.findChild<QLabel *>(QStringLiteral("Label25"))->geometry());
    bareCard.setWordWrap(true);
    bareCard.show();
    report("trivia-open-changed", timeOf(rounds, [&] { changedQuestion->click(); }),
           timeOf(rounds, [&] { bareCard.setText(bareQuestion(trivia::filePath(freshQuestions), ++pick)); }));

    // help-topic: Dictionary and Trivia in turn, each until laid out.
    help::HelpPanel helpPanel(context, &host);
    helpPanel.show();
    auto *txthelp = helpPanel.findChild<QTextEdit *>(QStringLiteral("txthelp"));
    QTextEdit bareView(&host);
    bareView.setGeometry(txthelp->geometry());
    bareView.setReadOnly(true);
    bareView.show();
    int topic = 0;
    const double program = timeOf(rounds, [&] {
        topic = topic == 5 ? 6 : 5;
        helpPanel.showTopic(topic);
        sink = sink + qsizetype(txthelp->document()->size().height());
    });
    const double bare = timeOf(rounds, [&] {
        topic = topic == 5 ? 6 : 5;
        const QString path = QDir(dataFolder).filePath(QString::fromLatin1(help::topics[size_t(topic)].file));
        bareView.setPlainText(QString::fromUtf8(bareRead(path)));
        sink = sink + qsizetype(bareView.document()->size().height());
    });
    report("help-topic", program, bare);
    return 0;
}
