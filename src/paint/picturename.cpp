/*
 * Sorts a typed answer into cancel, refusal with a message, or a usable name, and words the
 * question about replacing a picture.
 */
#include "picturename.h"

namespace paint {

PictureName pictureName(const QString &answer)
{
    PictureName result;
    QString name = answer.trimmed();
    if (name.isEmpty())
        return result;
    // The trim has already dropped tabs and line ends at either edge, so only those inside the
    // name are refused.
    for (const QChar c : name) {
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator) {
            result.kind = PictureName::Kind::Refused;
            result.message = QStringLiteral("A picture name cannot hold control characters.");
            return result;
        }
    }
    name.replace(u'"', QStringLiteral("''"));
    name.replace(u'\\', u'\'');
    name.replace(u'/', u'\'');
    // The name cannot be empty here, so equal counts mean nothing but dots: ".." is refused, "a.."
    // is kept.
    if (name.count(u'.') == name.size()) {
        result.kind = PictureName::Kind::Refused;
        result.message = QStringLiteral("A picture name cannot be made only of dots.");
        return result;
    }
    result.kind = PictureName::Kind::Name;
    result.name = name;
    return result;
}

QString replaceQuestion(const QString &name)
{
    return QStringLiteral("Picture: ") + name + QStringLiteral(" already exists. Would you like to replace the picture?");
}

} // namespace paint
