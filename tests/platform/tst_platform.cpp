#include "fixture.h"
#include "platform/records.h"
#include "platform/textfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace platform;

class TestPlatform : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void recordReader_data();
    void recordReader();
    void recordReaderStopsAtEnd();
    void recordLineRoundTrip();
    void lines_data();
    void lines();
    void decoding_data();
    void decoding();
    void namesIgnoreCase();
    void replaceKeepsOldFileOnFailure();
    void appendCreates();
    void leadingNumbers_data();
    void leadingNumbers();
};

void TestPlatform::recordReader_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("fields");

    QTest::newRow("quoted record") << "\"Arial\",\"10\",\"Regular\"\r\n" << QStringList{"Arial", "10", "Regular"};
    QTest::newRow("quoted comma") << "\"Times, Roman\",\"12\"\r\n" << QStringList{"Times, Roman", "12"};
    QTest::newRow("bare number") << "\"Genesis\",50\r\n\"Exodus\",40\r\n" << QStringList{"Genesis", "50", "Exodus", "40"};
    QTest::newRow("leading blanks and line ends") << "\r\n  \"Arial\" , 10 ,x\n" << QStringList{"Arial", "10", "x"};
    QTest::newRow("junk after quote skipped") << "\"a\"junk,\"b\"\r\n" << QStringList{"a", "b"};
    QTest::newRow("empty fields") << "a,,c" << QStringList{"a", "", "c"};
    QTest::newRow("line end separates") << "\"a\"\r\n\"b\"\n\"c\"" << QStringList{"a", "b", "c"};
    QTest::newRow("unclosed quote runs to end") << "\"abc, def" << QStringList{"abc, def"};
    QTest::newRow("trailing blanks trimmed") << "abc   ,d" << QStringList{"abc", "d"};
    QTest::newRow("nothing") << "  \r\n" << QStringList{};
}

void TestPlatform::recordReader()
{
    QFETCH(QString, text);
    QFETCH(QStringList, fields);
    RecordReader reader(text);
    QStringList got;
    QString field;
    while (reader.read(field))
        got.append(field);
    QCOMPARE(got, fields);
    QVERIFY(reader.atEnd());
}

void TestPlatform::recordReaderStopsAtEnd()
{
    RecordReader reader(QStringLiteral("\"Arial\",\"10\"\r\n"));
    QStringList fields{QStringLiteral("kept")};
    QVERIFY(!reader.read(3, fields));
    QCOMPARE(fields, QStringList{QStringLiteral("kept")});
}

void TestPlatform::recordLineRoundTrip()
{
    const QByteArray line = recordLine({QStringLiteral("Song of Solomon"), qint64(8), QStringLiteral("a, b")});
    QCOMPARE(line, QByteArray("\"Song of Solomon\",8,\"a, b\"\r\n"));
    RecordReader reader(QString::fromUtf8(line));
    QStringList fields;
    QVERIFY(reader.read(3, fields));
    QCOMPARE(fields, (QStringList{"Song of Solomon", "8", "a, b"}));
}

void TestPlatform::lines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("crlf") << "a\r\nb\r\n" << QStringList{"a", "b"};
    QTest::newRow("lf only") << "a\nb\n" << QStringList{"a", "b"};
    QTest::newRow("no final end") << "a\r\nb" << QStringList{"a", "b"};
    QTest::newRow("empty lines kept") << "a\r\n\r\nb\r\n" << QStringList{"a", "", "b"};
    QTest::newRow("empty text") << "" << QStringList{};
}

void TestPlatform::lines()
{
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    QCOMPARE(splitLines(text), lines);
    QString written;
    for (const QString &line : lines)
        written += QString::fromUtf8(textLine(line));
    QCOMPARE(splitLines(written), lines);
}

void TestPlatform::decoding_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("ascii") << QByteArray("In the beginning") << QStringLiteral("In the beginning");
    QTest::newRow("utf-8") << QByteArray("caf\xc3\xa9 \xe2\x80\x9cx\xe2\x80\x9d") << QStringLiteral("café “x”");
    QTest::newRow("bom dropped") << QByteArray("\xef\xbb\xbf" "abc") << QStringLiteral("abc");
    QTest::newRow("windows-1252") << QByteArray("caf\xe9 \x93x\x94 \x80") << QStringLiteral("café “x” €");
    QTest::newRow("unassigned byte") << QByteArray("a\x81z") << QStringLiteral("a\u0081z");
}

void TestPlatform::decoding()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(decodeText(bytes), text);
}

void TestPlatform::namesIgnoreCase()
{
    QTemporaryDir dir;
    fixture::writeFile(dir.path(), QStringLiteral("ORVEX.CFG"), "x");
    QCOMPARE(resolvePath(dir.path(), QStringLiteral("orvex.cfg")), dir.filePath(QStringLiteral("ORVEX.CFG")));
    QCOMPARE(resolvePath(dir.path(), QStringLiteral("missing.txt")), dir.filePath(QStringLiteral("missing.txt")));
    // The exact name wins over a case variant.
    fixture::writeFile(dir.path(), QStringLiteral("orvex.cfg"), "y");
    QCOMPARE(resolvePath(dir.path(), QStringLiteral("orvex.cfg")), dir.filePath(QStringLiteral("orvex.cfg")));
    // A writer reuses the spelling on disk instead of making a second file.
    QTemporaryDir other;
    fixture::writeFile(other.path(), QStringLiteral("Genesis.TXT"), "old");
    QVERIFY(replaceFile(resolvePath(other.path(), QStringLiteral("genesis.txt")), "new"));
    QCOMPARE(QDir(other.path()).entryList(QDir::Files), QStringList{QStringLiteral("Genesis.TXT")});
    QCOMPARE(fixture::fileBytes(other.filePath(QStringLiteral("Genesis.TXT"))), QByteArray("new"));
}

void TestPlatform::replaceKeepsOldFileOnFailure()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("orvex.cfg"));
    fixture::writeFile(dir.path(), QStringLiteral("orvex.cfg"), "old");
    {
        fixture::ReadOnlyFolder readOnly(dir.path());
        if (readOnly.writable())
            QSKIP("this process cannot make a folder read-only");
        QVERIFY(!replaceFile(path, "new"));
        QCOMPARE(fixture::fileBytes(path), QByteArray("old"));
    }
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("orvex.cfg")});
}

void TestPlatform::appendCreates()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bookschap.txt"));
    QVERIFY(appendBytes(path, "a\r\n"));
    QVERIFY(appendBytes(path, "b\r\n"));
    QCOMPARE(fixture::fileBytes(path), QByteArray("a\r\nb\r\n"));
    QVERIFY(!appendBytes(dir.filePath(QStringLiteral("no/such/folder/x.txt")), "a"));
    QVERIFY(removeFile(path));
    QVERIFY(removeFile(path));
}

void TestPlatform::leadingNumbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("number");
    QTest::newRow("plain") << "17" << 17;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("text") << "abc" << 0;
    QTest::newRow("number then text") << " 12abc" << 12;
    QTest::newRow("huge") << "99999999999999" << std::numeric_limits<int>::max();
}

void TestPlatform::leadingNumbers()
{
    QFETCH(QString, text);
    QFETCH(int, number);
    QCOMPARE(leadingNumber(text), number);
}

QTEST_GUILESS_MAIN(TestPlatform)
#include "tst_platform.moc"
