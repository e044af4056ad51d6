/*
 * Builds small trees of book files on disk and can take write access to a folder away for a while.
 * makeDataFolder() reads the chapter index through fileBytes(), then writes it and two generated
 * files per book through writeFile(), with verseText() supplying the wording. ReadOnlyFolder
 * changes the folder's mode and then the capabilities in its constructor, and undoes them in
 * reverse order in its destructor.
 */
#include "fixture.h"

#include "platform/records.h"
#include "platform/textfile.h"
#include "text/booktable.h"
#include "text/chapterindex.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

namespace fixture {

void writeFile(const QString &folder, const QString &name, const QByteArray &bytes)
{
    const QString path = QDir(folder).filePath(name);
    // QFile creates no folders, and a name may hold one, as "KJV/%1.txt" does.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    file.write(bytes);
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    // An unreadable file gives the same result as an empty one; makeDataFolder() takes either as a
    // missing index.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString verseText(const QString &book, int chapter, int verse)
{
    return QStringLiteral("%1 %2:%3").arg(book).arg(chapter).arg(verse);
}

QString shippedDataFolder()
{
    return QStringLiteral(VELTARA_SOURCE_DIR "/data");
}

void makeDataFolder(const QString &folder)
{
    const QString index = QDir(shippedDataFolder()).filePath(QString::fromLatin1(text::chapterIndexFileName));
    const QByteArray indexBytes = fileBytes(index);
    QVERIFY2(!indexBytes.isEmpty(), "the shipped chapter index is missing");
    writeFile(folder, QString::fromLatin1(text::chapterIndexFileName), indexBytes);
    for (const QString &book : text::bookTable()) {
        // A book without a known count still gets one chapter. Verse 2 of chapter 3 becomes "2
        // <Book> 3:2" in KJV and "2 New <Book> 3:2" in NEW.
        const int chapters = text::chapterCount(shippedDataFolder(), book).value_or(1);
        QByteArray kjv;
        QByteArray modern;
        for (int chapter = 1; chapter <= chapters; ++chapter) {
            const QByteArray marker = platform::textLine(QStringLiteral("Chapter %1").arg(chapter));
            kjv += marker;
            modern += marker;
            for (int verse = 1; verse <= 3; ++verse) {
                kjv += platform::textLine(QStringLiteral("%1 %2").arg(verse).arg(verseText(book, chapter, verse)));
                modern += platform::textLine(QStringLiteral("%1 New %2").arg(verse).arg(verseText(book, chapter, verse)));
            }
        }
        writeFile(folder, QStringLiteral("KJV/%1.txt").arg(book), kjv);
        writeFile(folder, QStringLiteral("NEW/N%1.txt").arg(book), modern);
    }
}

} // namespace fixture

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace fixture {

namespace {
// Raises or lowers the effective file-permission overrides of this process.
bool setFileOverride(bool on)
{
    // The 0 is the pid and stands for the calling thread. Version 3 splits the sets over two
    // 32-bit structs, hence data[2]; the three bits used here all lie in the first.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    if (syscall(SYS_capget, &header, data) != 0)
        return false;
    const unsigned mask = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER);
    // The kernel refuses effective bits that are not permitted, so raising is limited to those.
    // Without privileges this changes nothing and still succeeds.
    if (on)
        data[0].effective |= (data[0].permitted & mask);
    else
        data[0].effective &= ~mask;
    return syscall(SYS_capset, &header, data) == 0;
}
} // namespace

ReadOnlyFolder::ReadOnlyFolder(const QString &folder) : m_folder(folder)
{
    // The mode goes first, because changing a folder owned by someone else needs CAP_FOWNER, which
    // the next line gives up.
    QFile::setPermissions(m_folder, QFile::ReadOwner | QFile::ExeOwner);
    m_droppedOverride = setFileOverride(false);
}

ReadOnlyFolder::~ReadOnlyFolder()
{
    // The overrides come back before the mode is changed, for the same reason.
    if (m_droppedOverride)
        setFileOverride(true);
    QFile::setPermissions(m_folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

bool ReadOnlyFolder::writable() const
{
    // Creating a real file also shows the effect of the overrides, which the permission bits alone
    // would not.
    QFile probe(QDir(m_folder).filePath(QStringLiteral(".probe")));
    if (!probe.open(QIODevice::WriteOnly))
        return false;
    probe.remove();
    return true;
}

} // namespace fixture
