/*
 * Tests the rich text reader, the loading of text files, the choice of page for the web browser,
 * and the help panel and menu entries of the main window. The first three run from data rows: a
 * _data slot fills a table, and the slot of the same name runs once for each row. The window tests
 * build a Window over a temporary folder, work controls found by object name, and read the outcome
 * from the help text and from what the fake services recorded. One test checks the shipped topics
 * against the topic table and the source folder.
 */
#include "fakeservices.h"
#include "fixture.h"
#include "help/helptopics.h"
#include "platform/richtext.h"
#include "platform/textfile.h"
#include "shell/mainwindow.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QUrl>
#include <memory>

namespace {

// The document's text with its formats marked: *bold*, /italic/, _underline_, one line a
// paragraph.
QString marked(const QTextDocument &document)
{
    QStringList paragraphs;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QString line;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            QString text = fragment.text();
            if (format.fontUnderline())
                text = u'_' + text + u'_';
            if (format.fontItalic())
                text = u'/' + text + u'/';
            if (format.fontWeight() >= QFont::Bold)
                text = u'*' + text + u'*';
            line += text;
        }
        paragraphs.append(line);
    }
    return paragraphs.join(u'\n');
}

// A main window running on fake services. The fakes must be declared before the window: members
// are built in that order, so they exist when services() is called, and they are destroyed after
// the window that was given them.
struct Window
{
    FakeServices fakes;
    std::unique_ptr<MainWindow> window;

    explicit Window(const QString &dataFolder) : window(std::make_unique<MainWindow>(fakes.services(), dataFolder))
    {
        // Drops whatever was reported while the window was being built, so a test can count the
        // messages its own actions cause.
        fakes.dialogs.messages.clear();
    }
    template <typename T> T *child(const QString &name) const
    {
        T *found = window->findChild<T *>(name);
        // qFatal ends the run, so callers can use the pointer without testing it for null.
        if (!found)
            qFatal("no control named %s", qPrintable(name));
        return found;
    }
    void topic(int index) const
    {
        QTest::mouseClick(child<QLabel>(QStringLiteral("lblhp(%1)").arg(index)), Qt::LeftButton);
    }
    QString shown() const { return child<QTextEdit>(QStringLiteral("txthelp"))->toPlainText(); }
    bool visible(const char *name) const
    {
        // isHidden asks about the widget's own state, whereas isVisible would also need its
        // parents to be on screen. A name that finds nothing counts as not visible.
        const QWidget *found = window->findChild<QWidget *>(QString::fromLatin1(name));
        return found && !found->isHidden();
    }
};

} // namespace

class TestHelp : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void richText_data();
    void richText();
    void richTextGarbage_data();
    void richTextGarbage();
    void loadFile_data();
    void loadFile();
    void openBrowser_data();
    void openBrowser();
    void shippedTopics();
    void panelShowsTopics();
    void aboutAndWebPages();
};

void TestHelp::richText_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("expected");
    // The font and colour tables hold text such as Arial that must not reach the document, so each
    // row built on this head also checks that they are skipped.
    const QByteArray head = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}{\\colortbl;\\red0\\green0\\blue0;}\r\n";
    QTest::newRow("paragraphs") << head + "First\\par Second\\line Third}" << "First\nSecond\nThird";
    QTest::newRow("bold, italic, underline")
        << head + "a \\b bold\\b0  \\i it\\i0  \\ul line\\ulnone  z}" << "a *bold* /it/ _line_ z";
    // y inherits bold from the outer group and adds italic. Its closing brace takes away the
    // italic alone, so z is still bold, and w after the outer group is plain.
    QTest::newRow("groups restore the format") << head + "{\\b x{\\i y}z}w}" << "*x**/y/**z*w";
    QTest::newRow("plain resets") << head + "\\b\\i x\\plain y}" << "*/x/*y";
    // Bytes 93 and 94 are curly quotes in Windows-1252 but control characters in Latin-1, so this
    // row tells the two apart.
    QTest::newRow("hex bytes are Windows-1252") << head + "caf\\'e9 \\'93q\\'94}" << "café \u201cq\u201d";
    QTest::newRow("unicode with fallback") << head + "\\u8364?5 \\uc2\\u-3999xx!}" << "\u20ac5 \uf061!";
    QTest::newRow("unicode without fallback") << head + "\\uc0\\u233 t}" << "ét";
    // The doubled backslash gives a literal one, so the b after it is text and does not switch on
    // bold.
    QTest::newRow("escaped symbols") << head + "\\{a\\}\\\\b\\~c\\tab d}" << "{a}\\b\u00a0c\td";
    QTest::newRow("destinations skipped")
        << head + "{\\*\\generator Writer;}{\\info{\\title T}}{\\pict 0a0b}{\\header H}text}" << "text";
    // The six bytes after the space are {, }, }, \, { and x. They must be passed over by count:
    // read as syntax, their braces would upset the nesting. The next brace then closes the picture
    // group.
    QTest::newRow("binary data with braces")
        << head + "{\\pict\\bin6 {}}\\{x}after}" << "after";
    QTest::newRow("unknown control words vanish") << head + "\\pard\\sa200\\fs24\\lang1033 word}" << "word";
    QTest::newRow("line ends in the source are no text") << head + "one\r\ntwo\ntogether}" << "onetwotogether";
}

