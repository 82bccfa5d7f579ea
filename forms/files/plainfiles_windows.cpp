/*
 * Windows side of the plain files. Each Access becomes a CreateFileW request that lets others
 * share the file and opens links as themselves. The handle is checked to be a plain disk file
 * before it is handed out, and reads and writes loop until the bytes are done. replaceFile retries
 * a write-through move for up to busyWaitMs while the target is busy.
 */
#include "forms/files/plainfiles.h"

#include "forms/files/retry.h"
#include "forms/files/systemreasons.h"

#include <QDir>

#include <windows.h>

namespace forms::plainfiles {
namespace {

// A virus scanner or an indexer may hold a record file for a moment.
constexpr int busyWaitMs = 2000;

[[noreturn]] void failWithError(int number, const QString &path, DWORD error)
{
    fail(number, path, systemReason(error));
}

HANDLE asHandle(qintptr handle)
{
    return reinterpret_cast<HANDLE>(handle);
}

std::wstring nativePath(const QString &path)
{
    return QDir::toNativeSeparators(path).toStdWString();
}

struct OpenRequest
{
    DWORD desiredAccess;
    DWORD disposition;
};

// The dispositions match the Unix flags: read needs the file, append and lock make it when
// missing, and replace empties or makes it.
OpenRequest requestFor(Access access)
{
    switch (access) {
    case Access::read:
        return {GENERIC_READ, OPEN_EXISTING};
    case Access::append:
        // Without FILE_WRITE_DATA every write goes to the end.
        return {FILE_APPEND_DATA | FILE_READ_ATTRIBUTES | SYNCHRONIZE, OPEN_ALWAYS};
    case Access::replace:
        return {GENERIC_WRITE, CREATE_ALWAYS};
    case Access::lock:
        return {GENERIC_READ, OPEN_ALWAYS};
    }
    // Reached only for a value outside the enum, which is then opened for reading as on Unix.
    return {GENERIC_READ, OPEN_EXISTING};
}

bool isPlainFile(HANDLE handle)
{
    BY_HANDLE_FILE_INFORMATION information{};
    // Folders, reparse points (links and junctions opened as themselves) and devices are refused;
    // FILE_TYPE_DISK also rules out pipes and consoles.
    constexpr DWORD notPlain = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE;
    return ::GetFileType(handle) == FILE_TYPE_DISK && ::GetFileInformationByHandle(handle, &information)
        && (information.dwFileAttributes & notPlain) == 0;
}

// Access denied counts as busy alongside sharing and lock violations, so a real lack of permission
// is reported only after the wait runs out.
bool isBusy(DWORD error)
{
    return error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED || error == ERROR_LOCK_VIOLATION;
}

} // namespace

qintptr openPlainHandle(const QString &path, Access access)
{
    const OpenRequest request = requestFor(access);
    // Others may read, write, rename and delete meanwhile, as on Unix; a link
    // is opened as itself, not followed, and then refused. A file made here
    // takes the folder's permissions.
    const HANDLE handle = ::CreateFileW(nativePath(path).c_str(), request.desiredAccess,
        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, request.disposition,
        FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        // The error was kept first. A link or folder at path then gets a clearer reason, and
        // otherwise the saved system code is reported.
        refuseUnlessPlain(path);
        failWithError(pathFileAccessError, path, error);
    }
    if (!isPlainFile(handle)) {
        ::CloseHandle(handle);
        refuseUnlessPlain(path);
        fail(pathFileAccessError, path, QStringLiteral("non è un file normale"));
    }
    return reinterpret_cast<qintptr>(handle);
}

PlainFile::~PlainFile()
{
    ::CloseHandle(asHandle(handle));
}

QByteArray PlainFile::read(qint64 limit)
{
    QByteArray bytes(static_cast<qsizetype>(limit), Qt::Uninitialized);
    qsizetype done = 0;
    while (done < bytes.size()) {
        DWORD got = 0;
        if (!::ReadFile(asHandle(handle), bytes.data() + done, static_cast<DWORD>(bytes.size() - done), &got, nullptr))
            failWithError(deviceIoError, filePath, ::GetLastError());
        // A read of zero bytes is the end of the file; the buffer is then cut to what was read, so
        // a short file gives fewer than limit bytes.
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
        DWORD put = 0;
        if (!::WriteFile(
                asHandle(handle), bytes.constData() + done, static_cast<DWORD>(bytes.size() - done), &put, nullptr))
            failWithError(deviceIoError, filePath, ::GetLastError());
        done += put;
    }
}

void PlainFile::syncToDisk()
{
    if (!::FlushFileBuffers(asHandle(handle)))
        failWithError(deviceIoError, filePath, ::GetLastError());
}

void syncFolderOf(const QString &)
{
    // Nothing to do: every replacement was written through to the disk.
}

void replaceFile(const QString &from, const QString &to)
{
    const std::wstring source = nativePath(from);
    const std::wstring target = nativePath(to);
    // An attempt that meets a busy code is tried again until busyWaitMs runs out; any other
    // failure stops at once.
    const bool replaced = retryWhileBusy(busyWaitMs, [&source, &target] {
        if (::MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return Attempt::done;
        return isBusy(::GetLastError()) ? Attempt::busy : Attempt::failed;
    });
    if (!replaced)
        failWithError(deviceIoError, to, ::GetLastError());
}

} // namespace forms::plainfiles
