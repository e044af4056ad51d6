#include "designfonts.h"

#include <QFontDatabase>
#include <QHash>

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
    QString chosen = family;
    const QString twin = twins.value(family);
    if (!twin.isEmpty() && !QFontDatabase::hasFamily(family) && QFontDatabase::hasFamily(twin))
        chosen = twin;
    resolved.insert(family, chosen);
    return chosen;
}

} // namespace platform
