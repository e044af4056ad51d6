/*
 * Checks text::readReference against a table of typed strings, and text::History through one
 * scripted walk. Qt Test pairs readsReferences_data with readsReferences by name and runs the
 * latter once for each row, with limits() as the source of chapter and verse counts. Rows that
 * should be read and rows that should be refused share one table, and the reading itself decides
 * which way its row is compared. The history test uses none of this: it is a single sequence in
 * which each step starts from the position the step before left.
 */
#include "text/history.h"
#include "text/reference.h"

#include <QTest>

using text::Place;

class TestReference : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void readsReferences_data();
    void readsReferences();
    void historyKeepsEveryPlace();
};

namespace {

// A few books' real sizes; other books are unknown, as with a chapter index that lacks them.
text::ReferenceLimits limits()
{
    // An empty optional from chapterCount means the size is unknown, not zero. The table shows the
    // difference: "Genesis 51" is refused with the range 1 to 50, while Nahum, which is not in the
    // list, is only held to chapters numbered from 1.
    text::ReferenceLimits made;
    made.chapterCount = [](const QString &book) -> std::optional<int> {
        const QHash<QString, int> counts = {{"Genesis", 50}, {"John", 21}, {"Psalms", 150}, {"Jude", 1}, {"1 Samuel", 31},
                                            {"Exodus", 40}, {"Revelation", 22}, {"Song of Solomon", 8}};
        // QHash::value gives 0 for a missing key, which would turn an unknown book into one with
        // no chapters, so membership is tested first.
        if (!counts.contains(book))
            return std::nullopt;
        return counts.value(book);
    };
    made.verseCount = [](const QString &book, int chapter) -> std::optional<int> {
        // John needs two chapters of different length. "John 3:16-4:2" is read as 3:16-36, the run
        // cut at the end of chapter 3, while "John 3:16-4:99" is refused by the 54 verses of
        // chapter 4.
        if (book == QLatin1String("John") && chapter == 3)
            return 36;
        if (book == QLatin1String("John") && chapter == 4)
            return 54;
        if (book == QLatin1String("Jude"))
            return 25;
        if (book == QLatin1String("Psalms") && chapter == 23)
            return 6;
        // Every other chapter has 30 verses, even in books chapterCount does not know. The "1 to
        // 30" expected for the 3 John row comes from here.
        return 30;
    };
    return made;
}

} // namespace

