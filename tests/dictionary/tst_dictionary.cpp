/*
 * Runs the dictionary reader on small files written to a temporary folder, then on the file that
 * ships with the program. The _data slots fill tables whose rows QTest feeds one at a time to the
 * slot of the same name, which makes a fresh folder, reads from it and compares words, error code
 * or entry. Two further slots keep a Dictionary object open over several lookups, one while its
 * file changes and one to walk through the shipped words.
 */
#include "dictionary/dictionaryfile.h"
#include "fixture.h"
#include "shippedverse.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// One record a line, four quoted fields: word, definition, verse, reference. Tests append records
// to this text or chop its last two bytes, so it has to end in CR LF.
const QByteArray twoWords = "\"let\",\"to hinder\",\"but was let hitherto\",\"Romans 1 13\"\r\n"
                            "\"wist\",\"knew\",\"wist ye not\",\"Luke 2 49\"\r\n";

} // namespace

class TestDictionary : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void readWords_data();
    void readWords();
    void lookup_data();
    void lookup();
    void changedFileIsReadAgain();
    void shippedDictionary();
};

void TestDictionary::readWords_data()
{
    QTest::addColumn<QByteArray>("bytes"); // empty: no file at all
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<int>("error");
    QTest::newRow("missing") << QByteArray() << QStringList() << dictionary::fileMissing;
    QTest::newRow("empty") << QByteArray("") << QStringList() << 0;
    QTest::newRow("blank") << QByteArray("  \r\n\r\n \n") << QStringList() << 0;
    QTest::newRow("two records") << twoWords << QStringList{"let", "wist"} << 0;
    QTest::newRow("LF only") << QByteArray(twoWords).replace("\r\n", "\n") << QStringList{"let", "wist"} << 0;
    QTest::newRow("no final line end") << twoWords.chopped(2) << QStringList{"let", "wist"} << 0;
    QTest::newRow("duplicates stay") << twoWords + twoWords << QStringList{"let", "wist", "let", "wist"} << 0;
    // Two of four fields are there. The faulty record adds no word, but the two read before it are
    // still returned beside the error.
    QTest::newRow("cut short") << twoWords + "\"trow\",\"think\"\r\n" << QStringList{"let", "wist"} << dictionary::recordCutShort;
    // Seven quote marks: paired from the left, the last one, after y, opens a field that no mark
    // closes.
    QTest::newRow("open quote runs to the end") << twoWords + "\"trow,\"think\",\"x\",\"y\"\r\n" << QStringList{"let", "wist"}
                                                << dictionary::recordCutShort;
    QTest::newRow("Windows-1252") << QByteArray("\"\x93quick\x94\",\"living\",\"v\",\"r\"\r\n") << QStringList{"\u201cquick\u201d"} << 0;
    // The length is given because a QByteArray built from the pointer alone would end at the NUL.
    // The first field takes 5 bytes, the other three 4 each with their commas, the line end 2: 19.
    QTest::newRow("NUL bytes") << QByteArray("\"a\0b\",\"d\",\"v\",\"r\"\r\n", 19) << QStringList{QString::fromUtf8("a\0b", 3)} << 0;
}

void TestDictionary::readWords()
{
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    // Null and empty differ here: QByteArray() leaves the folder bare, while QByteArray("") writes
    // a file of no bytes, which must read as no words and error 0.
    if (!bytes.isNull())
        fixture::writeFile(dir.path(), QStringLiteral("BBLDIC.DAT"), bytes); // found in any letter case
    const dictionary::WordList list = dictionary::readWords(dir.path());
    QTEST(list.words, "words");
    QTEST(list.error, "error");
}

void TestDictionary::lookup_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("definition"); // empty: no match
    QTest::addColumn<QString>("example");
    const QByteArray bytes = twoWords + "\"let\",\"to allow\",\"let there be light\",\"Genesis 1 3\"\r\n\"bare\",\"carried\",\"she bare a son\",\"\"\r\n";
    QTest::newRow("first of duplicates") << "let" << "to hinder" << "but was let hitherto :  Romans 1 13";
    QTest::newRow("second word") << "wist" << "knew" << "wist ye not :  Luke 2 49";
    QTest::newRow("letter case counts") << "Let" << "" << "";
    QTest::newRow("not in the file") << "trow" << "" << "";
    QTest::newRow("empty reference keeps the colon") << "bare" << "carried" << "she bare a son :  ";
}

