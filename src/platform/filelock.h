#pragma once

#include "textfile.h"

#include <QString>
#include <chrono>

// An exclusive advisory lock (flock) on a lock file, so that two copies of the program never
// read, change and replace the same file at once. The system drops the lock when the process
// ends, so a crash never leaves a lock that blocks the next start.
namespace platform {

// The lock file beside `path`: its name with ".lock" added.
QString lockPathFor(const QString &path);

class FileLock
{
public:
    // Takes the lock on `lockPath` (creating the file when missing), waiting at most `patience`
    // while another process holds it; zero patience tries once. A lock path that is a folder,
    // a link or another non-file, or one the process may not create, is no lock: held() is false
    // and error() says why (NoAccess also when the wait ran out).
    explicit FileLock(const QString &lockPath, std::chrono::milliseconds patience = std::chrono::seconds(10));
    // Releases the lock and removes the lock file, so that no lock files are left behind.
    ~FileLock();
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;

    bool held() const { return m_fd >= 0; }
    // Whether the wait ran out because another process holds the lock.
    bool busy() const { return m_busy; }
    FileError error() const { return m_error; }

private:
    QString m_path;
    int m_fd = -1;
    bool m_busy = false;
    FileError m_error = FileError::NoAccess;
};

} // namespace platform
