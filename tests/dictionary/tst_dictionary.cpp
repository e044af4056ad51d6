/*
 * Checks the dictionary at two levels: the functions and the class that read bbldic.dat, and the
 * panel that shows its entries in the main window. The file tests write small files into temporary
 * folders and compare words, entries and error codes. Two tests read the shipped file instead, one
 * checking its form and its quotations, the other whether its texts fit their labels. The panel
 * tests build a Window on a folder, choose rows by mouse and compare six labels, three of which
 * repeat the other three.
 */
#include "dictionary/dictionaryfile.h"
#include "fakeservices.h"
#include "windowparts.h"
#include "fixture.h"
#include "platform/changelabel.h"
#include "shell/mainwindow.h"
#include "shippedverse.h"

#include <QAction>
#include <QDir>
#include <QFontMetrics>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

// A record is four quoted fields in a fixed order: word, definition, verse and reference. Longer
// test files are made by appending further records to these two.
const QByteArray twoWords = "\"let\",\"to hinder\",\"but was let hitherto\",\"Romans 1 13\"\r\n"
                            "\"wist\",\"knew\",\"wist ye not\",\"Luke 2 49\"\r\n";

// The main window on a data folder, with scripted services.
struct Window
{
    // Declared before the window because the constructor passes its services on; it is also
    // destroyed after the window.
    FakeServices fakes;
    std::unique_ptr<MainWindow> window;

    explicit Window(const QString &dataFolder) : window(std::make_unique<MainWindow>(fakes.services(), dataFolder))
    {
        // Clearing here lets a test count its own messages from zero.
        fakes.dialogs.messages.clear(); // the word that a bare test folder holds no books
    }
    template <typename T> T *child(const char *name) const { return WindowParts::find<T>(window.get(), name); }
    QString label(const char *name) const { return child<ChangeLabel>(name)->text(); }
    // A widget that does not exist yet counts as not shown. isHidden() is used because this struct
    // never calls show(), and isVisible() is false for children of a window that is not on screen.
    bool shown(const char *name) const
    {
        const QWidget *found = window->findChild<QWidget *>(QString::fromLatin1(name));
        return found && !found->isHidden();
    }
    // The three labels come first and their twins second, so in a correct result the second half
    // repeats the first.
    QStringList labels() const
    {
        QStringList texts;
        for (const char *name : {"dwd", "ddf", "dex", "dwd2", "ddf2", "dex2"})
            texts.append(label(name));
        return texts;
    }
    QStringList words() const
    {
        QStringList list;
        auto *lstd = child<QListWidget>("lstd");
        for (int i = 0; i < lstd->count(); ++i)
            list.append(lstd->item(i)->text());
        return list;
    }
    // Works by row and not by word, since the list may hold the same word twice. The row must
    // exist.
    void choose(int row) const
    {
        auto *lstd = child<QListWidget>("lstd");
        QTest::mouseClick(lstd->viewport(), Qt::LeftButton, {}, lstd->visualItemRect(lstd->item(row)).center());
    }
};

} // namespace

// There is no shared set-up: each test makes its own folder or uses the shipped one, so they do
// not depend on each other.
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
    void shippedEntriesFitTheirLabels();
    void panelLooksUpWords();
    void unknownWordsLeaveTheLabels();
    void missingFileIsReportedByName();
};

