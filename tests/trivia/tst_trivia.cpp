/*
 * Checks the trivia code, from a single draw up to the shipped question file. The table-driven
 * tests pin how a generator value becomes a record number and how askQuestion redraws against the
 * recent list, which it changes in place. Other tests write small question files into a temporary
 * folder and cover faults, answers and reloads. Values are queued in a FakeRandom, so the expected
 * numbers can be worked out by hand. The last test reads the shipped data folder instead.
 */
#include "fakeservices.h"
#include "fixture.h"
#include "questionfixtures.h"
#include "shippedverse.h"
#include "text/booktable.h"
#include "trivia/questionfile.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QHash>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <tuple>

using namespace questionfixtures;

namespace {


} // namespace

class TestTrivia : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void draw_data();
    void draw();
    void question_data();
    void question();
    void recentListKeepsItsBound();
    void fileFaultsChangeNothing_data();
    void fileFaultsChangeNothing();
    void answerByQuestionText();
    void keptRecordsOutliveAReload();
    void shippedQuestions();
};

void TestTrivia::draw_data()
{
    QTest::addColumn<double>("r");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("n");
    // The expected numbers follow r x count - 1, rounded to nearest with ties to even: 0.05 x 10 -
    // 1 is -0.5 and gives 0, while 0.0499 x 10 - 1 is -0.501 and gives -1. Results run from -1 to
    // count - 1.
    QTest::newRow("r = 0") << 0.0 << 10 << -1;
    QTest::newRow("0.5 / count: -0.5 goes to 0") << 0.05 << 10 << 0;
    QTest::newRow("just below 0.5 / count") << 0.0499 << 10 << -1;
    QTest::newRow("just below 1 at single precision") << double(std::nextafter(1.0f, 0.0f)) << 10 << 9;
    QTest::newRow("just below 1 rounds up to 1.0f") << 0.99999999 << 10 << 9;
    // These three values are exact in binary, so the ties are real: 1.5 - 1, 2.5 - 1 and 3.5 - 1
    // go to 0, 2 and 2. Rounding halves up would give 1, 2 and 3.
    QTest::newRow("tie 0.5 to 0") << 0.375 << 4 << 0;
    QTest::newRow("tie 1.5 to 2") << 0.625 << 4 << 2;
    QTest::newRow("tie 2.5 to 2") << 0.875 << 4 << 2;
    // 15 x 0.1 is 1.5 at single precision (a tie, to 0), 1.5000000000000002 at double (1).
    QTest::newRow("single precision product") << 0.1 << 15 << 0;
    QTest::newRow("one record") << 0.7 << 1 << 0;
    QTest::newRow("no records") << 0.7 << 0 << -1;
}

void TestTrivia::draw()
{
    QFETCH(double, r);
    QFETCH(int, count);
    QTEST(trivia::drawNumber(r, count), "n");
}

// The draws of one Question: what the recent list held, the generator's values, the number
// that stands and the list after it.
void TestTrivia::question_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("recent");
    QTest::addColumn<QList<double>>("values");
    QTest::addColumn<int>("n");
    QTest::addColumn<QStringList>("after");
    const int c = 10;
    // drawing(n, c) is a generator value that draws n from c records. With an empty list the 3 is
    // dropped and the 5 stands.
    QTest::newRow("first question: two draws, no comparison")
        << c << QStringList() << QList<double>{drawing(3, c), drawing(5, c)} << 5 << numbers({5});
    // One entry still means two draws, and the number that stands may repeat that entry.
    QTest::newRow("second question: no comparison")
        << c << numbers({5}) << QList<double>{drawing(3, c), drawing(5, c)} << 5 << numbers({5, 5});
    QTest::newRow("entry 0 is not compared")
        << c << numbers({4, 1}) << QList<double>{drawing(4, c)} << 4 << numbers({4, 1, 4});
    QTest::newRow("a match from entry 1 on draws again")
        << c << numbers({4, 1, 2}) << QList<double>{drawing(2, c), drawing(7, c)} << 7 << numbers({4, 1, 2, 7});
    // 1 equals entry 1 and is dropped, and the comparison goes on at entry 2, which drops the 2.
    // The last 1 then stands; starting over at entry 1 would drop it too and need a fourth value.
    QTest::newRow("after a fresh draw entry 1 is passed over")
        << c << numbers({4, 1, 2}) << QList<double>{drawing(1, c), drawing(2, c), drawing(1, c)} << 1 << numbers({4, 1, 2, 1});
    QTest::newRow("-1 is drawn again")
        << c << numbers({4, 1}) << QList<double>{0.0, drawing(6, c)} << 6 << numbers({4, 1, 6});
    QTest::newRow("a generator value of 1 is drawn again")
        << c << numbers({4, 1}) << QList<double>{1.5, drawing(8, c)} << 8 << numbers({4, 1, 8});
    // Every number three records can give is among the compared entries: after the bounded
    // number of fresh draws the last one stands.
    QList<double> many(trivia::comparedDrawLimit + 5, drawing(1, 3));
    QTest::newRow("bounded comparison on 3 records") << 3 << numbers({9, 0, 1, 2}) << many << 1 << numbers({9, 0, 1, 2, 1});
}

