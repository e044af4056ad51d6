/*
 * Turns a failure number into message text: fileNotFound names the missing file and the folder,
 * and other numbers are set into one general sentence.
 */
#include "errorreport.h"

namespace shell {

QString errorReportText(int number, const QString &dataFolder, const QString &file)
{
    if (number == fileNotFound)
        return (file.isEmpty() ? QStringLiteral("CONCORD.DAT") : file) + QStringLiteral(" missing from ") + dataFolder;
    return QStringLiteral("An error (") + QString::number(number)
           + QStringLiteral(" ) has occured during proccessing your request. Click HELP, for information on possible sources causing the error. ");
}

} // namespace shell