void TestReference::readsReferences_data()
{
    // The column names and types must match the QFETCH lines of readsReferences, and each row
    // streams its values in this order.
    QTest::addColumn<QString>("typed");
    // "Book chapter:verse-last" as referenceText writes it, or the start of the problem.
    QTest::addColumn<QString>("read");
    QTest::addColumn<QStringList>("candidates");
    const QStringList none;
    const struct
    {
        const char *typed;
        const char *read;
    } rows[] = {
        {"John 3:16", "John 3:16"},
        {"john 3.16", "John 3:16"},
        {"JOHN 3 16", "John 3:16"},
        {"John 3,16", "John 3:16"},
        {"  Jn3:16 ", "John 3:16"},
        {"Joh 3 : 16", "John 3:16"},
        {"Gen 1", "Genesis 1"},
        {"Ge 2", "Genesis 2"},
        {"gn 3", "Genesis 3"},
        {"Ex 20", "Exodus 20"},
        {"Exo 3", "Exodus 3"},
        {"1 Sam 17", "1 Samuel 17"},
        {"1Sa 17:4", "1 Samuel 17:4"},
        {"I Sam 3", "1 Samuel 3"},
        {"First Samuel 3", "1 Samuel 3"},
        {"ii kgs 2", "2 Kings 2"},
        {"Ps 23:1-4", "Psalms 23:1-4"},
        {"Psalm 23:1\u20134", "Psalms 23:1-4"},
        {"Pss 23", "Psalms 23"},
        {"Ps 23:2-2", "Psalms 23:2"},
        {"John 3:16-4:2", "John 3:16-36"},
        {"Song 2", "Song of Solomon 2"},
        {"Song of Songs 2:1", "Song of Solomon 2:1"},
        {"Qoh 1", "Ecclesiastes 1"},
        {"Revelations 21", "Revelation 21"},
        {"Rv 1", "Revelation 1"},
        {"Phil 4:13", "Philippians 4:13"},
        {"Phm 1", "Philemon 1:1"},
        {"Jude 5", "Jude 1:5"},
        {"Jude 1:5", "Jude 1:5"},
        {"Jude 3-5", "Jude 1:3-5"},
        {"3 Jn 4", "3 John 1:4"},
        {"Obad 3", "Obadiah 1:3"},
        {"Jude", "Jude"},
        {"Mark", "Mark 1"},
        {"Matt. 5.3", "Matthew 5:3"},
        {"Rom 8\n", "Romans 8"},
        {"\u200fJohn 3:16\u200e", "John 3:16"},
        {"John \u0663:\u0661\u0666", "John 3:16"},
        {"Lev 1-3", "Leviticus 1"},
        // Refused: nothing moves, and the sentence says why.
        {"", "Type a reference"},
        {"   ", "Type a reference"},
        {"0:0", "Start with the name of a book"},
        {"-1", "Start with the name of a book"},
        {"1 2 3", "Start with the name of a book"},
        {"Genesis 51", "Genesis has chapters 1 to 50."},
        {"Psalm 0", "Psalms has chapters 1 to 150."},
        {"John 3:99", "John 3 has verses 1 to 36."},
        {"John 3:0", "John 3 has verses 1 to 36."},
        {"John 3:16-4:99", "John 4 has verses 1 to 54."},
        {"Jude 2:1", "Jude has only one chapter."},
        {"Jude 26", "Jude 1 has verses 1 to 25."},
        {"3J0-8", "3 John 1 has verses 1 to 30."},
        {"Ps 23:4-1", "The run of verses ends before it begins."},
        {"John 3:16:1", "Write the chapter and verse"},
        {"Genesis 1:1-2:3-4", "Write the chapter and verse"},
        {"John 3::16", "Write the chapter and verse"},
        {"John 3#16", "\u201c#\u201d cannot be part of a reference."},
        {"Hezekiah 3", "There is no book called \u201cHezekiah\u201d."},
        {"5 John 1", "There is no book called \u201c5 John\u201d."},
        {"Nahum 0", "Chapters are numbered from 1."},
        {"Nahum 99999999999999", "99999999999999 is too large for a chapter or a verse."},
    };
    for (const auto &row : rows)
        QTest::newRow(row.typed) << QString::fromUtf8(row.typed) << QString::fromUtf8(row.read) << none;
    // A name that starts two books offers them; it never guesses.
    QTest::newRow("Jo") << "Jo 3:16" << "\u201cJo\u201d could be Joshua, Job, Joel, Jonah or John: type more of the name."
                        << QStringList({"Joshua", "Job", "Joel", "Jonah", "John"});
    // "Phil" starts both of these names too, yet the table above reads "Phil 4:13" as Philippians.
    // A short form in settled use thus wins over the list of candidates, and "Ph" is not one.
    QTest::newRow("Ph") << "Ph 2" << "\u201cPh\u201d could be Philippians or Philemon: type more of the name."
                        << QStringList({"Philippians", "Philemon"});
    QTest::newRow("Ju") << "ju" << "\u201cju\u201d could be Judges or Jude: type more of the name." << QStringList({"Judges", "Jude"});
    // The leading number belongs to the name, so 2 Chronicles and 2 Corinthians are not offered.
    QTest::newRow("1 C") << "1 C 13" << "\u201c1 C\u201d could be 1 Chronicles or 1 Corinthians: type more of the name."
                         << QStringList({"1 Chronicles", "1 Corinthians"});
    // The expected problem is the length and not an unknown book, though no book starts with a run
    // of J.
    QTest::newRow("10,000 characters") << QString(10'000, u'J') << "That is too long for a reference" << none;
}

void TestReference::readsReferences()
{
    QFETCH(QString, typed);
    QFETCH(QString, read);
    QFETCH(QStringList, candidates);
    const text::ReferenceReading reading = text::readReference(typed, limits());
    // The row does not say which outcome it wants. A reference refused by mistake still fails,
    // since its problem does not start with text like "John 3:16". The second column must not be
    // empty, because every string starts with the empty one and the check below would then pass
    // for any problem.
    if (reading.place) {
        QCOMPARE(text::referenceText(*reading.place), read);
        QVERIFY(reading.problem.isEmpty());
    } else {
        QVERIFY2(reading.problem.startsWith(read), qPrintable(reading.problem));
    }
    // Compared on both paths, so a reading that found its place must offer no candidates either.
    QCOMPARE(reading.candidates, candidates);
}

void TestReference::historyKeepsEveryPlace()
{
    text::History history;
    auto at = [](int chapter) { return Place{text::Version::Kjv, QStringLiteral("Psalms"), chapter}; };
    for (int chapter = 1; chapter <= 3; ++chapter)
        history.visit(at(chapter));
    history.visit(at(3)); // the place shown again adds nothing
    QCOMPARE(history.places().size(), 3);
    // back() moves and returns the new place: from 3 to 2, then to 1. The third call has nothing
    // behind it and returns empty without losing the position, as forward() then gives 2.
    QCOMPARE(history.back()->chapter, 2);
    QCOMPARE(history.back()->chapter, 1);
    QVERIFY(!history.back());
    QCOMPARE(history.forward()->chapter, 2);
    // Somewhere new drops the places ahead.
    history.visit(at(9));
    QVERIFY(!history.canGoForward());
    // Chapters 1 and 2 stay, 3 is dropped and 9 is added, so the size is 3 as before. Only the
    // last chapter shows that the list changed.
    QCOMPARE(history.places().size(), 3);
    QCOMPARE(history.places().last().chapter, 9);
    // Nothing else goes until the history is full; then the oldest goes.
    for (int chapter = 10; chapter < 10 + text::History::capacity; ++chapter)
        history.visit(at(chapter));
    QCOMPARE(history.places().size(), text::History::capacity);
    // The loop made as many visits as the history holds, so 1, 2 and 9 have all been pushed out.
    QCOMPARE(history.places().first().chapter, 10);
    QCOMPARE(history.places().last().chapter, 9 + text::History::capacity);
    // The recent chapters: the last ten different ones, newest first.
    QCOMPARE(history.recentChapters().size(), text::History::recentCount);
    QCOMPARE(history.recentChapters().first().chapter, 9 + text::History::capacity);
    // This place has a verse, and the recent list must hand it back with the chapter while keeping
    // its length.
    history.visit({text::Version::Kjv, QStringLiteral("Psalms"), 205, 3});
    QCOMPARE(history.recentChapters().first().verse, 3);
    QCOMPARE(history.recentChapters().size(), text::History::recentCount);
}

// The moc file below is included because the Q_OBJECT class is declared in a .cpp file, and it
// must come after that class.
QTEST_MAIN(TestReference)
#include "tst_reference.moc"