void TestDictionary::lookup()
{
    QFETCH(QString, word);
    QFETCH(QString, definition);
    QTemporaryDir dir;
    fixture::writeFile(dir.path(), dictionary::fileName,
                       twoWords + "\"let\",\"to allow\",\"let there be light\",\"Genesis 1 3\"\r\n\"bare\",\"carried\",\"she bare a son\",\"\"\r\n");
    const auto entry = dictionary::lookup(dir.path(), word);
    // An empty expected definition stands for no match. That works because all four records
    // written above have a definition.
    QCOMPARE(entry.has_value(), !definition.isEmpty());
    if (entry) {
        QCOMPARE(entry->definition, definition);
        QTEST(entry->example(), "example");
    }
    QVERIFY(!dictionary::lookup(dir.path() + QStringLiteral("/none"), word));
}

// A dictionary kept open sees every change of its file, also one of the same size made at
// once, and a file that went away.
void TestDictionary::changedFileIsReadAgain()
{
    QTemporaryDir dir;
    fixture::writeFile(dir.path(), dictionary::fileName, "\"let\",\"one\",\"v\",\"r\"\r\n");
    // The object shares its name with the namespace. A name before :: is not looked up among
    // variables, so dictionary::filePath below still means the namespace.
    dictionary::Dictionary dictionary(dir.path());
    QCOMPARE(dictionary.lookup(QStringLiteral("let"))->definition, QStringLiteral("one"));
    // "one" and "two" are equally long, so the file size cannot give the change away.
    fixture::writeFile(dir.path(), dictionary::fileName, "\"let\",\"two\",\"v\",\"r\"\r\n");
    QCOMPARE(dictionary.lookup(QStringLiteral("let"))->definition, QStringLiteral("two"));
    fixture::writeFile(dir.path(), dictionary::fileName, "\"wist\",\"knew\",\"v\",\"r\"\r\n");
    QCOMPARE(dictionary.words().words, QStringList{"wist"});
    QVERIFY(!dictionary.lookup(QStringLiteral("let")));
    QFile::remove(dictionary::filePath(dir.path()));
    QCOMPARE(dictionary.words().error, dictionary::fileMissing);
    QVERIFY(!dictionary.lookup(QStringLiteral("wist")));
}

// The shipped file: every record whole on its own line, sorted, no word twice, every verse
// quoted exactly from the shipped KJV and holding its word.
void TestDictionary::shippedDictionary()
{
    const QString folder = fixture::shippedDataFolder();
    const dictionary::WordList list = dictionary::readWords(folder);
    QCOMPARE(list.error, 0);
    QVERIFY2(list.words.size() >= 1200, qPrintable(QString::number(list.words.size())));
    const QByteArray bytes = fixture::fileBytes(dictionary::filePath(folder));
    QCOMPARE(bytes.count("\r\n"), list.words.size());
    // Four fields with two marks each: 1200 records need 9600. A stray quote mark inside a text
    // breaks the sum.
    QCOMPARE(bytes.count('"'), list.words.size() * 8);
    // Strictly less between neighbours also excludes duplicates, even those that differ just in
    // letter case.
    for (qsizetype i = 1; i < list.words.size(); ++i)
        QVERIFY2(list.words[i - 1].compare(list.words[i], Qt::CaseInsensitive) < 0, qPrintable(list.words[i]));
    for (const char *word : {"let", "prevent", "conversation", "charity", "quick", "meat", "wist", "trow", "spake", "smote", "slew",
                             "hither", "handmaid", "shekel", "hallowed", "raca", "maranatha", "sackbut", "dulcimer", "wot"})
        QVERIFY2(list.words.contains(QString::fromLatin1(word)), word);

    dictionary::Dictionary shipped(folder);
    for (const QString &word : list.words) {
        const auto entry = shipped.lookup(word);
        QVERIFY(entry);
        const auto verse = fixture::shippedVerse(entry->reference);
        QVERIFY2(verse, qPrintable(word + u' ' + entry->reference));
        QCOMPARE(entry->verse, *verse);
        QVERIFY2(entry->verse.size() <= 280, qPrintable(word));
        // Only ASCII letters count as part of a word here: "let" is found in "let," but not in
        // "letter". The word is escaped so that punctuation in it is matched literally.
        const QRegularExpression whole(QStringLiteral("(?<![A-Za-z])%1(?![A-Za-z])").arg(QRegularExpression::escape(word)),
                                       QRegularExpression::CaseInsensitiveOption);
        QVERIFY2(whole.match(entry->verse).hasMatch(), qPrintable(word));
        QVERIFY2(!entry->definition.isEmpty() && entry->definition.size() <= 180, qPrintable(word));
    }
}

QTEST_GUILESS_MAIN(TestDictionary)
#include "tst_dictionary.moc"
