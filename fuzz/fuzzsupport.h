#pragma once

// Shared pieces of the fuzz harnesses: plain models to check the program against, and a
// scratch folder in memory where there is one.

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <memory>

namespace fuzz {

// Stops the run with a message: libFuzzer saves the input that did it.
[[noreturn]] inline void fail(const char *what)
{
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

inline void check(bool holds, const char *what)
{
    if (!holds)
        fail(what);
}

// RFC 3629 UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF, no cut sequence.
inline bool isStrictUtf8(const QByteArray &bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        const unsigned c = p[i];
        int follow = 0;
        unsigned low = 0x80, high = 0xBF;
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            follow = 1;
        } else if (c == 0xE0) {
            follow = 2;
            low = 0xA0;
        } else if (c == 0xED) {
            follow = 2;
            high = 0x9F;
        } else if (c >= 0xE1 && c <= 0xEF) {
            follow = 2;
        } else if (c == 0xF0) {
            follow = 3;
            low = 0x90;
        } else if (c == 0xF4) {
            follow = 3;
            high = 0x8F;
        } else if (c >= 0xF1 && c <= 0xF3) {
            follow = 3;
        } else {
            return false;
        }
        if (i + follow >= n)
            return false;
        for (int k = 1; k <= follow; ++k) {
            const unsigned b = p[i + k];
            const unsigned lo = k == 1 ? low : 0x80;
            const unsigned hi = k == 1 ? high : 0xBF;
            if (b < lo || b > hi)
                return false;
        }
        i += follow + 1;
    }
    return true;
}

// A scratch folder, in memory when /dev/shm is there (the harnesses write files often).
inline std::unique_ptr<QTemporaryDir> scratchFolder()
{
    const QString base = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    auto dir = std::make_unique<QTemporaryDir>(base + QStringLiteral("/veltara-fuzz-XXXXXX"));
    check(dir->isValid(), "scratch folder");
    return dir;
}

} // namespace fuzz
