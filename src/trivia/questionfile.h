#pragma once

#include "platform/keptfile.h"
#include "platform/textfile.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

namespace platform {
class RandomSource;
}

// The question file "bible.trv" (records of two fields, question and answer) and the draw of
// the next question.
namespace trivia {

inline const QString fileName = QStringLiteral("bible.trv");
inline const QString noQuestionsMessage = QStringLiteral("There are no questions in bible.trv");

// Failure numbers as in the dictionary: 53 missing, 62 a record cut short, others from the
// file layer.
inline constexpr int fileMissing = platform::fileNotFound;
inline constexpr int recordCutShort = 62;

// The recent-question list holds at most this many numbers.
inline constexpr int recentLimit = 100;
// After this many fresh draws a question stops being compared with the recent ones, so a
// file with fewer questions than the list holds cannot keep it drawing for ever.
inline constexpr int comparedDrawLimit = 1000;

// One record as strings, made when it is asked for.
struct Question
{
    QString question;
    QString answer;

    bool operator==(const Question &) const = default;
};

// The records of one read, kept as views into the file's text: a field becomes a string only
// when a question is asked or shown. The text is never changed after the read, and a copy
// shares it, so the views of every copy stay valid while that copy lives.
class QuestionFile
{
public:
    int error() const { return m_error; } // 0 when the whole file was read
    qsizetype size() const { return m_records.size(); }
    bool isEmpty() const { return m_records.isEmpty(); }
    // Record N is index N - 1.
    QString question(qsizetype index) const { return m_records.at(index).question.toString(); }
    QString answer(qsizetype index) const { return m_records.at(index).answer.toString(); }
    // The index of the first record whose question equals `question` exactly; -1 when none does.
    qsizetype indexOf(const QString &question) const;
    // Every record as strings, in file order.
    QList<Question> records() const;

private:
    friend class QuestionBank; // the one reader

    struct Record
    {
        QStringView question, answer;
    };

    QString m_text; // every record views it
    QList<Record> m_records;
    int m_error = 0;
};

QString filePath(const QString &dataFolder);

// The question file of one data folder, read again whenever it changed on disk
// (platform::KeptFile); an unchanged file is not read and parsed again for every question.
// A reload replaces the text and its views together.
class QuestionBank
{
public:
    explicit QuestionBank(QString dataFolder);
    const QuestionFile &questions();

private:
    QString m_dataFolder;
    platform::KeptFile m_kept;
    QuestionFile m_file;
};

QuestionFile readQuestions(const QString &dataFolder);

// One draw: the integer nearest to count * r - 1, at single precision, halves to even.
// Lies between -1 and count - 1 for r in [0, 1).
int drawNumber(double r, int count);

struct Asked
{
    enum class Outcome { Shown, NoQuestions, Failed };
    Outcome outcome = Outcome::Failed;
    int error = 0;     // for Failed
    int number = 0;    // the number drawn, as added to the recent list
    QString question;  // for Shown
};

// The Question button's work: reseeds the generator, reads the file, draws a number that is
// not among the recent ones (entry 0 aside), updates `recent` (decimal numbers, oldest first,
// at most recentLimit) and gives the question: record N, or the last record for N = 0.
// A draw below 0 or past the last record is drawn again. On NoQuestions and Failed `recent`
// is left as it was.
Asked askQuestion(QuestionBank &bank, platform::RandomSource &random, QStringList &recent);
Asked askQuestion(const QString &dataFolder, platform::RandomSource &random, QStringList &recent);

// The answer of the first record whose question equals `question` exactly; nothing when none
// does or the file cannot be read up to it.
std::optional<QString> findAnswer(QuestionBank &bank, const QString &question);
std::optional<QString> findAnswer(const QString &dataFolder, const QString &question);

} // namespace trivia
