#include "forms/files/filelock.h"

#include "forms/files/plainfiles.h"
#include "forms/runtime/nestedwait.h"

#include <QFileInfo>

#include <emscripten.h>
#include <unistd.h>

namespace forms {
namespace {

// Every tab of the game in this browser shares the folder: the lock is a
// lease kept with the folder in the browser's storage (recordfolder_web.js),
// and whoever takes it reads the folder again from there, where another tab
// may have saved meanwhile. 1 taken, 0 held by another tab, -1 the storage
// could not be read.
EM_ASYNC_JS(int, takeFolderLock, (const char *path), {
    return await Module['mcmTakeRecordLock'](UTF8ToString(path));
});

// 1 once the browser kept the folder as this tab wrote it, 0 if it did not.
EM_ASYNC_JS(int, keepFolderAndLetGo, (const char *path), {
    return await Module['mcmReleaseRecordLock'](UTF8ToString(path));
});

// The browser's storage, where the folder of path is kept, could not be
// read or written.
[[noreturn]] void failInStorage(const QString &path)
{
    plainfiles::fail(plainfiles::deviceIoError, QFileInfo(path).path(),
        QStringLiteral("il browser non è riuscito a usare lo spazio in cui lo conserva: è pieno, "
                       "o il browser non lo permette"));
}

} // namespace

Attempt FileLock::lockOnce()
{
    const QByteArray path = lockPath.toUtf8();
    const int taken = waitNested([&path] { return takeFolderLock(path.constData()); });
    if (taken < 0)
        failInStorage(lockPath);
    return taken ? Attempt::done : Attempt::busy;
}

// What was written under the lock goes to the browser's storage as one
// whole, and only then does another tab get the lock.
void FileLock::unlock()
{
    if (handle == -1)
        return;
    ::close(static_cast<int>(handle));
    handle = -1;
    const QByteArray path = lockPath.toUtf8();
    if (!waitNested([&path] { return keepFolderAndLetGo(path.constData()); }))
        failInStorage(lockPath);
}

} // namespace forms
