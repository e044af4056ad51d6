#include "notefile.h"

#include "platform/textfile.h"

#include <QTextDocument>

#include <cstring>

namespace notes {

namespace {

// Line breaks as CR LF, for text holding CRs: byte by byte.
QByteArray withCrLf(const QByteArray &utf8)
{
    QByteArray bytes;
    bytes.reserve(utf8.size() * 2 + 4);
    const char *in = utf8.constData();
    const char *const end = in + utf8.size();
    for (; in < end; ++in) {
        if (*in == '\r' || *in == '\n') {
            bytes.append("\r\n", 2);
            if (*in == '\r' && in + 1 < end && in[1] == '\n')
                ++in;
        } else {
            bytes.append(*in);
        }
    }
    return bytes;
}

} // namespace

QByteArray noteBytes(const QString &editorText)
{
    const QByteArray utf8 = editorText.toUtf8();
    const char *in = utf8.constData();
    const char *const end = in + utf8.size();
    QByteArray bytes;
    if (std::memchr(in, '\r', utf8.size())) {
        bytes = withCrLf(utf8);
    } else {
        // The editor's own text: only LFs, counted and then copied a run at a time.
        qsizetype breaks = 0;
        for (const char *at = in; (at = static_cast<const char *>(std::memchr(at, '\n', end - at))); ++at)
            ++breaks;
        bytes.reserve(utf8.size() + breaks + 2);
        bytes.resize(utf8.size() + breaks);
        char *out = bytes.data();
        while (in < end) {
            const auto *lf = static_cast<const char *>(std::memchr(in, '\n', end - in));
            const char *stop = lf ? lf : end;
            std::memcpy(out, in, stop - in);
            out += stop - in;
            if (!lf)
                break;
            *out++ = '\r';
            *out++ = '\n';
            in = lf + 1;
        }
    }
    bytes.append("\r\n", 2);
    return bytes;
}

QString noteText(const QByteArray &bytes)
{
    QString text = platform::decodeText(bytes);
    if (text.endsWith(QLatin1String("\r\n")))
        text.chop(2);
    else if (text.endsWith(u'\n') || text.endsWith(u'\r'))
        text.chop(1);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

QString documentText(const QTextDocument &document)
{
    // The raw text holds U+2029 between paragraphs and nowhere else: loading makes a paragraph
    // of every line break, a U+2029 included.
    QString text = document.toRawText();
    text.replace(QChar::ParagraphSeparator, u'\n');
    return text;
}

} // namespace notes
