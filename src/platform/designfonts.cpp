#include "designfonts.h"

#include <QFontDatabase>
#include <QHash>
#include <QStringList>

namespace platform {

QString installedFamily(const QString &family)
{
    static QHash<QString, QString> resolved;
    const auto known = resolved.constFind(family);
    if (known != resolved.constEnd())
        return *known;
    static const QHash<QString, QString> twins = {
        {QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif")},
        {QStringLiteral("Arial"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("Courier New"), QStringLiteral("Liberation Mono")},
    };
    // Looked up in the list of installed families: asking the font database whether it "has" a
    // family that is not installed makes it resolve the name as an alias, which costs a
    // noticeable share of start-up per name.
    static const QStringList installed = QFontDatabase::families();
    QString chosen = family;
    const QString twin = twins.value(family);
    if (!twin.isEmpty() && !installed.contains(family, Qt::CaseInsensitive) && installed.contains(twin, Qt::CaseInsensitive))
        chosen = twin;
    resolved.insert(family, chosen);
    return chosen;
}

} // namespace platform
