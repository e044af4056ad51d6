#include "questionfile.h"

#include "platform/records.h"
#include "platform/services.h"
#include "platform/textfile.h"

#include <algorithm>
#include <cmath>

namespace trivia {

namespace {

// The file's text, or the failure number when it cannot be read.
std::optional<QString> fileText(const QString &path, int &error)
{
    platform::FileError why = platform::FileError::NotFound;
    auto text = platform::readText(path, &why);
    if (!text)
        error = platform::failureNumber(why);
    return text;
}

// A draw that lands on a record: values outside 0 .. count - 1 are drawn again. A generator
// stuck outside the range (it never is, unless broken) gives up after a bounded number of
// tries and settles on the nearest record.
int drawRecord(platform::RandomSource &random, int count)
{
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

QuestionFile readQuestions(const QString &dataFolder)
{
    QuestionFile file;
    const auto text = fileText(filePath(dataFolder), file.error);
    if (!text)
        return file;
    platform::RecordReader reader(*text);
    QStringList fields;
    while (!reader.atEnd()) {
        if (!reader.read(2, fields)) {
            file.error = recordCutShort;
            break;
        }
        file.records.append({fields.at(0), fields.at(1)});
    }
    return file;
}

int drawNumber(double r, int count)
{
    const float value = static_cast<float>(count) * static_cast<float>(r) - 1.0f;
    return static_cast<int>(std::nearbyint(value));
}

Asked askQuestion(const QString &dataFolder, platform::RandomSource &random, QStringList &recent)
{
    Asked asked;
    random.reseed();
    const QuestionFile file = readQuestions(dataFolder);
    if (file.error != 0) {
        asked.error = file.error;
        return asked;
    }
    const int count = static_cast<int>(file.records.size());
    if (count == 0) {
        asked.outcome = Asked::Outcome::NoQuestions;
        return asked;
    }

    QStringList list = recent;
    int n = drawRecord(random, count);
    if (list.size() < 2) {
        n = drawRecord(random, count);
    } else {
        // Entry 0 is not compared; after a fresh draw the scan goes on from entry 2.
        const qsizetype last = list.size() - 1;
        int draws = 0;
        for (qsizetype k = 1; k <= last && draws < comparedDrawLimit; ++k) {
            if (list.at(k).toInt() == n) {
                n = drawRecord(random, count);
                ++draws;
                k = 1;
            }
        }
        if (list.size() >= recentLimit)
            list.removeFirst();
    }
    const Question &chosen = n >= 1 ? file.records.at(n - 1) : file.records.last();
    list.append(QString::number(n));
    while (list.size() > recentLimit)
        list.removeFirst();
    recent = list;
    asked.outcome = Asked::Outcome::Shown;
    asked.number = n;
    asked.question = chosen.question;
    return asked;
}

std::optional<QString> findAnswer(const QString &dataFolder, const QString &question)
{
    int error = 0;
    const auto text = fileText(filePath(dataFolder), error);
    if (!text)
        return std::nullopt;
    platform::RecordReader reader(*text);
    QStringList fields;
    while (!reader.atEnd() && reader.read(2, fields)) {
        if (fields.at(0) == question)
            return fields.at(1);
    }
    return std::nullopt;
}

} // namespace trivia