void TestHelp::richText()
{
    QFETCH(QByteArray, rtf);
    QTextDocument document;
    platform::readRichText(rtf, document);
    QTEST(marked(document), "expected");
}

// Broken rich text gives some text and returns; it never hangs or crashes.
void TestHelp::richTextGarbage_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("expected");
    QTest::newRow("unclosed groups") << QByteArray("{\\rtf1{\\b open{\\i deeper") << "opendeeper";
    // Text after the outermost group has closed is still read, and closers without an opener are
    // ignored.
    QTest::newRow("stray closers") << QByteArray("{\\rtf1 a}}}} b}") << "a b";
    QTest::newRow("backslash at the end") << QByteArray("{\\rtf1 a\\") << "a";
    // The broken escape loses its backslash and apostrophe, while what follows them stays as text:
    // the 4 here, zz in the next row.
    QTest::newRow("cut hex") << QByteArray("{\\rtf1 a\\'4") << "a4";
    QTest::newRow("bad hex") << QByteArray("{\\rtf1 a\\'zzb}") << "azzb";
    QTest::newRow("huge parameter") << QByteArray("{\\rtf1 \\u99999999999999999999 x\\uc99999999999 y}") << "y"; // x is the fallback of the first code
    QTest::newRow("overlong control word") << QByteArray("{\\rtf1 \\") + QByteArray(1000, 'q') + " z}" << "z";
    // A reader that called itself for each brace could run out of stack at this depth.
    QTest::newRow("nesting 200000 deep") << QByteArray("{\\rtf1 ") + QByteArray(200000, '{') + "x" + QByteArray(200000, '}') << "x";
    // The lengths are given because a plain C string would end at the NUL: 11 bytes go in, 3
    // characters come out.
    QTest::newRow("NUL bytes") << QByteArray("{\\rtf1 a\0b}", 11) << QString::fromUtf8("a\0b", 3);
}

void TestHelp::richTextGarbage()
{
    QFETCH(QByteArray, rtf);
    QTextDocument document;
    platform::readRichText(rtf, document);
    QTEST(document.toPlainText(), "expected");
}

void TestHelp::loadFile_data()
{
    QTest::addColumn<QByteArray>("bytes"); // null: no file
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain UTF-8") << QByteArray("Line one\r\nline \xc3\xa9 two\r\n") << true << "Line one\nline é two\n";
    // Byte 93 cannot start a UTF-8 character, so the file has to be read as Windows-1252.
    QTest::newRow("plain Windows-1252") << QByteArray("\x93quoted\x94") << true << "\u201cquoted\u201d";
    // The leading space keeps the file from starting with the rich text signature, so its control
    // words are shown as they stand.
    QTest::newRow("plain text holding rtf later") << QByteArray(" {\\rtf1 \\b x}") << true << " {\\rtf1 \\b x}";
    QTest::newRow("rich text") << QByteArray("{\\rtf1 \\b Bold\\b0\\par next}") << true << "Bold\nnext";
    // An empty array is not a null one, so this row does write a file, of zero bytes, and loading
    // it clears the document.
    QTest::newRow("empty") << QByteArray("") << true << "";
    QTest::newRow("missing") << QByteArray() << false << "before";
    QTest::newRow("10 MB") << QByteArray(10 * 1024 * 1024, 'x') << false << "before";
}

void TestHelp::loadFile()
{
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("topic.txt"));
    if (!bytes.isNull())
        fixture::writeFile(dir.path(), QStringLiteral("topic.txt"), bytes);
    QTextDocument document;
    // Text that a failed load must leave in place; the rows for the missing and the 10 MB file
    // expect to find it again.
    document.setPlainText(QStringLiteral("before"));
    QTEST(platform::loadRichTextFile(path, document), "loaded");
    QTEST(document.toPlainText(), "expected");
    // A folder in the file's place cannot be loaded either.
    QVERIFY(!platform::loadRichTextFile(dir.path(), document));
}

