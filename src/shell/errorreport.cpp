#include "errorreport.h"

namespace shell {

QString errorReportText(int number, const QString &dataFolder)
{
    // Every feature that reports reads the concordance or a sibling file of the data folder,
    // so a missing file is always reported in the concordance's name.
    if (number == fileNotFound)
        return QStringLiteral("CONCORD.DAT missing from ") + dataFolder;
    return QStringLiteral("An error (") + QString::number(number)
           + QStringLiteral(" ) has occured during proccessing your request. Click HELP, for information on possible sources causing the error. ");
}

} // namespace shell
