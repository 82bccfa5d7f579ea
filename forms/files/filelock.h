#pragma once

#include "forms/files/retry.h"

#include <QString>
#include <QtGlobal>

namespace forms {

// An exclusive lock that the processes of one machine (the tabs of one
// browser) take on a file of a folder they share. The system holds it for an
// open file and lets go when the holder ends, however it ends: a game killed
// while holding it leaves nothing that blocks the next one for long. The
// file itself stays.
class FileLock
{
public:
    explicit FileLock(const QString &path);
    ~FileLock();
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;

    // Waits at most timeoutMs for the lock; false if another holder kept it
    // or it failed. The file is made when missing; a link, a FIFO or anything
    // but a plain file there throws RuntimeError, as for any file the
    // program shares, and so does a page whose folder the browser's storage
    // could not read again.
    bool tryLock(int timeoutMs);
    // Lets go of the lock. Where the platform keeps what was written under
    // the lock only as the lock goes (a page: the browser's storage), a
    // failure to keep it throws RuntimeError, as a failed write would.
    void unlock();

private:
    Attempt lockOnce();

    QString lockPath;
    qintptr handle = -1; // a descriptor on Unix, a HANDLE on Windows
};

} // namespace forms