void TestHelp::openBrowser_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("browserStarts");
    QTest::addColumn<QString>("opened"); // "default": the default page
    QTest::addColumn<bool>("result");
    QTest::newRow("web address") << "http://example.org/" << true << "http://example.org/" << true;
    QTest::newRow("scheme in capitals") << "HTTPS://EXAMPLE.ORG" << true << "HTTPS://EXAMPLE.ORG" << true;
    QTest::newRow("file address") << "file:///tmp/page.html" << true << "file:///tmp/page.html" << true;
    QTest::newRow("no scheme") << "www.example.org" << true << "default" << true;
    QTest::newRow("empty") << "" << true << "default" << true;
    // The failure is passed back, and the default page is not tried in its place.
    QTest::newRow("browser cannot start") << "http://example.org/" << false << "http://example.org/" << false;
}

void TestHelp::openBrowser()
{
    QFETCH(QString, address);
    QFETCH(bool, browserStarts);
    QFETCH(QString, opened);
    FakeBrowser browser;
    browser.succeeds = browserStarts;
    const help::WebAddresses addresses = help::webAddresses(QStringLiteral("/data"));
    QTEST(help::OpenBrowser(browser, address, addresses), "result");
    // Comparing the whole list also checks that the browser was asked exactly once.
    QCOMPARE(browser.opened, QStringList{opened == u"default" ? addresses.defaultPage : opened});
}

void TestHelp::shippedTopics()
{
    const QString folder = fixture::shippedDataFolder();
    QStringList files;
    for (int i = 0; i < int(help::topics.size()); ++i) {
        QTextDocument document;
        QVERIFY2(help::loadTopic(i, folder, document), help::topics[size_t(i)].file);
        // Words are runs of characters between white space, counted after loading, so rich text
        // codes do not add to them. Both limits, 150 and 400, are allowed.
        const qsizetype words = document.toPlainText().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts).size();
        QVERIFY2(words >= 150 && words <= 400, help::topics[size_t(i)].file);
        files << QString::fromLatin1(help::topics[size_t(i)].file);
    }
    // One table: every topic written for the program is in it, once.
    QStringList sources = QDir(QStringLiteral(VELTARA_SOURCE_DIR "/tools/content/help")).entryList({QStringLiteral("*.txt")});
    // The table has its own order, so both lists are sorted before they are compared.
    sources.sort();
    files.sort();
    QCOMPARE(files, sources);
    QCOMPARE(QSet<QString>(files.begin(), files.end()).size(), files.size());
    for (const char *page : {"veltara.html", "author.html"})
        QVERIFY2(fixture::fileBytes(QDir(folder).filePath(QString::fromLatin1(page))).contains("public domain"), page);
}

