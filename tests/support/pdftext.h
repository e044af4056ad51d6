/*
 * Turns PDF bytes into one string per page by running regular expressions over the raw file.
 * objects() indexes the numbered objects, and pages() walks from the page list to each page, then
 * by reference() to its resources and contents. streamOf() unpacks the streams, and toUnicode()
 * turns each font's map into a lookup from glyph code to text. The content is then read token by
 * token, with the font chosen last decoding the glyph runs that follow.
 */
#pragma once

#include <QByteArray>
#include <QHash>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QtEndian>

// Reads back the text of a PDF file as Qt writes it (Type0 fonts with a ToUnicode map, one Tj
// per glyph run, one text object per line), page by page, so that tests can check what a
// printed document holds. Not a general PDF reader.
namespace pdftext {

// Latin-1 maps every byte to one character and back, so binary streams survive the trip through
// QString. Only generation 0 objects match, and a number defined twice keeps its later body.
inline QHash<int, QByteArray> objects(const QByteArray &pdf)
{
    QHash<int, QByteArray> found;
    static const QRegularExpression object(QStringLiteral("(\\d+) 0 obj(.*?)endobj"), QRegularExpression::DotMatchesEverythingOption);
    const QString text = QString::fromLatin1(pdf);
    for (auto match = object.globalMatch(text); match.hasNext();) {
        const auto m = match.next();
        found.insert(m.captured(1).toInt(), m.captured(2).toLatin1());
    }
    return found;
}

// Gives -1 when the key holds no reference. Looking that up among the objects yields empty bytes,
// so a broken chain ends as empty text rather than an error.
inline int reference(const QByteArray &object, const char *key)
{
    const QRegularExpression pattern(QStringLiteral("/%1 (\\d+) 0 R").arg(QLatin1String(key)));
    const auto m = pattern.match(QString::fromLatin1(object));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

inline QByteArray streamOf(const QByteArray &object)
{
    const qsizetype start = object.indexOf("stream\n");
    const qsizetype end = object.lastIndexOf("endstream");
    if (start < 0 || end < 0)
        return {};
    // 7 is the length of "stream\n".
    QByteArray data = object.mid(start + 7, end - start - 7);
    if (!object.left(start).contains("/FlateDecode"))
        return data;
    // qUncompress() wants the expected size as four big-endian bytes ahead of the zlib data, which
    // a PDF stream lacks. The size is an estimate: 1000 packed bytes announce 51024.
    QByteArray sized(4, '\0');
    qToBigEndian<quint32>(quint32(data.size() * 50 + 1024), sized.data());
    return qUncompress(sized + data);
}

inline QHash<uint, QString> toUnicode(const QByteArray &cmap)
{
    QHash<uint, QString> map;
    const auto code = [](const QString &hex) { return hex.toUInt(nullptr, 16); };
    // Four hex digits make one UTF-16 unit, so D835DC00 gives a surrogate pair. Leftover digits
    // are dropped.
    const auto chars = [](const QString &hex) {
        QString out;
        for (qsizetype i = 0; i + 4 <= hex.size(); i += 4)
            out += QChar(char16_t(hex.mid(i, 4).toUShort(nullptr, 16)));
        return out;
    };
    const QString text = QString::fromLatin1(cmap);
    // Needs two codes and a target separated by single spaces, so a line with just a pair of codes
    // does not match.
    static const QRegularExpression range(QStringLiteral("<([0-9A-Fa-f]+)> <([0-9A-Fa-f]+)> (\\[[^\\]]*\\]|<[0-9A-Fa-f]+>)"));
    for (auto it = range.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        const uint first = code(m.captured(1));
        const uint last = code(m.captured(2));
        const QString target = m.captured(3);
        // A list names a target for each code: <0003> <0005> [<0041> <0042> <0043>] maps 3 to A, 4
        // to B and 5 to C. It stops at the end of the list or the range, whichever comes first.
        if (target.startsWith(u'[')) {
            static const QRegularExpression each(QStringLiteral("<([0-9A-Fa-f]+)>"));
            uint at = first;
            for (auto e = each.globalMatch(target); e.hasNext() && at <= last; ++at)
                map.insert(at, chars(e.next().captured(1)));
        } else {
            const QString base = chars(target.mid(1, target.size() - 2));
            // A single target counts up in its last unit: <0010> <0012> <0041> maps 16 to A, 17 to
            // B and 18 to C.
            for (uint at = first; at <= last && !base.isEmpty(); ++at)
                map.insert(at, QString(base.chopped(1)) + QChar(char16_t(base.back().unicode() + (at - first))));
        }
    }
    return map;
}

// The text of each page, in page order; a line for each text object.
inline QStringList pages(const QByteArray &pdf)
{
    const QHash<int, QByteArray> all = objects(pdf);
    QList<int> order;
    for (auto it = all.begin(); it != all.end(); ++it) {
        // The final s matters: single pages have "/Type /Page" and must not match.
        if (!it.value().contains("/Type /Pages"))
            continue;
        static const QRegularExpression kid(QStringLiteral("(\\d+) 0 R"));
        const QString kids = QString::fromLatin1(it.value().mid(it.value().indexOf("/Kids")));
        // Cutting at the bracket keeps references after the Kids array out of the page order.
        for (auto k = kid.globalMatch(kids.left(kids.indexOf(u']'))); k.hasNext();)
            order.append(k.next().captured(1).toInt());
    }
    QStringList texts;
    static const QRegularExpression token(QStringLiteral("/(\\w+) [\\d.]+ Tf|<([0-9A-Fa-f]*)> Tj|\\bBT\\b"));
    for (int page : order) {
        const QByteArray object = all.value(page);
        const QByteArray resources = all.value(reference(object, "Resources"));
        QHash<QString, QHash<uint, QString>> fonts;
        static const QRegularExpression fontEntry(QStringLiteral("/(F\\d+) (\\d+) 0 R"));
        for (auto f = fontEntry.globalMatch(QString::fromLatin1(resources)); f.hasNext();) {
            const auto m = f.next();
            // Goes from the font's entry to its object, then to its ToUnicode stream. A font
            // without one gets an empty map.
            fonts.insert(m.captured(1), toUnicode(streamOf(all.value(reference(all.value(m.captured(2).toInt()), "ToUnicode")))));
        }
        const QString content = QString::fromLatin1(streamOf(all.value(reference(object, "Contents"))));
        QString text;
        // Points into fonts, which must not change while the tokens are read.
        const QHash<uint, QString> *font = nullptr;
        for (auto t = token.globalMatch(content); t.hasNext();) {
            const auto m = t.next();
            if (!m.captured(1).isEmpty()) {
                auto found = fonts.constFind(m.captured(1));
                font = found == fonts.cend() ? nullptr : &found.value();
            } else if (m.captured(0) == QLatin1String("BT")) {
                // Breaks the line only after some text, so empty text objects leave no blank
                // lines.
                if (!text.isEmpty() && !text.endsWith(u'\n'))
                    text += u'\n';
            } else if (font) {
                const QString hex = m.captured(2);
                // Each glyph code is four hex digits: 00030004 holds codes 3 and 4. Codes the map
                // lacks add nothing.
                for (qsizetype i = 0; i + 4 <= hex.size(); i += 4)
                    text += font->value(hex.mid(i, 4).toUInt(nullptr, 16));
            }
        }
        texts.append(text.replace(u'\t', u' '));
    }
    return texts;
}

} // namespace pdftext
