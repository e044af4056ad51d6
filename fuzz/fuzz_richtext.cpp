// The rich-text reader on any bytes: it ends, never recurses, and makes no more text than the
// input had bytes (every character it gives comes from at least one byte).
#include "fuzzsupport.h"
#include "platform/richtext.h"

#include <QGuiApplication>
#include <QTextDocument>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_richtext";
    static char *argv[] = {name, nullptr};
    static QGuiApplication *app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QGuiApplication(argc, argv);
    }();
    (void)app;

    const QByteArray bytes = QByteArray("{\\rtf1 ") + QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
    QTextDocument document;
    document.setPlainText(QStringLiteral("before"));
    platform::readRichText(bytes, document);
    fuzz::check(platform::isRichText(bytes), "the input is rich text");
    fuzz::check(document.toPlainText().size() <= bytes.size(), "no text from nothing");
    return 0;
}
