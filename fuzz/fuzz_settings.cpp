// The settings file through its life: the start-up writer on whatever file was there, the
// reader, a save of any font choice (refused when the record cannot hold it) and the read back.
// Input: a flag byte (1: a file is there), then the file, name, size and style split by NUL bytes.
#include "fuzzsupport.h"
#include "platform/records.h"
#include "platform/textfile.h"
#include "fonts/settings.h"

#include <QStringList>

namespace {

// Takes one settings file through start-up, read, save and start-up again, checking bytes or
// choice after each step. modelRead gives the expected choice from raw bytes: three fields, or
// nothing when they cannot be read. One folder serves the whole process, so each input begins by
// removing the file the last one left. The order matters, since a refused save is compared with
// the bytes start-up produced.
std::optional<fonts::FontChoice> modelRead(const QByteArray &file)
{
    platform::RecordReader reader(platform::decodeText(file));
    QStringList fields;
    if (!reader.read(3, fields))
        return std::nullopt;
    return fonts::FontChoice{fields.at(0), fields.at(1), fields.at(2)};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const bool present = data[0] & 1;
    // Missing parts come out empty through value(), and parts after the fourth are ignored. The
    // bytes 01 'a' 'b' 00 'X' give a file holding ab, the name X, and an empty size and style.
    const QList<QByteArray> parts = QByteArray(reinterpret_cast<const char *>(data) + 1, qsizetype(size) - 1).split('\0');
    const QByteArray initial = parts.value(0);
    const fonts::FontChoice choice{QString::fromUtf8(parts.value(1)), QString::fromUtf8(parts.value(2)),
                                   QString::fromUtf8(parts.value(3))};

    static const auto folder = fuzz::scratchFolder();
    const QString path = folder->filePath(QStringLiteral("orvex.cfg"));
    platform::removeFile(path);
    if (present)
        fuzz::check(platform::appendBytes(path, initial), "old settings written");

    fuzz::check(fonts::ensureSettingsFile(folder->path()), "start-up writer");
    const QByteArray defaults = "\"Arial\",\"10\",\"Regular\"\r\n";
    // Three bytes or more stay as they are; a shorter file keeps its bytes with the default
    // straight after them, so ab becomes ab"Arial","10","Regular" and CR LF.
    const QByteArray started = (present && initial.size() >= 3) ? initial : (present ? initial : QByteArray()) + defaults;
    fuzz::check(platform::readBytes(path) == started, "start-up appends the default to a short file only");
    fuzz::check(fonts::readSettings(folder->path()) == modelRead(started), "reader matches the model");

    QString message;
    const bool holdable = platform::recordCanHold(choice.name) && platform::recordCanHold(choice.size)
                          && platform::recordCanHold(choice.style);
    const bool saved = fonts::writeSettings(folder->path(), choice, &message);
    fuzz::check(saved == holdable, "save refuses exactly what the record cannot hold");
    fuzz::check(saved == message.isEmpty(), "a refusal says why");
    if (!saved) {
        fuzz::check(platform::readBytes(path) == started, "a refused save leaves the file as it was");
        return 0;
    }
    fuzz::check(fonts::readSettings(folder->path()) == std::optional<fonts::FontChoice>(choice), "saved choice reads back");
    fuzz::check(fonts::ensureSettingsFile(folder->path()), "start-up writer after a save");
    fuzz::check(fonts::readSettings(folder->path()) == std::optional<fonts::FontChoice>(choice), "start-up keeps a saved file");
    // Hidden files count too, and a file left in the shared folder by an earlier input would also
    // fail here.
    fuzz::check(QDir(folder->path()).entryList(QDir::Files | QDir::Hidden).size() == 1, "no temporary file left");
    return 0;
}
