/*
 * Checks how help texts are read and shown: the rich text reader, the file loader above it, the
 * choice of the page to open in a browser, and the topics that ship with the program. Table rows
 * hold the input and the expected text, and each test reads into a QTextDocument of its own. Where
 * formats matter, marked() turns the document into plain text with signs around the formatted
 * runs, so that one string comparison covers both. Browser starts go to a fake that records the
 * addresses.
 */
#include "fakeservices.h"
#include "fixture.h"
#include "help/helptopics.h"
#include "platform/richtext.h"
#include "platform/textfile.h"

#include <QDir>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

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
};

void TestHelp::richText_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("expected");
    // Opens the outer group that each row closes with its last brace. The font and colour tables
    // put "Arial" in front of every text, and none of it may show up in the result.
    const QByteArray head = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}{\\colortbl;\\red0\\green0\\blue0;}\r\n";
    // \line has to start a new block just as \par does; a line break inside a block would come out
    // as U+2028 and not as the expected line end.
    QTest::newRow("paragraphs") << head + "First\\par Second\\line Third}" << "First\nSecond\nThird";
    // One space after a control word belongs to the word and is dropped. After \b0 there are two,
    // so one remains as text.
    QTest::newRow("bold, italic, underline")
        << head + "a \\b bold\\b0  \\i it\\i0  \\ul line\\ulnone  z}" << "a *bold* /it/ _line_ z";
    QTest::newRow("groups restore the format") << head + "{\\b x{\\i y}z}w}" << "*x**/y/**z*w";
    QTest::newRow("plain resets") << head + "\\b\\i x\\plain y}" << "*/x/*y";
    QTest::newRow("hex bytes are Windows-1252") << head + "caf\\'e9 \\'93q\\'94}" << "café \u201cq\u201d";
    QTest::newRow("unicode with fallback") << head + "\\u8364?5 \\uc2\\u-3999xx!}" << "\u20ac5 \uf061!";
    QTest::newRow("unicode without fallback") << head + "\\uc0\\u233 t}" << "ét";
    QTest::newRow("escaped symbols") << head + "\\{a\\}\\\\b\\~c\\tab d}" << "{a}\\b\u00a0c\td";
    QTest::newRow("destinations skipped")
        << head + "{\\*\\generator Writer;}{\\info{\\title T}}{\\pict 0a0b}{\\header H}text}" << "text";
    // \bin6 takes the next six bytes as raw data: {, }, }, \, { and x. The brace after them closes
    // the picture group. A reader that counted the braces within the data would lose track of the
    // groups.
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
    // Closers without an opener are ignored, and text after the outermost group has ended is still
    // read.
    QTest::newRow("stray closers") << QByteArray("{\\rtf1 a}}}} b}") << "a b";
    QTest::newRow("backslash at the end") << QByteArray("{\\rtf1 a\\") << "a";
    // An incomplete hex escape loses its \' but keeps what follows as text: the 4 here, zz in the
    // next row.
    QTest::newRow("cut hex") << QByteArray("{\\rtf1 a\\'4") << "a4";
    QTest::newRow("bad hex") << QByteArray("{\\rtf1 a\\'zzb}") << "azzb";
    QTest::newRow("huge parameter") << QByteArray("{\\rtf1 \\u99999999999999999999 x\\uc99999999999 y}") << "y"; // x is the fallback of the first code
    QTest::newRow("overlong control word") << QByteArray("{\\rtf1 \\") + QByteArray(1000, 'q') + " z}" << "z";
    // A reader that called itself for each group would need 200000 nested calls here and could run
    // out of stack.
    QTest::newRow("nesting 200000 deep") << QByteArray("{\\rtf1 ") + QByteArray(200000, '{') + "x" + QByteArray(200000, '}') << "x";
    // Eleven bytes, counted out because the NUL would otherwise end the array after the a.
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
    // 0x93 and 0x94 are not valid UTF-8 here, so the text is read as Windows-1252, where they are
    // curly quotes.
    QTest::newRow("plain Windows-1252") << QByteArray("\x93quoted\x94") << true << "\u201cquoted\u201d";
    // The leading space makes the difference: rich text is recognised at the very start of the
    // file, so this stays plain, with its control words shown.
    QTest::newRow("plain text holding rtf later") << QByteArray(" {\\rtf1 \\b x}") << true << " {\\rtf1 \\b x}";
    QTest::newRow("rich text") << QByteArray("{\\rtf1 \\b Bold\\b0\\par next}") << true << "Bold\nnext";
    QTest::newRow("empty") << QByteArray("") << true << "";
    QTest::newRow("missing") << QByteArray() << false << "before";
    // A file of 10485760 bytes is refused, and like a missing file it leaves the document as it
    // was.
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
    // Shows whether a load touched the document: a failed one must leave this text, while an empty
    // file replaces it with nothing.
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
    // The scheme is recognised in any letter case, and the address is passed on unchanged.
    QTest::newRow("scheme in capitals") << "HTTPS://EXAMPLE.ORG" << true << "HTTPS://EXAMPLE.ORG" << true;
    QTest::newRow("file address") << "file:///tmp/page.html" << true << "file:///tmp/page.html" << true;
    QTest::newRow("no scheme") << "www.example.org" << true << "default" << true;
    QTest::newRow("empty") << "" << true << "default" << true;
    // A failed start is returned as false. The address was tried once, with no second attempt on
    // the default page.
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
    // The whole list is compared, so a second start or a missing one fails as well as a wrong
    // address.
    QCOMPARE(browser.opened, QStringList{opened == u"default" ? addresses.defaultPage : opened});
}

void TestHelp::shippedTopics()
{
    const QString folder = fixture::shippedDataFolder();
    QStringList files;
    for (int i = 0; i < int(help::topics.size()); ++i) {
        QTextDocument document;
        QVERIFY2(help::loadTopic(i, folder, document), help::topics[size_t(i)].file);
        // Words are runs of characters between white space, counted in the text as shown, so
        // control words in a file do not add to the 150 to 400 allowed.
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

QTEST_MAIN(TestHelp)
#include "tst_help.moc"
