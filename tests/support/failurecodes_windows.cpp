/*
 * Pairs each Windows GetLastError code that can keep a record file from use with a plain name of
 * what happened.
 */
#include "failurecodes.h"

#include <windows.h>

QList<std::pair<QString, qint64>> commonFailureCodes()
{
    // Both disk-full codes carry the name "disk full", so a name can appear twice here while each
    // code appears once.
    return {
        {QStringLiteral("disk full"), ERROR_DISK_FULL},
        {QStringLiteral("disk full"), ERROR_HANDLE_DISK_FULL},
        {QStringLiteral("read-only disk"), ERROR_WRITE_PROTECT},
        {QStringLiteral("no permission"), ERROR_ACCESS_DENIED},
        {QStringLiteral("in use"), ERROR_SHARING_VIOLATION},
        {QStringLiteral("name too long"), ERROR_FILENAME_EXCED_RANGE},
        {QStringLiteral("disk fault"), ERROR_WRITE_FAULT},
    };
}
