// The decoder against a strict UTF-8 validator and a plain Windows-1252 table; the line
// splitter against a plain model; the file reader against both.
#include "fuzzsupport.h"
#include "platform/textfile.h"

#include <QStringList>

namespace {

QString windows1252(const QByteArray &bytes)
{
    static const char16_t high[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                      0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    QString text;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        text += QChar(b >= 0x80 && b < 0xA0 ? high[b - 0x80] : char16_t(b));
    }
    return text;
}

// Lines end at CR LF, LF or CR; a last line without an end still counts; no empty last line.
QStringList modelLines(const QString &text)
{
    QStringList lines;
    QString current;
    bool open = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\r' || c == u'\n') {
            lines.append(current);
            current.clear();
            open = false;
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
        } else {
            current += c;
            open = true;
        }
    }
    if (open)
        lines.append(current);
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString text = platform::decodeText(bytes);
    if (fuzz::isStrictUtf8(bytes)) {
        // (fromUtf8 drops a leading byte order mark, as the reader does.)
        fuzz::check(text == QString::fromUtf8(bytes), "valid UTF-8 decodes as UTF-8");
        fuzz::check(text.toUtf8() == (bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes), "UTF-8 round trip");
    } else {
        fuzz::check(text == windows1252(bytes), "anything else is Windows-1252 as a whole");
    }
    const QStringList lines = platform::splitLines(text);
    fuzz::check(lines == modelLines(text), "lines split as the model");
    QByteArray written;
    for (const QString &line : lines)
        written += platform::textLine(line);
    // (A first line that starts with U+FEFF would read back as a byte order mark.)
    if (lines.isEmpty() || !lines.first().startsWith(QChar(0xFEFF)))
        fuzz::check(platform::splitLines(platform::decodeText(written)) == lines, "written lines read back the same");

    static const auto folder = fuzz::scratchFolder();
    const QString path = folder->filePath(QStringLiteral("book.txt"));
    platform::removeFile(path);
    fuzz::check(platform::appendBytes(path, bytes), "scratch file written");
    const auto read = platform::readLines(path);
    fuzz::check(read && *read == lines, "the file reader gives the same lines");
    platform::FileError why{};
    const auto capped = platform::readBytes(path, &why, qint64(size) - 1);
    fuzz::check(!capped && why == platform::FileError::TooLarge, "one byte over the cap is too large");
    return 0;
}
