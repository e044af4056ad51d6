#include "filelock.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

QString lockPathFor(const QString &path)
{
    return path + QStringLiteral(".lock");
}

namespace {

// Opens the lock file without following a link or blocking on a pipe; a lock file the process
// may only read still carries a lock.
int openLockFile(const QByteArray &native, FileError *why)
{
    int fd = ::open(native.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    const int error = errno;
    if (fd < 0 && error == EACCES)
        fd = ::open(native.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        *why = fileErrorOf(error);
        return -1;
    }
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        *why = FileError::NotRegular;
        return -1;
    }
    return fd;
}

// Whether the path still names the file the descriptor holds: a lock file removed (and perhaps
// made anew) by the process that held the lock before is no lock.
bool stillNamed(int fd, const QByteArray &native)
{
    struct stat held;
    struct stat named;
    return ::fstat(fd, &held) == 0 && ::lstat(native.constData(), &named) == 0 && held.st_dev == named.st_dev
           && held.st_ino == named.st_ino;
}

} // namespace

FileLock::FileLock(const QString &lockPath, std::chrono::milliseconds patience)
    : m_path(lockPath)
{
    const QByteArray native = QFile::encodeName(lockPath);
    const auto deadline = std::chrono::steady_clock::now() + patience;
    auto pause = std::chrono::microseconds(200);
    for (;;) {
        const int fd = openLockFile(native, &m_error);
        if (fd < 0)
            return;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            if (stillNamed(fd, native)) {
                m_fd = fd;
                return;
            }
            ::close(fd); // taken over a removed file: try the one there now
            continue;
        }
        const int error = errno;
        ::close(fd);
        if (error != EWOULDBLOCK && error != EINTR) {
            m_error = fileErrorOf(error);
            return;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            m_busy = true;
            m_error = FileError::NoAccess;
            return;
        }
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::microseconds(20000));
    }
}

FileLock::~FileLock()
{
    if (m_fd < 0)
        return;
    // Removed while still held: whoever waits on this file sees it gone and takes the next one.
    ::unlink(QFile::encodeName(m_path).constData());
    ::close(m_fd);
}

} // namespace platform
