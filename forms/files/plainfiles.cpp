/*
 * Turns platform failures into a RuntimeError whose text names the file in the system's
 * separators. refuseUnlessPlain is called after a failed or suspect open, to give a clearer reason
 * for a link, a folder or another non-plain file.
 */
#include "forms/files/plainfiles.h"

#include "forms/runtime/runtimeerror.h"

#include <QDir>
#include <QFileInfo>

namespace forms::plainfiles {

void fail(int number, const QString &path, const QString &reason)
{
    throw RuntimeError(number, QStringLiteral("File \"%1\": %2").arg(QDir::toNativeSeparators(path), reason));
}

void refuseUnlessPlain(const QString &path)
{
    const QFileInfo info(path);
    if (info.isSymbolicLink())
        fail(pathFileAccessError, path, QStringLiteral("è un collegamento simbolico, non un file normale"));
    // A missing path passes, so the caller's own error then gives the reason, as ENOENT or its
    // Windows counterpart would.
    if (!info.exists() || info.isFile())
        return;
    if (info.isDir())
        fail(pathFileAccessError, path, QStringLiteral("è una cartella, non un file"));
    fail(pathFileAccessError, path, QStringLiteral("non è un file normale"));
}

PlainFile::PlainFile(const QString &path, Access access) : filePath(path), handle(openPlainHandle(path, access))
{ }

} // namespace forms::plainfiles