void TestDictionary::readWords_data()
{
    QTest::addColumn<QByteArray>("bytes"); // empty: no file at all
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<int>("error");
    // A default QByteArray is null, while QByteArray("") in the next row is empty but not null.
    // The test uses this to tell a missing file from an empty one.
    QTest::newRow("missing") << QByteArray() << QStringList() << dictionary::fileMissing;
    QTest::newRow("empty") << QByteArray("") << QStringList() << 0;
    QTest::newRow("blank") << QByteArray("  \r\n\r\n \n") << QStringList() << 0;
    QTest::newRow("two records") << twoWords << QStringList{"let", "wist"} << 0;
    QTest::newRow("LF only") << QByteArray(twoWords).replace("\r\n", "\n") << QStringList{"let", "wist"} << 0;
    // Cuts off the last two bytes, the CRLF; the final record still counts as whole.
    QTest::newRow("no final line end") << twoWords.chopped(2) << QStringList{"let", "wist"} << 0;
    QTest::newRow("duplicates stay") << twoWords + twoWords << QStringList{"let", "wist", "let", "wist"} << 0;
    // The third record has two fields of four. It is reported as an error, but the two words
    // before it are still returned.
    QTest::newRow("cut short") << twoWords + "\"trow\",\"think\"\r\n" << QStringList{"let", "wist"} << dictionary::recordCutShort;
    // A single missing closing quote leaves the last record without its four fields, and again the
    // earlier words survive.
    QTest::newRow("open quote runs to the end") << twoWords + "\"trow,\"think\",\"x\",\"y\"\r\n" << QStringList{"let", "wist"}
                                                << dictionary::recordCutShort;
    // Bytes 0x93 and 0x94 are curly quotation marks in Windows-1252. They must be decoded as part
    // of the word and not taken for the quotes around a field.
    QTest::newRow("Windows-1252") << QByteArray("\"\x93quick\x94\",\"living\",\"v\",\"r\"\r\n") << QStringList{"\u201cquick\u201d"} << 0;
    // The length is given because the constructor would otherwise stop at the NUL. The first field
    // takes 5 bytes, the other three 3 each, the commas 3 and the CRLF 2, which makes 19.
    QTest::newRow("NUL bytes") << QByteArray("\"a\0b\",\"d\",\"v\",\"r\"\r\n", 19) << QStringList{QString::fromUtf8("a\0b", 3)} << 0;
}

void TestDictionary::readWords()
{
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    // Only the row for the missing file has null bytes, so an empty file is still written.
    if (!bytes.isNull())
        fixture::writeFile(dir.path(), QStringLiteral("BBLDIC.DAT"), bytes); // found in any letter case
    const dictionary::WordList list = dictionary::readWords(dir.path());
    QTEST(list.words, "words");
    QTEST(list.error, "error");
}

// An empty definition stands for no match, so a row that expects a match needs a definition.
void TestDictionary::lookup_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("definition"); // empty: no match
    QTest::addColumn<QString>("example");
    const QByteArray bytes = twoWords + "\"let\",\"to allow\",\"let there be light\",\"Genesis 1 3\"\r\n\"bare\",\"carried\",\"she bare a son\",\"\"\r\n";
    // "let" is in the file twice, and the first record wins over "to allow". The example is the
    // verse, then a colon with one space before and two after, then the reference.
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
    // Checks first whether there is a match, so that the entry is read only when there is one.
    QCOMPARE(entry.has_value(), !definition.isEmpty());
    if (entry) {
        QCOMPARE(entry->definition, definition);
        QTEST(entry->example(), "example");
    }
    // A folder that does not exist gives no entry, whichever word is asked for.
    QVERIFY(!dictionary::lookup(dir.path() + QStringLiteral("/none"), word));
}

// A dictionary kept open sees every change of its file, also one of the same size made at
// once, and a file that went away.
void TestDictionary::changedFileIsReadAgain()
{
    QTemporaryDir dir;
    fixture::writeFile(dir.path(), dictionary::fileName, "\"let\",\"one\",\"v\",\"r\"\r\n");
    // This one object is used for all the changes below; a new one each time would not show
    // whether old contents are kept.
    dictionary::Dictionary dictionary(dir.path());
    QCOMPARE(dictionary.lookup(QStringLiteral("let"))->definition, QStringLiteral("one"));
    // "one" and "two" are equally long, so the file size does not give the change away.
    fixture::writeFile(dir.path(), dictionary::fileName, "\"let\",\"two\",\"v\",\"r\"\r\n");
    QCOMPARE(dictionary.lookup(QStringLiteral("let"))->definition, QStringLiteral("two"));
    fixture::writeFile(dir.path(), dictionary::fileName, "\"wist\",\"knew\",\"v\",\"r\"\r\n");
    QCOMPARE(dictionary.words().words, QStringList{"wist"});
    QVERIFY(!dictionary.lookup(QStringLiteral("let")));
    // After removal the object must forget the words it has already read, and not answer from
    // them.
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
    // A lower bound and not an exact number, so entries can be added without changing the test.
    QVERIFY2(list.words.size() >= 1200, qPrintable(QString::number(list.words.size())));
    const QByteArray bytes = fixture::fileBytes(dictionary::filePath(folder));
    // One CRLF for each word means one record to a line, with the last line ended too.
    QCOMPARE(bytes.count("\r\n"), list.words.size());
    // Four fields with two quotes each make 8 per record. A stray quotation mark inside a field
    // would upset the total.
    QCOMPARE(bytes.count('"'), list.words.size() * 8);
    // Strictly less, ignoring case, checks the order and rules out duplicates in one step,
    // including words that differ only in case.
    for (qsizetype i = 1; i < list.words.size(); ++i)
        QVERIFY2(list.words[i - 1].compare(list.words[i], Qt::CaseInsensitive) < 0, qPrintable(list.words[i]));
    for (const char *word : {"let", "prevent", "conversation", "charity", "quick", "meat", "wist", "trow", "spake", "smote", "slew",
                             "hither", "handmaid", "shekel", "hallowed", "raca", "maranatha", "sackbut", "dulcimer", "wot"})
        QVERIFY2(list.words.contains(QString::fromLatin1(word)), word);

    dictionary::Dictionary shipped(folder);
    for (const QString &word : list.words) {
        const auto entry = shipped.lookup(word);
        QVERIFY(entry);
        // The reference has to lead to a verse in the shipped text, and the quotation must equal
        // that verse exactly.
        const auto verse = fixture::shippedVerse(entry->reference);
        QVERIFY2(verse, qPrintable(word + u' ' + entry->reference));
        QCOMPARE(entry->verse, *verse);
        QVERIFY2(entry->verse.size() <= 280, qPrintable(word));
        // The word may not touch a letter on either side, so "let" is not found inside "letter".
        // It is escaped so that no character in it acts as a pattern. Case is ignored, as a word
        // can open a sentence.
        const QRegularExpression whole(QStringLiteral("(?<![A-Za-z])%1(?![A-Za-z])").arg(QRegularExpression::escape(word)),
                                       QRegularExpression::CaseInsensitiveOption);
        QVERIFY2(whole.match(entry->verse).hasMatch(), qPrintable(word));
        QVERIFY2(!entry->definition.isEmpty() && entry->definition.size() <= 180, qPrintable(word));
    }
}

