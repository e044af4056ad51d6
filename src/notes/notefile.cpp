#include "notefile.h"

#include "platform/textfile.h"

namespace notes {

QByteArray noteBytes(const QString &editorText)
{
    QString text = editorText;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(u'\r', u'\n');
    text.replace(u'\n', QLatin1String("\r\n"));
    return platform::textLine(text);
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

} // namespace notes