void TestTrivia::question()
{
    QFETCH(int, count);
    QFETCH(QStringList, recent);
    QFETCH(QList<double>, values);
    QTemporaryDir dir;
    fixture::writeFile(dir.path(), trivia::fileName, questions(count));
    FakeRandom random;
    for (const double value : values)
        random.values.enqueue(value);
    const trivia::Asked asked = trivia::askQuestion(dir.path(), random, recent);
    QCOMPARE(asked.outcome, trivia::Asked::Outcome::Shown);
    QFETCH(int, n);
    QCOMPARE(asked.number, n);
    QCOMPARE(asked.question, QStringLiteral("Q%1").arg(n == 0 ? count : n)); // N = 0 is the last record
    QTEST(recent, "after");
    // One question reseeds the generator once, however many draws it takes.
    QCOMPARE(random.reseeds, 1);
}

void TestTrivia::recentListKeepsItsBound()
{
    QTemporaryDir dir;
    fixture::writeFile(dir.path(), trivia::fileName, questions(1000));
    QStringList recent;
    // Fills the list to its limit with 100, 101 and so on. None of them is 7, so the one queued
    // value is enough.
    for (int i = 0; i < trivia::recentLimit; ++i)
        recent.append(QString::number(i + 100));
    FakeRandom random;
    random.values.enqueue(drawing(7, 1000));
    trivia::askQuestion(dir.path(), random, recent);
    QCOMPARE(recent.size(), trivia::recentLimit);
    QCOMPARE(recent.first(), QStringLiteral("101"));
    QCOMPARE(recent.last(), QStringLiteral("7"));

    // One record and a full list of its only number: no freeze, still 100 entries.
    fixture::writeFile(dir.path(), trivia::fileName, questions(1));
    // Each entry is 0, the only number one record can give, so redrawing until an unused number
    // came up would never end.
    recent = QStringList(trivia::recentLimit, QStringLiteral("0"));
    const trivia::Asked asked = trivia::askQuestion(dir.path(), random, recent);
    QCOMPARE(asked.question, QStringLiteral("Q1"));
    QCOMPARE(recent.size(), trivia::recentLimit);
}

void TestTrivia::fileFaultsChangeNothing_data()
{
    QTest::addColumn<QByteArray>("bytes"); // null: no file; "/": a folder in its place
    QTest::addColumn<int>("outcome");
    QTest::addColumn<int>("error");
    const int failed = int(trivia::Asked::Outcome::Failed);
    const int none = int(trivia::Asked::Outcome::NoQuestions);
    // QByteArray() is null, while QByteArray("") below is only empty. The test tells them apart
    // with isNull(): the first writes no file, the second a file of zero bytes.
    QTest::newRow("missing") << QByteArray() << failed << trivia::fileMissing;
    QTest::newRow("a folder") << QByteArray("/") << failed << 75;
    // The length is given because the bytes hold a NUL: without it the array would end after the
    // first three bytes.
    QTest::newRow("NUL bytes and Windows-1252 are questions") << QByteArray("\"\x93Q\0\",\"A\"\n", 10) << int(trivia::Asked::Outcome::Shown) << 0;
    // Two whole records come first, yet the read fails as a whole instead of offering those two.
    QTest::newRow("cut short") << questions(2) + "\"Q3\"" << failed << trivia::recordCutShort;
    QTest::newRow("open quote") << questions(2) + "\"Q3,\"A3\"\r\n" << failed << trivia::recordCutShort;
    QTest::newRow("empty") << QByteArray("") << none << 0;
    QTest::newRow("blank") << QByteArray(" \r\n\n") << none << 0;
}

void TestTrivia::fileFaultsChangeNothing()
{
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    if (bytes == "/")
        QDir(dir.path()).mkdir(trivia::fileName);
    else if (!bytes.isNull())
        fixture::writeFile(dir.path(), trivia::fileName, bytes);
    QStringList recent = numbers({1, 2});
    FakeRandom random;
    const trivia::Asked asked = trivia::askQuestion(dir.path(), random, recent);
    QTEST(int(asked.outcome), "outcome");
    QTEST(asked.error, "error");
    // Only a shown question may change the list. Byte 0x93 is U+201C in Windows-1252, and the
    // length 3 keeps the NUL in the expected text.
    if (asked.outcome == trivia::Asked::Outcome::Shown)
        QCOMPARE(asked.question, QString::fromUtf16(u"\u201cQ\0", 3));
    else
        QCOMPARE(recent, numbers({1, 2}));
}