// Every word, definition and example of the shipped file fits the label that shows it.
void TestDictionary::shippedEntriesFitTheirLabels()
{
    const QString folder = fixture::shippedDataFolder();
    Window w(folder);
    // The panel is opened first so that the labels are found and measured as it sets them up.
    w.child<QAction>("cc2")->trigger();
    QVERIFY(w.shown("frmd"));
    // Measures the text with the label's own font, wrapped to the label's inner width, and
    // compares both dimensions.
    const auto fits = [&](const char *name, const QString &text) {
        const auto *label = w.child<ChangeLabel>(name);
        const QRect room = label->contentsRect();
        // The result can be larger than the room passed in, and that is how overflow shows.
        // Wrapping breaks only between words, so a single word that is too long makes it too wide.
        const QRect needed = QFontMetrics(label->font()).boundingRect(room, Qt::AlignHCenter | Qt::TextWordWrap, text);
        return needed.height() <= room.height() && needed.width() <= room.width();
    };
    dictionary::Dictionary shipped(folder);
    for (const QString &word : shipped.words().words) {
        const auto entry = shipped.lookup(word);
        QVERIFY(entry);
        QVERIFY2(fits("dwd", entry->word), qPrintable(word));
        QVERIFY2(fits("ddf", entry->definition), qPrintable(word));
        QVERIFY2(fits("dex", entry->example()), qPrintable(word));
    }
}

// Goes through opening, two lookups, closing and opening again, once with the button and once
// through the menu.
void TestDictionary::panelLooksUpWords()
{
    QTemporaryDir dir;
    fixture::writeFile(dir.path(), dictionary::fileName, twoWords + "\"let\",\"to allow\",\"let there be light\",\"Genesis 1 3\"\r\n");
    Window w(dir.path());
    QTest::mouseClick(w.child<QPushButton>("Command17"), Qt::LeftButton);
    QVERIFY(w.shown("frmd"));
    // These are the texts shown until a word is chosen.
    QCOMPARE(w.labels(), (QStringList{"Word", "Definition", "used in a verce", "Word", "Definition", "used in a verce"}));
    QVERIFY(!w.child<QPushButton>("Command17")->isEnabled());
    QCOMPARE(w.words(), (QStringList{"let", "wist", "let"}));

    // The second "let" shows the first record; the twins follow their labels.
    w.choose(2);
    // Row 2 is the record "to allow", but the lookup goes by word and finds the first "let", so
    // "to hinder" is shown.
    QCOMPARE(w.label("dwd"), QStringLiteral("let"));
    QCOMPARE(w.label("ddf"), QStringLiteral("to hinder"));
    QCOMPARE(w.label("dex"), QStringLiteral("but was let hitherto :  Romans 1 13"));
    // Adding '2' gives the name of the twin, such as "dwd2"; the temporary name lives until the
    // call is done.
    for (const char *name : {"dwd", "ddf", "dex"})
        QCOMPARE(w.label((QByteArray(name) + '2').constData()), w.label(name));
    QVERIFY(!QGuiApplication::overrideCursor()); // the hourglass went with the lookup
    w.choose(1);
    QCOMPARE(w.label("ddf2"), QStringLiteral("knew"));

    // Closing keeps the list and the labels; opening again lists every word once.
    QTest::mouseClick(w.child<QPushButton>("Command19"), Qt::LeftButton);
    QVERIFY(!w.shown("frmd"));
    QVERIFY(w.child<QPushButton>("Command17")->isEnabled());
    QCOMPARE(w.label("dwd"), QStringLiteral("wist"));
    w.child<QAction>("cc2")->trigger();
    // Three words and not six: opening again replaces the rows and does not append to them.
    QCOMPARE(w.words(), (QStringList{"let", "wist", "let"}));
    // Opened through the menu, the panel leaves its button enabled, unlike the opening by click
    // above.
    QVERIFY(w.child<QPushButton>("Command17")->isEnabled());
}

