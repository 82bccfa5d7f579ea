#include "forms/files/filelock.h"

#include "forms/files/plainfiles.h"
#include "forms/files/retry.h"
#include "forms/runtime/runtimeerror.h"

namespace forms {

FileLock::FileLock(const QString &path) : lockPath(path)
{ }

// A holder that did not let go itself has met an error already, or wrote
// nothing it needs to know kept.
FileLock::~FileLock()
{
    try {
        unlock();
    } catch (const RuntimeError &) { }
}

bool FileLock::tryLock(int timeoutMs)
{
    if (handle == -1)
        handle = plainfiles::openPlainHandle(lockPath, plainfiles::Access::lock);
    return retryWhileBusy(timeoutMs, [this] { return lockOnce(); });
}

} // namespace forms
