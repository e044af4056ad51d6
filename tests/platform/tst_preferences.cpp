/*
 * Checks how Preferences reads and writes its small file of key=value lines. The static parse is
 * fed raw bytes straight from a table; the other tests build a Preferences on a temporary folder.
 * Where a change must reach the disk, the file's bytes are compared or a second object is built on
 * the same folder, so a value held in memory alone would not pass. Bad input is expected to give a
 * fallback or a refusal.
 */
#include "platform/preferences.h"
#include "platform/textfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using platform::Preferences;

class TestPreferences : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void lenientRead_data();
    void lenientRead();
    void unreadableFilesGiveNothing_data();
    void unreadableFilesGiveNothing();
    void roundTripThroughTheFile();
    void refusesWhatALineCannotHold();
    void numbersAndFlagsFallBack();
};

// The count column is the number of distinct keys, not of lines: a=1 followed by a=2 gives one
// entry holding 2.
void TestPreferences::lenientRead_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("count");
    QTest::newRow("plain") << QByteArray("a=1\r\nb=2\r\n") << "b" << "2" << 2;
    QTest::newRow("blanks around") << QByteArray("  a =  x y \n") << "a" << "x y" << 1;
    QTest::newRow("last wins") << QByteArray("a=1\na=2\n") << "a" << "2" << 1;
    // Three lines drop out: one without an equals sign, one with an empty key and one of stray
    // bytes. The last line is split at its first equals sign, so its value is b=c.
    QTest::newRow("garbage lines skipped") << QByteArray("junk\n=3\n\xff\xfe\na=b=c\n") << "a" << "b=c" << 1;
    QTest::newRow("bare CR") << QByteArray("a=1\rb=2") << "a" << "1" << 2;
    // The byte EB followed by a plain l is not valid UTF-8, so the text has to be read as
    // windows-1252, where EB is ë.
    QTest::newRow("windows-1252") << QByteArray("name=No\xebl\n") << "name" << QStringLiteral("No\u00ebl") << 1;
    QTest::newRow("empty") << QByteArray() << "a" << "" << 0;
}

void TestPreferences::lenientRead()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(int, count);
    const auto values = Preferences::parse(bytes);
    QCOMPARE(values.value(key), value);
    QCOMPARE(values.size(), count);
}

void TestPreferences::unreadableFilesGiveNothing_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("missing") << "missing";
    QTest::newRow("a folder") << "folder";
    QTest::newRow("too large") << "large";
}

void TestPreferences::unreadableFilesGiveNothing()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    const QString path = dir.filePath(QString::fromLatin1(Preferences::fileName));
    if (kind == QLatin1String("folder"))
        QVERIFY(QDir(dir.path()).mkdir(QString::fromLatin1(Preferences::fileName)));
    // The readable first line makes this case strict: a file that is too large gives nothing at
    // all, not the part up to a limit. Leaving the block closes the file, so its bytes are on disk
    // before Preferences looks.
    if (kind == QLatin1String("large")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("a=1\n");
        file.write(QByteArray(2 * 1024 * 1024, 'x'));
    }
    Preferences preferences(dir.path());
    QVERIFY(preferences.values().isEmpty());
    QCOMPARE(preferences.value(QStringLiteral("a"), QStringLiteral("none")), QStringLiteral("none"));
    // Writing into a folder's place fails with a reason and loses nothing.
    if (kind == QLatin1String("folder")) {
        QString why;
        QVERIFY(!preferences.setValue(QStringLiteral("a"), QStringLiteral("1"), &why));
        QVERIFY(!why.isEmpty());
        QVERIFY(QFileInfo(path).isDir());
    }
}

void TestPreferences::roundTripThroughTheFile()
{
    QTemporaryDir dir;
    {
        Preferences preferences(dir.path());
        QVERIFY(preferences.setValue(QStringLiteral("reading.colours"), QStringLiteral("night")));
        QVERIFY(preferences.setValues({{QStringLiteral("a"), QStringLiteral("No\u00ebl \u00e9")}, {QStringLiteral("b"), QString()}}));
    }
    const auto bytes = platform::readBytes(dir.filePath(QString::fromLatin1(Preferences::fileName)));
    QVERIFY(bytes);
    // Keys come out sorted, lines end in CR LF, text is UTF-8 and an empty value keeps its line.
    // The colours key set first is still there, so setValues adds to the stored values and does
    // not replace them.
    QCOMPARE(*bytes, QByteArray("a=No\xc3\xabl \xc3\xa9\r\nb=\r\nreading.colours=night\r\n"));
    Preferences again(dir.path());
    QCOMPARE(again.value(QStringLiteral("reading.colours")), QStringLiteral("night"));
    QVERIFY(again.contains(QStringLiteral("b")));
    QVERIFY(again.remove(QStringLiteral("b")));
    // Another object reads the file while the first is still alive, so remove must have written
    // its change at once.
    QVERIFY(!Preferences(dir.path()).contains(QStringLiteral("b")));
}

void TestPreferences::refusesWhatALineCannotHold()
{
    QTemporaryDir dir;
    Preferences preferences(dir.path());
    QVERIFY(preferences.setValue(QStringLiteral("kept"), QStringLiteral("1")));
    QString why;
    QVERIFY(!preferences.setValue(QStringLiteral("x"), QStringLiteral("two\nlines"), &why));
    QVERIFY(!why.isEmpty());
    // Written out this would be the line a=b=1, which reads back as key a with value b=1.
    QVERIFY(!preferences.setValue(QStringLiteral("a=b"), QStringLiteral("1")));
    QVERIFY(!preferences.setValue(QStringLiteral(" "), QStringLiteral("1")));
    QCOMPARE(Preferences(dir.path()).values().size(), 1);
}

void TestPreferences::numbersAndFlagsFallBack()
{
    const auto values = Preferences::parse("n=12\nbig=99999999999\nneg=-3\nt=true\nf=0\nx=maybe\n");
    QTemporaryDir dir;
    Preferences preferences(dir.path());
    QVERIFY(preferences.setValues(values));
    QCOMPARE(preferences.intValue(QStringLiteral("n"), 5, 0, 20), 12);
    // 99999999999 does not fit an int and -3 lies below 0. Both give the fallback 5, not the
    // nearer limit of 20 or 0.
    QCOMPARE(preferences.intValue(QStringLiteral("big"), 5, 0, 20), 5);
    QCOMPARE(preferences.intValue(QStringLiteral("neg"), 5, 0, 20), 5);
    QCOMPARE(preferences.intValue(QStringLiteral("missing"), 5, 0, 20), 5);
    // For t and f the fallback is the opposite of the stored flag, so a stored value that was
    // ignored would show.
    QCOMPARE(preferences.boolValue(QStringLiteral("t"), false), true);
    QCOMPARE(preferences.boolValue(QStringLiteral("f"), true), false);
    QCOMPARE(preferences.boolValue(QStringLiteral("x"), true), true);
}

QTEST_GUILESS_MAIN(TestPreferences)
#include "tst_preferences.moc"
