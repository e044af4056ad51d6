/*
 * Reads the question file into a kept copy, draws questions while comparing them with the recent
 * numbers, and looks up answers by the question's text. QuestionBank::questions() does the reading
 * and parsing, and both askQuestion and findAnswer go through it, so a bank kept between calls can
 * serve an unchanged file without parsing it again. The overloads that take a data folder build a
 * bank for one call only. Errors travel as numbers inside QuestionFile, and the caller's recent
 * list is written only once a number has been drawn.
 */
#include "questionfile.h"

#include "platform/records.h"
#include "platform/textfile.h"

#include <QDateTime>
#include "platform/services.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace trivia {

namespace {

// A draw that lands on a record: values outside 0 .. count - 1 are drawn again. A generator
// stuck outside the range (it never is, unless broken) gives up after a bounded number of
// tries and settles on the nearest record.
int drawRecord(platform::RandomSource &random, int count)
{
    // Needs a count of at least 1, since std::clamp requires ordered bounds; askQuestion returns
    // earlier for an empty file. With one record, 0.3 gives -1 and is drawn again, while 0.6 gives
    // 0.
    int n = 0;
    for (int tries = 0; tries < comparedDrawLimit; ++tries) {
        n = drawNumber(random.next(), count);
        if (n >= 0 && n < count)
            return n;
    }
    return std::clamp(n, 0, count - 1);
}

} // namespace

QString filePath(const QString &dataFolder)
{
    return platform::resolvePath(dataFolder, fileName);
}

QuestionBank::QuestionBank(QString dataFolder) : m_dataFolder(std::move(dataFolder)) {}

qsizetype QuestionFile::indexOf(const QString &question) const
{
    for (qsizetype i = 0; i < m_records.size(); ++i) {
        if (m_records.at(i).question == question)
            return i;
    }
    return -1;
}

QList<Question> QuestionFile::records() const
{
    QList<Question> all;
    all.reserve(m_records.size());
    for (const Record &record : m_records)
        all.append({record.question.toString(), record.answer.toString()});
    return all;
}

const QuestionFile &QuestionBank::questions()
{
    const QString path = filePath(m_dataFolder);
    const platform::KeptFile kept(path);
    if (m_kept.isFresh(path, kept.stamp()))
        return m_file;
    m_kept = {};
    m_file = {}; // the old views go with their text
    platform::FileError why = platform::FileError::NotFound;
    const auto bytes = platform::readBytes(path, &why);
    if (!bytes) {
        m_file.m_error = platform::failureNumber(why);
        return m_file;
    }
    m_file.m_text = platform::decodeText(*bytes);
    platform::RecordReader reader(m_file.m_text);
    while (!reader.atEnd()) {
        QuestionFile::Record record;
        if (!reader.read(record.question) || !reader.read(record.answer)) {
            // The records before the cut stay and the stamp is still kept below. askQuestion
            // refuses such a file, but findAnswer ignores the error and can answer from those
            // records.
            m_file.m_error = recordCutShort;
            break;
        }
        m_file.m_records.append(record);
    }
    m_kept = kept;
    return m_file;
}

QuestionFile readQuestions(const QString &dataFolder)
{
    return QuestionBank(dataFolder).questions();
}

int drawNumber(double r, int count)
{
    // With count 10, r = 0.25 gives 1.5 and so 2, while r = 0.75 gives 6.5 and so 6.
    const float value = static_cast<float>(count) * static_cast<float>(r) - 1.0f;
    return static_cast<int>(std::nearbyint(value));
}

Asked askQuestion(const QString &dataFolder, platform::RandomSource &random, QStringList &recent)
{
    QuestionBank bank(dataFolder);
    return askQuestion(bank, random, recent);
}

Asked askQuestion(QuestionBank &bank, platform::RandomSource &random, QStringList &recent)
{
    Asked asked;
    random.reseed();
    const QuestionFile &file = bank.questions();
    if (file.error() != 0) {
        asked.error = file.error();
        return asked;
    }
    const int count = static_cast<int>(file.size());
    if (count == 0) {
        asked.outcome = Asked::Outcome::NoQuestions;
        return asked;
    }

    QStringList list = recent;
    int n = drawRecord(random, count);
    if (list.size() < 2) {
        // Nothing to compare yet, but the generator is used a second time, so a scripted one must
        // supply both draws.
        n = drawRecord(random, count);
    } else {
        // Entry 0 is not compared; after a fresh draw the scan goes on from entry 2.
        std::vector<int> numbers;
        numbers.reserve(size_t(list.size()));
        for (const QString &entry : std::as_const(list))
            numbers.push_back(entry.toInt());
        const size_t last = numbers.size() - 1;
        int draws = 0;
        for (size_t k = 1; k <= last && draws < comparedDrawLimit; ++k) {
            if (numbers[k] == n) {
                n = drawRecord(random, count);
                ++draws;
                k = 1;
            }
        }
        // A full list of 100 drops to 99 before the append; the loop below also trims a longer
        // list handed in by the caller.
        if (list.size() >= recentLimit)
            list.removeFirst();
    }
    list.append(QString::number(n));
    while (list.size() > recentLimit)
        list.removeFirst();
    recent = list;
    asked.outcome = Asked::Outcome::Shown;
    asked.number = n;
    // With three records, the numbers 1, 2 and 0 give the first, second and third.
    asked.question = file.question(n >= 1 ? n - 1 : count - 1);
    return asked;
}

std::optional<QString> findAnswer(QuestionBank &bank, const QString &question)
{
    const QuestionFile &file = bank.questions();
    const qsizetype index = file.indexOf(question);
    if (index < 0)
        return std::nullopt;
    return file.answer(index);
}

std::optional<QString> findAnswer(const QString &dataFolder, const QString &question)
{
    QuestionBank bank(dataFolder);
    return findAnswer(bank, question);
}

} // namespace trivia
