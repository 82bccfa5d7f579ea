// What the folder needs from a POSIX file system: Linux's, and the browser's.
#include "forms/files/windowsdirectory_platform.h"

#include <QFileInfo>

namespace forms {

QStringList platformEarlierFolders()
{
    return {};
}

QByteArray eightBitPath(const QString &folder)
{
    return folder.toLocal8Bit();
}

bool mayWriteIn(const QString &folder)
{
    const QFileInfo info(folder);
    return info.isDir() && info.isWritable();
}

} // namespace forms