// A listed word that the file no longer holds as it is listed (gone, or in another letter
// case) leaves all three labels on the word shown before.
void TestDictionary::unknownWordsLeaveTheLabels()
{
    QTemporaryDir dir;
    fixture::writeFile(dir.path(), dictionary::fileName, twoWords + "\"trow\",\"think\",\"I trow not\",\"Luke 17 9\"\r\n");
    Window w(dir.path());
    w.child<QAction>("cc2")->trigger();
    w.choose(0);
    // The list still shows let, wist and trow, while the file now holds only WIST. Each choice
    // below therefore fails in the lookup and not in the list.
    fixture::writeFile(dir.path(), dictionary::fileName, "\"WIST\",\"knew\",\"wist ye not\",\"Luke 2 49\"\r\n");
    const QStringList shown = w.labels();
    QCOMPARE(shown, (QStringList{"let", "to hinder", "but was let hitherto :  Romans 1 13", "let", "to hinder",
                                 "but was let hitherto :  Romans 1 13"}));
    // Row 1 is "wist", which does not match "WIST" because letter case counts.
    w.choose(1);
    QCOMPARE(w.labels(), shown);
    w.choose(2);
    QCOMPARE(w.labels(), shown);
    // With the file gone, even "let", the word still on the labels, cannot be looked up.
    QDir(dir.path()).remove(dictionary::fileName);
    w.choose(0);
    QCOMPARE(w.labels(), shown);
    // The hourglass has to be taken back when a lookup fails too, or it would stay on for the
    // whole application.
    QVERIFY(!QGuiApplication::overrideCursor());
}

// Tells a missing file, which is named in the message, from other faults, which are reported by
// number. In each case the panel stays closed.
void TestDictionary::missingFileIsReportedByName()
{
    QTemporaryDir dir;
    Window w(dir.path());
    QTest::mouseClick(w.child<QPushButton>("Command17"), Qt::LeftButton);
    QVERIFY(!w.shown("frmd"));
    // The button must stay usable after a failed opening, so that the user can try again.
    QVERIFY(w.child<QPushButton>("Command17")->isEnabled());
    QCOMPARE(w.fakes.dialogs.messages.size(), 1);
    QCOMPARE(w.fakes.dialogs.messages.first().text, QStringLiteral("bbldic.dat missing from ") + dir.path());
    QCOMPARE(w.fakes.beeper.beeps, 1);

    // A folder in the file's place, and a record cut short: the generic report; the words read
    // before the fault stay listed.
    QDir(dir.path()).mkdir(dictionary::fileName);
    w.child<QAction>("cc2")->trigger();
    QVERIFY(w.fakes.dialogs.messages.last().text.startsWith(QStringLiteral("An error (75 )")));
    QDir(dir.path()).rmdir(dictionary::fileName);
    // The last record ends after its first field, so reading stops there with "let" and "wist"
    // already taken.
    fixture::writeFile(dir.path(), dictionary::fileName, twoWords + "\"trow\"");
    w.child<QAction>("cc2")->trigger();
    QVERIFY(w.fakes.dialogs.messages.last().text.startsWith(QStringLiteral("An error (62 )")));
    QVERIFY(!w.shown("frmd"));
    QCOMPARE(w.words(), (QStringList{"let", "wist"}));
}

QTEST_MAIN(TestDictionary)
#include "tst_dictionary.moc"
