/*
 * Turns file bytes into text and lines, writes files back so that a failure leaves the old content
 * as intact as it can, and reports failures as a FileError. Reading goes in layers: readLines()
 * splits what readText() decodes from the bytes readBytes() collects under a size cap. Both
 * reading and appending open through openRegular(), which accepts regular files alone, while
 * replaceFile() builds a temporary file and renames it over the target. System error numbers pass
 * through reasonOf(), and failureNumber() and describe() turn the result into a number or a
 * sentence. No state is kept between calls.
 */
#include "textfile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <limits>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

QString joinPath(const QString &folder, const QString &name)
{
    // An empty folder leaves the name relative; "/" and "a" give "/a", with no doubled separator.
    if (folder.isEmpty())
        return name;
    if (folder.endsWith(u'/') || folder.endsWith(QDir::separator()))
        return folder + name;
    return folder + u'/' + name;
}

// Finds a name whatever its letter case: "Notes.TXT" finds "notes.txt". An exact match wins, so
// two entries differing only in case stay distinguishable. Entries are compared as bare names, so
// a name that includes a subfolder can only match exactly.
QString resolvePath(const QString &folder, const QString &name)
{
    const QString exact = joinPath(folder, name);
    if (QFileInfo::exists(exact))
        return exact;
    QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
    const QStringList entries = dir.entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QString &entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return joinPath(folder, entry);
    }
    // With no match the path comes back as asked for, so the result is a usable path even for a
    // file that does not exist yet.
    return exact;
}

// Cannot fail: each byte becomes exactly one character. 0x93 takes entry 19 of the table, U+201C;
// bytes outside 0x80..0x9F equal their code point.
QString decodeWindows1252(const QByteArray &bytes)
{
    // 0x80..0x9F; the unassigned 0x81, 0x8D, 0x8F, 0x90 and 0x9D keep their own code points.
    static const char16_t high[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
        0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (const char c : bytes) {
        // Plain char may be signed; without the cast bytes from 0x80 up could be negative and miss
        // the table.
        const auto b = static_cast<unsigned char>(c);
        *out++ = (b >= 0x80 && b < 0xA0) ? QChar(high[b - 0x80]) : QChar(b);
    }
    return text;
}

namespace {

// The exact rule: strict, stateless UTF-8, else Windows-1252 as a whole.
QString decodeStrictly(const QByteArray &bytes)
{
    // Stateless: an incomplete sequence at the end is an error, not state kept for more bytes.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoding happens in this conversion to QString, so hasError() has to be asked after it.
    QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    return decodeWindows1252(bytes);
}

} // namespace

QString decodeText(const QByteArray &bytes)
{
    // Fast path: text that decodes without a replacement character was valid UTF-8 (and, as
    // the strict decoder does, fromUtf8 drops one leading byte-order mark).
    const QString text = QString::fromUtf8(bytes);
    if (!text.contains(QChar::ReplacementCharacter))
        return text;
    // A replacement character may also stand in the file as valid UTF-8 (EF BF BD). The strict
    // decoder tells that from a real error, so such a file is not misread as Windows-1252.
    return decodeStrictly(bytes);
}


// Compares in nanoseconds, the unit of the stamp. A file exactly settleMs old is not settled yet,
// and neither is one whose modification time lies in the future.
bool settled(const FileStamp &stamp, qint64 nowMs)
{
    return nowMs * 1000 * 1000 - stamp.modifiedNs > settleMs * 1000 * 1000;
}

bool settled(const FileStamp &stamp)
{
    return settled(stamp, QDateTime::currentMSecsSinceEpoch());
}

namespace {

// Callers may pass null when the reason does not interest them. The reason is set on failure
// alone, so a caller must look at the return value first.
void setWhy(FileError *why, FileError reason)
{
    if (why)
        *why = reason;
}

// Folds errno values into the few reasons a user can be told. Anything unlisted becomes NoAccess,
// which is why the writing functions turn NoAccess into WriteFailed once the file is open.
FileError reasonOf(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return FileError::NotFound;
    case ENAMETOOLONG:
        return FileError::NameTooLong;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
        return FileError::NoAccess;
    case EISDIR:
    // Opening a pipe for writing without blocking gives ENXIO when nobody reads it.
    case ENXIO:
    case ENODEV:
    // O_NOFOLLOW on a symbolic link gives ELOOP, as does a circular chain of links.
    case ELOOP:
        return FileError::NotRegular;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
    case EIO:
        return FileError::WriteFailed;
    default:
        return FileError::NoAccess;
    }
}

// Owns a descriptor; close() reports whether the last step succeeded.
class Descriptor
{
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int get() const { return m_fd; }
    // Gives up the descriptor before closing it, so the destructor cannot close the number again,
    // even when this close fails; by then the number may belong to another file.
    bool close()
    {
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0;
    }

private:
    int m_fd;
};

// Opens without blocking (a FIFO with no writer, a device) and refuses anything but a regular file.
int openRegular(const QByteArray &native, int flags, FileError *why)
{
    const int fd = ::open(native.constData(), flags | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) {
        setWhy(why, reasonOf(errno));
        return -1;
    }
    struct stat info;
    // The check is made on the open descriptor, not on the path, so it holds for the very file
    // that will be read or written. A folder opens without error for reading and is turned away
    // here.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        setWhy(why, FileError::NotRegular);
        return -1;
    }
    const int status = ::fcntl(fd, F_GETFL);
    if (status >= 0)
        ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
    return fd;
}

