#include "forms/files/filelock.h"

#include "forms/files/plainfiles.h"
#include "forms/runtime/nestedwait.h"

#include <QFileInfo>

#include <emscripten.h>
#include <unistd.h>

namespace forms {
namespace {

// Every tab of the game in this browser shares the folder: the lock is the
// browser's (Web Locks), and whoever takes it first reads the folder again
// from the browser's storage, where another tab may have saved meanwhile.
EM_ASYNC_JS(int, takeFolderLock, (), {
    return await Module['mcmTakeRecordLock']();
});

// 1 once the browser kept the folder as this tab wrote it, 0 if it could not.
EM_ASYNC_JS(int, keepFolderAndLetGo, (), {
    return await Module['mcmReleaseRecordLock']();
});

} // namespace

Attempt FileLock::lockOnce()
{
    return waitNested(takeFolderLock) ? Attempt::done : Attempt::busy;
}

// What was written under the lock goes to the browser's storage as one
// whole, and only then does another tab get the lock.
void FileLock::unlock()
{
    if (handle == -1)
        return;
    ::close(static_cast<int>(handle));
    handle = -1;
    if (!waitNested(keepFolderAndLetGo))
        plainfiles::fail(plainfiles::deviceIoError, QFileInfo(lockPath).path(),
            QStringLiteral("il browser non ha potuto conservarlo (memoria piena o non permessa)"));
}

} // namespace forms