void TestTrivia::answerByQuestionText()
{
    QTemporaryDir dir;
    fixture::writeFile(dir.path(), trivia::fileName, "\"Who?\",\"Abel\"\n\"Who?\",\"Cain\"\n\"Where?\",\"Eden\"\n");
    // When two records share a question, the first one answers.
    QCOMPARE(trivia::findAnswer(dir.path(), QStringLiteral("Who?")), std::optional<QString>(QStringLiteral("Abel")));
    QCOMPARE(trivia::findAnswer(dir.path(), QStringLiteral("Where?")), std::optional<QString>(QStringLiteral("Eden")));
    QVERIFY(!trivia::findAnswer(dir.path(), QStringLiteral("where?")));
    QVERIFY(!trivia::findAnswer(dir.path(), QStringLiteral("Press Question to begin")));
}

// The records view the text of their read: a copy taken before the bank reads a changed file
// (or fails to) still holds its own records, and the bank gives the new ones.
void TestTrivia::keptRecordsOutliveAReload()
{
    QTemporaryDir dir;
    fixture::writeFile(dir.path(), trivia::fileName, questions(2));
    trivia::QuestionBank bank(dir.path());
    // A copy, not a reference: it must not follow the bank when that reads again.
    const trivia::QuestionFile before = bank.questions();
    fixture::writeFile(dir.path(), trivia::fileName, "\"Who?\",\"Abel\"\r\n");
    // Nothing tells the bank to reload; the call to questions() has to notice the changed file.
    QCOMPARE(bank.questions().records(), (QList<trivia::Question>{{QStringLiteral("Who?"), QStringLiteral("Abel")}}));
    QFile::remove(trivia::filePath(dir.path()));
    QCOMPARE(bank.questions().error(), trivia::fileMissing);
    QVERIFY(bank.questions().isEmpty());
    QCOMPARE(before.records(), (QList<trivia::Question>{{QStringLiteral("Q1"), QStringLiteral("A1")}, {QStringLiteral("Q2"), QStringLiteral("A2")}}));
    QCOMPARE(before.indexOf(QStringLiteral("Q2")), 1);
}

// The shipped questions: whole records, one a line, no question twice, each answer ending with
// a reference that exists in the shipped KJV, the records in the order of those verses (so the
// levels of difficulty mix all through the file) and at least three questions on every book.
void TestTrivia::shippedQuestions()
{
    const QString folder = fixture::shippedDataFolder();
    const trivia::QuestionFile file = trivia::readQuestions(folder);
    QCOMPARE(file.error(), 0);
    const QList<trivia::Question> records = file.records();
    QVERIFY2(records.size() >= 600, qPrintable(QString::number(records.size())));
    const QByteArray bytes = fixture::fileBytes(trivia::filePath(folder));
    // A record takes one CRLF, the last one included, and four quotes, so an extra line break or
    // quote inside a text upsets these counts.
    QCOMPARE(bytes.count("\r\n"), records.size());
    QCOMPARE(bytes.count('"'), records.size() * 4);

    // Captures the reference without its brackets. Chapter and verse are the last two words, so a
    // book name may hold spaces: "1 John 3 16" splits into "1 John", 3 and 16.
    static const QRegularExpression reference(QStringLiteral(" \\(([^()]+ \\d+ \\d+)\\)$"));
    QSet<QString> seen;
    QHash<QString, int> perBook;
    // Places compare by book index, then chapter, then verse. The -1 lies before the first book,
    // so the first record passes.
    std::tuple<qsizetype, int, int> previous{-1, 0, 0};
    int newTestament = 0;
    for (const trivia::Question &record : records) {
        QVERIFY2(!seen.contains(record.question), qPrintable(record.question));
        seen.insert(record.question);
        const auto match = reference.match(record.answer);
        QVERIFY2(match.hasMatch(), qPrintable(record.answer));
        QVERIFY2(fixture::shippedVerse(match.captured(1)), qPrintable(record.answer));
        const QString book = match.captured(1).section(u' ', 0, -3);
        const std::tuple<qsizetype, int, int> place{text::bookTable().indexOf(book), match.captured(1).section(u' ', -2, -2).toInt(),
                                                    match.captured(1).section(u' ', -1).toInt()};
        // Equal places pass, so several questions may rest on one verse.
        QVERIFY2(previous <= place, qPrintable(record.answer));
        previous = place;
        ++perBook[book];
        if (text::bookTable().indexOf(book) >= 39)
            ++newTestament;
    }
    QVERIFY(newTestament >= 100 && records.size() - newTestament >= 100);
    // Goes through the table and not the hash: a book without questions has no key there, and
    // value() gives 0 for it, which fails the check.
    for (const QString &book : text::bookTable())
        QVERIFY2(perBook.value(book) >= 3, qPrintable(book + u' ' + QString::number(perBook.value(book))));
}

QTEST_GUILESS_MAIN(TestTrivia)
#include "tst_trivia.moc"
