#pragma once

#include "textfile.h"

#include <QString>

namespace platform {

class Clock;

// The one rule for whether what a cache read from a file still stands. Stamp the file before
// reading it; later the kept contents are fresh while the file at the same path has the same
// stamp (type, size, modification time, identity) and has settled: a file changed within the
// last moments may be changed again inside one tick of the file system's clock without its
// stamp showing it, so it is read again until it has been quiet for a while.
class KeptFile
{
public:
    KeptFile() = default;
    // Stamps the file at `path` as it is now.
    explicit KeptFile(const QString &path) : m_path(path), m_stamp(fileStamp(path)) {}
    KeptFile(const QString &path, const FileStamp &stamp) : m_path(path), m_stamp(stamp) {}

    const QString &path() const { return m_path; }
    const FileStamp &stamp() const { return m_stamp; }
    bool exists() const { return m_stamp.exists; }
    bool isRegular() const { return m_stamp.regular; }

    // Whether the regular file at `path` is still the one stamped (and settled by `clock`'s
    // time; the system clock when null). A second form takes a stamp the caller already has.
    bool isFresh(const QString &path, Clock *clock = nullptr) const;
    bool isFresh(const QString &path, const FileStamp &now, Clock *clock = nullptr) const;

private:
    QString m_path;
    FileStamp m_stamp;
};

} // namespace platform
