#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// Plain-file services shared by every subsystem: case-insensitive names, the 8-bit text rule
// (UTF-8 when valid, else Windows-1252), CR LF lines, and writes that never lose the old file.
namespace platform {

// folder + separator + name; an empty folder gives the bare name.
QString joinPath(const QString &folder, const QString &name);

// The path of `name` in `folder`, spelled as on disk: the exact name when it exists, else the
// first entry that differs only in letter case, else the exact name (for creating it).
QString resolvePath(const QString &folder, const QString &name);

// Windows-1252 bytes to text; the five unassigned bytes map to the same code points.
QString decodeWindows1252(const QByteArray &bytes);
// UTF-8 when the bytes are valid UTF-8 (a leading BOM is dropped), else Windows-1252.
QString decodeText(const QByteArray &bytes);

// Whole file, or nothing when it cannot be opened.
std::optional<QByteArray> readBytes(const QString &path);
std::optional<QString> readText(const QString &path);

// Lines without their ends; accepts CR LF and bare LF. A final line end adds no empty line.
QStringList splitLines(const QString &text);
std::optional<QStringList> readLines(const QString &path);

// One text line as written to disk: UTF-8 followed by CR LF.
QByteArray textLine(const QString &line);

// Appends to the file, creating it when missing.
bool appendBytes(const QString &path, const QByteArray &bytes);
// Writes the file anew through a temporary file renamed over the old one, so a failed write
// leaves the old content whole.
bool replaceFile(const QString &path, const QByteArray &bytes);
// Missing files count as removed.
bool removeFile(const QString &path);

// The number a text starts with (after leading blanks), 0 when it starts with none.
int leadingNumber(const QString &text);

} // namespace platform
