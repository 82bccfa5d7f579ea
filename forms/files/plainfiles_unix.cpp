#include "forms/files/plainfiles.h"

#include "forms/files/systemreasons.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace forms::plainfiles {
namespace {

// Readable and writable by the group, for a folder that players share.
constexpr mode_t sharedFileMode = 0664;
// Whatever the player's umask allows, in a folder of the player's own.
constexpr mode_t ownFileMode = 0666;

[[noreturn]] void failWithErrno(int number, const QString &path, int error)
{
    fail(number, path, systemReason(error));
}

int openFlags(Access access)
{
    switch (access) {
    case Access::read:
        return O_RDONLY;
    case Access::append:
        return O_WRONLY | O_CREAT | O_APPEND;
    case Access::replace:
        return O_WRONLY | O_CREAT | O_TRUNC;
    case Access::lock:
        return O_RDONLY | O_CREAT;
    }
    return O_RDONLY;
}

// A folder that players share gives its group to what is made in it.
bool inSharedFolder(const QString &path)
{
    struct stat folder
    {
    };
    return ::stat(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), &folder) == 0
        && (folder.st_mode & S_ISGID) != 0;
}

} // namespace

qintptr openPlainHandle(const QString &path, Access access)
{
    const bool existed = QFileInfo::exists(path);
    const bool shared = inSharedFolder(path);
    // No link is followed and no FIFO waited on; what was opened is then
    // checked to be a plain file.
    const int fd = ::open(QFile::encodeName(path).constData(), openFlags(access) | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC,
        shared ? sharedFileMode : ownFileMode);
    if (fd < 0) {
        const int error = errno;
        // ELOOP is a link in place of the file, or a path through too many.
        refuseUnlessPlain(path);
        failWithErrno(pathFileAccessError, path, error);
    }
    struct stat status
    {
    };
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        refuseUnlessPlain(path);
        fail(pathFileAccessError, path, QStringLiteral("non è un file normale"));
    }
    // The umask would take the group's write away; a file written aside
    // again keeps the rights it was first given.
    if (shared && (access == Access::replace || !existed))
        ::fchmod(fd, sharedFileMode);
    return fd;
}

PlainFile::~PlainFile()
{
    ::close(static_cast<int>(handle));
}

QByteArray PlainFile::read(qint64 limit)
{
    QByteArray bytes(static_cast<qsizetype>(limit), Qt::Uninitialized);
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t got
            = ::read(static_cast<int>(handle), bytes.data() + done, static_cast<size_t>(bytes.size() - done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            failWithErrno(deviceIoError, filePath, errno);
        if (got == 0)
            break;
        done += got;
    }
    bytes.truncate(done);
    return bytes;
}

void PlainFile::write(const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t put
            = ::write(static_cast<int>(handle), bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0)
            failWithErrno(deviceIoError, filePath, errno);
        done += put;
    }
}

void PlainFile::syncToDisk()
{
    if (::fsync(static_cast<int>(handle)) != 0)
        failWithErrno(deviceIoError, filePath, errno);
}

void syncFolderOf(const QString &path)
{
    const QString folder = QFileInfo(path).absolutePath();
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        failWithErrno(deviceIoError, folder, errno);
    const int synced = ::fsync(fd);
    const int error = errno;
    ::close(fd);
    // Some file systems cannot sync a folder; their files are synced.
    if (synced != 0 && error != EINVAL && error != ENOTSUP)
        failWithErrno(deviceIoError, folder, error);
}

void replaceFile(const QString &from, const QString &to)
{
    // rename replaces the old file in one step, where QFile::rename would not.
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        failWithErrno(deviceIoError, to, errno);
}

} // namespace forms::plainfiles
