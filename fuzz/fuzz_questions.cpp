// The question file on any bytes, with a draw from generator values taken from the input:
// Question always ends (no draw loop runs for ever), shows a record that the file holds, keeps
// the recent list within its bound and leaves it alone on a failure; Answer finds the answer of
// the first record with the question shown.
// Input: one byte for the recent list's length, one byte seeding the generator, then the file.
#include "fuzzsupport.h"
#include "platform/records.h"
#include "platform/services.h"
#include "platform/textfile.h"
#include "trivia/questionfile.h"

#include <QStringList>

namespace {

// A generator that may also give the values a broken one would: 0 and just below or above 1.
class ScriptedRandom final : public platform::RandomSource
{
public:
    explicit ScriptedRandom(quint32 seed) : m_state(seed * 2654435761u + 1) {}
    double next() override
    {
        m_state = m_state * 1664525u + 1013904223u;
        switch (m_state >> 29) {
        case 0:
            return 0.0;
        case 1:
            return 0.99999999;
        default:
            return (m_state >> 8) / double(1u << 24);
        }
    }
    void reseed() override { ++reseeds; }
    int reseeds = 0;

private:
    quint32 m_state;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data) + 2, qsizetype(size) - 2);
    static const auto folder = fuzz::scratchFolder();
    fuzz::check(platform::replaceFile(folder->filePath(trivia::fileName), bytes), "questions written");

    const trivia::QuestionFile file = trivia::readQuestions(folder->path());
    const QList<trivia::Question> records = file.records();
    QStringList recent;
    for (int i = 0; i < data[0] % 110; ++i)
        recent.append(QString::number(i % 5));
    const QStringList before = recent;
    ScriptedRandom random(data[1]);
    const trivia::Asked asked = trivia::askQuestion(folder->path(), random, recent);
    fuzz::check(random.reseeds == 1, "one reseed a question");

    const auto count = records.size();
    if (file.error() != 0 || count == 0) {
        fuzz::check(asked.outcome != trivia::Asked::Outcome::Shown, "nothing shown from a bad or empty file");
        fuzz::check(recent == before, "the recent list stays on a failure");
        return 0;
    }
    fuzz::check(asked.outcome == trivia::Asked::Outcome::Shown, "a question from a good file");
    fuzz::check(asked.number >= 0 && asked.number < count, "the number names a record");
    const trivia::Question &shown = asked.number == 0 ? records.last() : records.at(asked.number - 1);
    fuzz::check(asked.question == shown.question, "the question of record N");
    fuzz::check(recent.size() <= trivia::recentLimit && recent.last() == QString::number(asked.number), "recent list");

    qsizetype first = 0;
    while (records.at(first).question != asked.question)
        ++first;
    const auto answer = trivia::findAnswer(folder->path(), asked.question);
    fuzz::check(answer && *answer == records.at(first).answer, "the answer of the first record with the question");
    return 0;
}
