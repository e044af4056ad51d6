// The search's book preparation on any book file. The first line is the term, the rest the
// book. A book of valid UTF-8 is folded where its bytes lie; the same text decoded and folded
// a character at a time must give the same hits in both scopes. The finder is checked against a
// plain search for the first line in the rest.
#include "fuzzsupport.h"
#include "platform/textfile.h"
#include "search/bookscan.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype split = input.indexOf('\n');
    if (split < 0)
        return 0;
    const QString term = platform::decodeText(input.left(split)).trimmed();
    const QByteArray bytes = input.mid(split + 1);
    const QByteArray needle = input.left(split);
    fuzz::check(search::Finder(needle).find(bytes.constData(), bytes.size()) == bytes.indexOf(needle),
                "the finder agrees with a plain search");
    const search::PreparedBook decoded = search::prepareBook(QStringView(platform::decodeText(bytes)));
    for (const auto &verse : decoded.verses)
        fuzz::check(verse.start <= verse.end && verse.end < decoded.text.size() && decoded.text.at(verse.end) == '\n',
                    "verse lines lie inside the text");
    if (!QByteArrayView(bytes).isValidUtf8() || bytes.startsWith("\xef\xbb\xbf"))
        return 0;
    const search::PreparedBook folded = search::prepareUtf8Book(bytes);
    fuzz::check(folded.text == decoded.text, "both preparations fold alike");
    fuzz::check(folded.verses.size() == decoded.verses.size() && folded.titles == decoded.titles, "both sort lines alike");
    for (const auto scope : {search::Scope::OpenBook, search::Scope::WholeText}) {
        for (const search::Terms &terms : {search::Terms{term, QString()}, search::Terms{QString(), term}}) {
            const auto a = search::scanBook(folded, QStringLiteral("Job"), scope, terms);
            const auto b = search::scanBook(decoded, QStringLiteral("Job"), scope, terms);
            fuzz::check(a.hits == b.hits && a.count == b.count, "both give the same hits");
            fuzz::check(a.count >= a.hits.size(), "every listed hit is counted");
        }
    }
    return 0;
}
