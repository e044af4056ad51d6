#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// Plain-file services shared by every subsystem: case-insensitive names, the 8-bit text rule
// (UTF-8 when valid, else Windows-1252), CR LF lines, and writes that never lose the old file.
namespace platform {

// Why a read or a write failed.
enum class FileError {
    NotFound,      // no such file (or folder on the way)
    NoAccess,      // permission denied
    NotRegular,    // a folder, a pipe or a device where a file was expected
    TooLarge,      // more than one read may take
    CutShort,      // the file ended (or could not be read) before what was asked for
    WriteFailed,   // not every byte reached the file: a full disk, a size limit, an I/O error
    OutsideFolder, // a link that leads out of the file's own folder (never written through)
    NameTooLong,   // a name longer than the file system takes
};

// The failure number of a missing file, which the error report words on its own.
inline constexpr int fileNotFound = 53;

// The program's classic failure number of a reason: 53 file not found, 70 permission denied,
// 75 path/file access error, 7 out of memory, 62 input past end of file, 61 disk full.
int failureNumber(FileError why);
// A short plain-English sentence for messages, e.g. "The file does not exist."
QString describe(FileError why);
// The same, with what the folder of `path` allows where that matters (the longest name).
QString describe(FileError why, const QString &path);

// The longest file name, in bytes, that the folder's file system takes (255 on most).
int nameLimit(const QString &folder);

// What one read may take unless the caller says otherwise: far above any book, index or
// settings file.
inline constexpr qint64 defaultReadCap = qint64(64) * 1024 * 1024;

// folder + separator + name; an empty folder gives the bare name.
QString joinPath(const QString &folder, const QString &name);

// The path of `name` in `folder`, spelled as on disk: the exact name when it exists, else the
// first entry that differs only in letter case, else the exact name (for creating it).
QString resolvePath(const QString &folder, const QString &name);

// Windows-1252 bytes to text; the five unassigned bytes map to the same code points.
QString decodeWindows1252(const QByteArray &bytes);
// UTF-8 when the bytes are valid UTF-8 (a leading BOM is dropped), else Windows-1252.
QString decodeText(const QByteArray &bytes);

// Whole file, or nothing (with the reason in `why` when given). Only a regular file is read (a
// link is followed); opening never blocks, so a pipe or a device fails at once with NotRegular.
// A file longer than `cap` bytes is not read: TooLarge.
std::optional<QByteArray> readBytes(const QString &path, FileError *why = nullptr, qint64 cap = defaultReadCap);
std::optional<QString> readText(const QString &path, FileError *why = nullptr, qint64 cap = defaultReadCap);

// Lines without their ends; a line ends at CR LF, a bare LF or a bare CR. A final line end adds
// no empty line.
QStringList splitLines(const QString &text);
std::optional<QStringList> readLines(const QString &path, FileError *why = nullptr, qint64 cap = defaultReadCap);

// One text line as written to disk: UTF-8 followed by CR LF.
QByteArray textLine(const QString &line);

// Appends to the file, creating it when missing. Never writes through a symbolic link whose
// target (followed to its end, a dangling one included) lies outside the file's folder:
// OutsideFolder. Only a regular file is appended to. False unless every byte reached the file.
bool appendBytes(const QString &path, const QByteArray &bytes, FileError *why = nullptr);
// Writes the file anew: a temporary file in the same folder gets every byte, is synced to disk
// and checked, then renamed over the path. A symbolic link at the path is itself replaced, never
// the file it points to. On any failure the temporary file is removed and the old file stays
// whole.
bool replaceFile(const QString &path, const QByteArray &bytes, FileError *why = nullptr);
// What tells one version of a file from another without reading it: its type, size,
// modification time (to the nanosecond) and identity. A missing file has an empty stamp.
struct FileStamp
{
    bool exists = false;
    bool regular = false; // a regular file, not a folder, pipe or device
    qint64 size = 0;
    qint64 modifiedNs = 0;
    quint64 device = 0;
    quint64 inode = 0;

    bool operator==(const FileStamp &) const = default;
};
// The stamp of the file a path names (a link is followed).
FileStamp fileStamp(const QString &path);
// A file changed within the last moments may change again without its stamp showing it (file
// times advance in steps of a clock tick): a cache keeps such a file only once it has settled,
// that is, once its modification time lies `settleMs` before `nowMs` (milliseconds since the
// epoch; the system clock when not given). platform::KeptFile applies it.
inline constexpr qint64 settleMs = 2000;
bool settled(const FileStamp &stamp, qint64 nowMs);
bool settled(const FileStamp &stamp);

// Whether the file at the path exists and the user may not write it: no write permission for
// them, or no write bit at all (a file marked read-only stays so, for the superuser too). A
// replace would rename over such a file all the same, so writers that must respect it ask here.
bool writeProtected(const QString &path);

// Removes the file (a symbolic link itself, a dangling one too); missing files count as removed.
bool removeFile(const QString &path, FileError *why = nullptr);

// The reason for a failed system call's error number (errno).
FileError fileErrorOf(int error);

// The number a text starts with (after leading blanks), 0 when it starts with none.
int leadingNumber(const QString &text);

} // namespace platform
