/*
 * Finds the folder the games of a Unix machine share for the record: a non-empty WINDIR variable
 * decides it; otherwise chooseSharedDirectory picks between a fixed system folder and the
 * application's data location.
 */
#include "forms/files/windowsdirectory.h"
#include "forms/files/windowsdirectory_platform.h"

#include <QStandardPaths>

namespace forms {

QString platformSharedDirectory()
{
    QString fromEnvironment = qEnvironmentVariable("WINDIR");
    // An empty WINDIR counts the same as an unset one.
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return chooseSharedDirectory(
        QStringLiteral("/var/games/mcm-mcd"), QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}

} // namespace forms
