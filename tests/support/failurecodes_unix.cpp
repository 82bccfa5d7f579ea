/*
 * Pairs each errno value that can keep a record file from use on Unix with a plain name of what
 * happened.
 */
#include "failurecodes.h"

#include <cerrno>

QList<std::pair<QString, qint64>> commonFailureCodes()
{
    // Each name here stands for exactly one code.
    return {
        {QStringLiteral("disk full"), ENOSPC},
        {QStringLiteral("over quota"), EDQUOT},
        {QStringLiteral("read-only disk"), EROFS},
        {QStringLiteral("no permission"), EACCES},
        {QStringLiteral("in use"), EBUSY},
        {QStringLiteral("name too long"), ENAMETOOLONG},
        {QStringLiteral("disk fault"), EIO},
    };
}