void TestHelp::panelShowsTopics()
{
    QTemporaryDir dir;
    for (const help::Topic &topic : help::topics)
        fixture::writeFile(dir.path(), QString::fromLatin1(topic.file), QByteArray("Help on ") + topic.caption);
    // The two special cases of this test: paint.txt is the missing file behind label 7, and
    // pictures.txt, rewritten below as rich text, is the one behind label 3. The loop over the
    // labels passes over both.
    QFile::remove(dir.filePath(QStringLiteral("paint.txt")));
    fixture::writeFile(dir.path(), QStringLiteral("pictures.txt"), "{\\rtf1 \\b Pictures\\b0\\par under the text}");
    Window w(dir.path());

    QTest::mouseClick(w.child<QPushButton>(QStringLiteral("Command2")), Qt::LeftButton); // locks the buttons
    w.child<QAction>(QStringLiteral("xh2"))->trigger();
    QVERIFY(w.visible("frmhelp"));
    QCOMPARE(w.shown(), help::aboutText());
    for (int i = 0; i < int(help::labelledTopics); ++i) {
        QCOMPARE(w.child<QLabel>(QStringLiteral("lblhp(%1)").arg(i))->text(), QString::fromLatin1(help::topics[size_t(i)].caption));
        if (i == 3 || i == 7)
            continue;
        w.topic(i);
        QCOMPARE(w.shown(), QStringLiteral("Help on ") + QString::fromLatin1(help::topics[size_t(i)].caption));
    }
    w.topic(3);
    QCOMPARE(w.shown(), QStringLiteral("Pictures\nunder the text"));
    w.topic(7); // missing: the text stays
    QCOMPARE(w.shown(), QStringLiteral("Pictures\nunder the text"));
    // The topics without a label are chosen from the list of more topics, in table order.
    auto *more = w.child<QComboBox>(QStringLiteral("moreHelpTopics"));
    QCOMPARE(more->count(), int(help::topics.size() - help::labelledTopics));
    for (int row = 0; row < more->count(); ++row) {
        // The list continues where the labels stop, so row 0 is the topic at index labelledTopics.
        const help::Topic &topic = help::topics[help::labelledTopics + size_t(row)];
        QCOMPARE(more->itemText(row), QString::fromLatin1(topic.caption));
        more->setCurrentIndex(row);
        // Setting the index from code does not emit activated, which Qt keeps for a choice by the
        // user, so the test emits it itself.
        emit more->activated(row);
        QCOMPARE(w.shown(), QStringLiteral("Help on ") + QString::fromLatin1(topic.caption));
    }
    // Leaves a text different from the last one in the list, so the check after reopening shows
    // that this choice was kept.
    w.topic(3);

    // Close unlocks the buttons that another panel locked; the topic is still there on reopening.
    QTest::mouseClick(w.child<QPushButton>(QStringLiteral("Command44")), Qt::LeftButton);
    QVERIFY(!w.visible("frmhelp"));
    // Command17 stands for the buttons that Command2 locked.
    QVERIFY(w.child<QPushButton>(QStringLiteral("Command17"))->isEnabled());
    w.child<QAction>(QStringLiteral("xh2"))->trigger();
    QCOMPARE(w.shown(), QStringLiteral("Pictures\nunder the text"));
    // The hidden second closer only hides.
    QTest::mouseClick(w.child<QPushButton>(QStringLiteral("Command2")), Qt::LeftButton);
    w.child<QPushButton>(QStringLiteral("Command4"))->click();
    QVERIFY(!w.visible("frmhelp"));
    // Unlike Command44, this closer leaves the lock set by Command2 in force.
    QVERIFY(!w.child<QPushButton>(QStringLiteral("Command17"))->isEnabled());
    // Choosing the topic whose file is missing brought up no message either.
    QVERIFY(w.fakes.dialogs.messages.isEmpty());
}

void TestHelp::aboutAndWebPages()
{
    QTemporaryDir dir;
    Window w(dir.path());
    w.child<QAction>(QStringLiteral("xh1"))->trigger();
    QCOMPARE(w.fakes.dialogs.messages.size(), 1);
    QCOMPARE(w.fakes.dialogs.messages.first().text, help::aboutText());
    QCOMPARE(w.fakes.dialogs.messages.first().title, QStringLiteral("ORVEX"));
    QVERIFY(help::aboutText().contains(QStringLiteral("Internet")));
    QVERIFY(QRegularExpression(QStringLiteral("^\\d+\\.\\d+$")).match(help::versionNumber()).hasMatch());
    QVERIFY(help::aboutText().startsWith(QStringLiteral("Veltara 2, version ") + help::versionNumber() + u'\n'));

    auto *webb1 = w.child<QAction>(QStringLiteral("webb1"));
    auto *webb2 = w.child<QAction>(QStringLiteral("webb2"));
    QVERIFY(webb1->isEnabled() && webb2->isEnabled());
    webb1->trigger();
    // Still the one message from the about entry: a page that opens is not reported.
    QCOMPARE(w.fakes.dialogs.messages.size(), 1);
    w.fakes.browser.succeeds = false; // no browser starts: the user is told, with the page
    webb2->trigger();
    const QString mainPage = QUrl::fromLocalFile(dir.filePath(QStringLiteral("author.html"))).toString();
    // The fake also records the address it failed to open, so both pages are listed, in the order
    // they were asked for.
    QCOMPARE(w.fakes.browser.opened,
             (QStringList{QUrl::fromLocalFile(dir.filePath(QStringLiteral("veltara.html"))).toString(), mainPage}));
    QCOMPARE(w.fakes.dialogs.messages.size(), 2);
    QCOMPARE(w.fakes.dialogs.messages.last().text, QStringLiteral("No web browser could be started to open the page %1.").arg(mainPage));
    QCOMPARE(w.fakes.dialogs.messages.last().title, QStringLiteral("ORVEX"));
    QCOMPARE(w.fakes.beeper.beeps, 0);
}

QTEST_MAIN(TestHelp)
#include "tst_help.moc"