// Whether `count` more bytes at `offset` stay within the process's file-size limit. Writing past
// it would raise SIGXFSZ, which ends the program unless it is ignored: such a write is refused.
bool withinSizeLimit(qint64 offset, qint64 count)
{
    rlimit limit;
    // An unknown limit counts as none. With a limit of 100, 10 bytes at offset 90 pass and 11 do
    // not.
    if (::getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return true;
    return offset + count <= qint64(limit.rlim_cur);
}

// Repeats until everything is written, since one write() may take only part of the bytes. On
// false, errno holds the reason, so callers must read it before making another system call.
bool writeAll(int fd, const QByteArray &bytes)
{
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            // A write of nothing sets no errno; EIO gives the caller a definite reason instead of
            // a stale one.
            if (written == 0)
                errno = EIO;
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}

// Empty when the folder does not exist, which linkStaysInFolder() treats as a refusal.
QString canonicalFolder(const QString &folder)
{
    return QFileInfo(folder).canonicalFilePath();
}

// Follows a chain of symbolic links to the path it ends at (which need not exist) and tells
// whether that path lies in the same folder as `path`.
bool linkStaysInFolder(const QString &path)
{
    const QString home = canonicalFolder(QFileInfo(path).absolutePath());
    if (home.isEmpty())
        return false;
    QString current = QFileInfo(path).absoluteFilePath();
    // The bound ends circular chains, which then count as leaving the folder.
    for (int hops = 0; hops < 40; ++hops) {
        struct stat info;
        // The chain ends at the first path that is not a link, or that does not exist. Folders are
        // compared in canonical form, so two spellings of the same folder are equal.
        if (::lstat(QFile::encodeName(current).constData(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            const QString folder = canonicalFolder(QFileInfo(current).absolutePath());
            return !folder.isEmpty() && folder == home;
        }
        QByteArray target(PATH_MAX, Qt::Uninitialized);
        const ssize_t size = ::readlink(QFile::encodeName(current).constData(), target.data(), target.size());
        // readlink() cuts a long target without an error, so a completely filled buffer may hold
        // only part of it and is refused.
        if (size <= 0 || size >= target.size())
            return false;
        target.truncate(size);
        const QString next = QFile::decodeName(target);
        // A relative target counts from the folder of the link itself, not from the working
        // directory: "b" read from "/x/a" becomes "/x/b".
        current = QDir::cleanPath(QDir::isAbsolutePath(next) ? next : QFileInfo(current).absolutePath() + u'/' + next);
    }
    return false;
}

} // namespace

int failureNumber(FileError why)
{
    switch (why) {
    case FileError::NotFound:
        return fileNotFound;
    case FileError::NoAccess:
        return 70;
    case FileError::NotRegular:
    case FileError::OutsideFolder:
    case FileError::NameTooLong:
        return 75;
    case FileError::TooLarge:
        return 7;
    case FileError::CutShort:
        return 62;
    case FileError::WriteFailed:
        return 61;
    }
    // Reached only by a value outside the enumeration; it shares the number of the NotRegular
    // group.
    return 75;
}

QString describe(FileError why)
{
    switch (why) {
    case FileError::NotFound:
        return QStringLiteral("The file does not exist.");
    case FileError::NoAccess:
        return QStringLiteral("Permission to open the file was denied.");
    case FileError::NotRegular:
        return QStringLiteral("This is not a regular file (it is a folder, a pipe or a device).");
    case FileError::TooLarge:
        return QStringLiteral("The file is too large to read.");
    case FileError::CutShort:
        return QStringLiteral("The file ended before everything expected in it was read.");
    case FileError::WriteFailed:
        return QStringLiteral("The file could not be written in full (the disk may be full); the old file was kept.");
    case FileError::OutsideFolder:
        return QStringLiteral("The file is a link to a place outside its folder; it was not written.");
    case FileError::NameTooLong:
        return QStringLiteral("The file name is too long: the file system takes names of at most %1 bytes.").arg(NAME_MAX);
    }
    return QString();
}

QString describe(FileError why, const QString &path)
{
    // Only this reason depends on the place: the limit is asked of the file system holding the
    // path, where the other overload can name just the general NAME_MAX.
    if (why == FileError::NameTooLong)
        return QStringLiteral("The file name is too long: the file system takes names of at most %1 bytes.")
            .arg(nameLimit(QFileInfo(path).absolutePath()));
    return describe(why);
}

int nameLimit(const QString &folder)
{
    const long limit = ::pathconf(QFile::encodeName(folder).constData(), _PC_NAME_MAX);
    // pathconf() gives -1 both on an error, such as a missing folder, and when there is no limit;
    // NAME_MAX stands in for either.
    return limit > 0 && limit < INT_MAX ? int(limit) : NAME_MAX;
}

// Reads the whole file or nothing: a file above `cap` bytes is refused, not cut. An empty file
// gives an empty array, distinct from nullopt.
std::optional<QByteArray> readBytes(const QString &path, FileError *why, qint64 cap)
{
    Descriptor file(openRegular(QFile::encodeName(path), O_RDONLY, why));
    if (file.get() < 0)
        return std::nullopt;
    struct stat info;
    if (::fstat(file.get(), &info) != 0) {
        setWhy(why, FileError::NoAccess);
        return std::nullopt;
    }
    if (info.st_size > cap) {
        setWhy(why, FileError::TooLarge);
        return std::nullopt;
    }
    // The size is a hint: the file may grow or shrink while it is read.
    QByteArray bytes;
    // The spare byte lets a file of unchanged size reach its end without growing the buffer: 4
    // bytes get a buffer of 5, and the next read returns 0.
    bytes.resize(static_cast<qsizetype>(std::min<qint64>(cap, info.st_size)) + 1);
    qint64 got = 0;
    for (;;) {
        // A full buffer must grow before the next read, because a read into no room returns 0 and
        // would pass for the end of the file. With a cap of 10, a full buffer of 5 grows to 11;
        // filling that too proves the file too large.
        if (got == bytes.size()) {
            if (got > cap) {
                setWhy(why, FileError::TooLarge);
                return std::nullopt;
            }
            // One byte past the cap tells a file that grew beyond it.
            const qint64 room = cap < std::numeric_limits<qint64>::max() ? cap + 1 : cap;
            bytes.resize(static_cast<qsizetype>(std::min<qint64>(room, got + std::max<qint64>(got, 65536))));
        }
        const ssize_t n = ::read(file.get(), bytes.data() + got, static_cast<size_t>(bytes.size() - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            setWhy(why, FileError::CutShort);
            return std::nullopt;
        }
        if (n == 0)
            break;
        got += n;
    }
    // The end may be reached with the one byte past the cap already read, so the cap is checked
    // once more.
    if (got > cap) {
        setWhy(why, FileError::TooLarge);
        return std::nullopt;
    }
    bytes.truncate(static_cast<qsizetype>(got));
    return bytes;
}

std::optional<QString> readText(const QString &path, FileError *why, qint64 cap)
{
    const auto bytes = readBytes(path, why, cap);
    if (!bytes)
        return std::nullopt;
    return decodeText(*bytes);
}

// Accepts \r\n, \n and a lone \r, even mixed. A line end closes a line and does not open another:
// "a\n\nb\n" gives "a", "" and "b", and empty text gives no lines.
QStringList splitLines(const QString &text)
{
    QStringList lines;
    const QChar *data = text.constData();
    const qsizetype size = text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = data[i].unicode();
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(text.mid(start, i - start));
        // Steps over the \n of a pair, which would otherwise count as an extra empty line.
        if (c == u'\r' && i + 1 < size && data[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < size)
        lines.append(text.mid(start));
    return lines;
}

std::optional<QStringList> readLines(const QString &path, FileError *why, qint64 cap)
{
    const auto text = readText(path, why, cap);
    if (!text)
        return std::nullopt;
    return splitLines(*text);
}

QByteArray textLine(const QString &line)
{
    return line.toUtf8() + "\r\n";
}

// Adds the bytes at the end of the file, creating it when missing. A symbolic link is followed
// only when it ends in its own folder.
bool appendBytes(const QString &path, const QByteArray &bytes, FileError *why)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat link;
    const bool isLink = ::lstat(native.constData(), &link) == 0 && S_ISLNK(link.st_mode);
    if (isLink && !linkStaysInFolder(path)) {
        setWhy(why, FileError::OutsideFolder);
        return false;
    }
    // A link that appears after the check is not followed.
    Descriptor file(openRegular(native, O_WRONLY | O_APPEND | O_CREAT | (isLink ? 0 : O_NOFOLLOW), why));
    if (file.get() < 0)
        return false;
    struct stat info;
    // The size before the write is the point to cut back to if the write fails halfway.
    const off_t before = ::fstat(file.get(), &info) == 0 ? info.st_size : -1;
    if (!withinSizeLimit(before, bytes.size())) {
        setWhy(why, FileError::WriteFailed);
        return false;
    }
    if (!writeAll(file.get(), bytes)) {
        // The reason is taken before the cut below, which may change errno.
        setWhy(why, reasonOf(errno) == FileError::NoAccess ? FileError::WriteFailed : reasonOf(errno));
        // Take back a partial record rather than leave it cut.
        if (before >= 0)
            [[maybe_unused]] const int undone = ::ftruncate(file.get(), before);
        return false;
    }
    // Some file systems report a failed write only on closing, so the result counts.
    if (!file.close()) {
        setWhy(why, FileError::WriteFailed);
        return false;
    }
    return true;
}

// The old file stays in place until a complete new one is on disk: write, sync, close, check the
// size, then rename. The order matters, since renaming before the sync could leave a cut file
// under the real name after a power failure.
bool replaceFile(const QString &path, const QByteArray &bytes, FileError *why)
{
    if (!withinSizeLimit(0, bytes.size())) {
        setWhy(why, FileError::WriteFailed);
        return false;
    }
    const QFileInfo target(path);
    // The temporary file lies in the target's own folder because rename() cannot cross file
    // systems.
    const QString folder = target.absolutePath();
    const QByteArray native = QFile::encodeName(target.absoluteFilePath());
    QByteArray temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 64 && fd < 0; ++attempt) {
        // Short whatever the target's name, so that every name the file system takes can be
        // replaced: a name derived from the target's would pass the limit first.
        temporary = QFile::encodeName(joinPath(folder, QStringLiteral(".~vt")
                                                           + QString::number(QRandomGenerator::global()->generate64(), 36)));
        // O_EXCL makes sure an existing file or link is never taken over; a name already in use
        // just leads to another random one.
        fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) {
            setWhy(why, reasonOf(errno));
            return false;
        }
    }
    if (fd < 0) {
        setWhy(why, FileError::NoAccess);
        return false;
    }
    Descriptor file(fd);
    // Serves the failures before the rename: it removes the temporary file and leaves the target
    // alone. The error number arrives as an argument, so unlink() cannot change it.
    const auto fail = [&](int error) {
        setWhy(why, reasonOf(error) == FileError::NoAccess ? FileError::WriteFailed : reasonOf(error));
        ::unlink(temporary.constData());
        return false;
    };
    // A replaced regular file keeps its permissions.
    struct stat old;
    // lstat() does not follow a link, so a link's target lends no permissions. fchmod() also
    // undoes what the umask took from the mode at creation.
    if (::lstat(native.constData(), &old) == 0 && S_ISREG(old.st_mode))
        ::fchmod(fd, old.st_mode & 07777);
    if (!writeAll(fd, bytes))
        return fail(errno);
    if (::fsync(fd) != 0)
        return fail(errno);
    if (!file.close())
        return fail(errno);
    struct stat written;
    if (::stat(temporary.constData(), &written) != 0 || written.st_size != bytes.size())
        return fail(EIO);
    // The rename swaps the files in one step, so a reader finds either the old content or the new.
    // A link at the target path is itself replaced. Unlike in fail(), a refusal here stays
    // NoAccess.
    if (::rename(temporary.constData(), native.constData()) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        setWhy(why, reasonOf(error));
        return false;
    }
    // Syncing the folder makes the rename itself last through a crash. Its result is ignored, as
    // the new file is already in place.
    const int dir = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

// Follows links, so the stamp describes the file a link ends at. A path that cannot be examined
// gives a default stamp. Seconds and nanoseconds join into one number: 5 s and 7 ns make
// 5000000007.
FileStamp fileStamp(const QString &path)
{
    struct stat info;
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    return {true, S_ISREG(info.st_mode), qint64(info.st_size), qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec,
            quint64(info.st_dev), quint64(info.st_ino)};
}

bool writeProtected(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat info;
    if (::stat(native.constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    // The mode bits are checked as well because access() grants root writing even to a file marked
    // read-only. A missing file or a folder does not count as protected.
    return (info.st_mode & 0222) == 0 || ::access(native.constData(), W_OK) != 0;
}

bool removeFile(const QString &path, FileError *why)
{
    // A file already gone counts as removed. For a link, the link goes and its target stays.
    if (::unlink(QFile::encodeName(path).constData()) == 0 || errno == ENOENT)
        return true;
    setWhy(why, reasonOf(errno));
    return false;
}

// Reads the digits after leading blanks and stops at the first other character: " 12ab" gives 12,
// while "-5" and "" give 0.
int leadingNumber(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && (text.at(i) == u' ' || text.at(i) == u'\t'))
        ++i;
    qint64 value = 0;
    for (; i < text.size() && text.at(i).isDigit() && text.at(i).unicode() < 128; ++i) {
        value = value * 10 + (text.at(i).unicode() - '0');
        // Clamping after each digit keeps the value small enough that the next multiplication by
        // ten fits in 64 bits, however many digits follow.
        if (value > std::numeric_limits<int>::max())
            return std::numeric_limits<int>::max();
    }
    return static_cast<int>(value);
}

FileError fileErrorOf(int error)
{
    return reasonOf(error);
}

} // namespace platform
