#include <QDir>
#include <QFileInfo>
#include <qt_windows.h>

#include <cerrno>

#include "files/faults.h"
#include "files/io/holders.h"
#include "files/io/syscall_win_p.h"
#include "files/system/wine.h"

namespace ocm::files::detail {

bool failed()
{
    if (!faults::fail())
        return false;
    DWORD error = ERROR_GEN_FAILURE;
    switch (errno) {
    case ENOSPC:
        error = ERROR_DISK_FULL;
        break;
    case EACCES:
    case EPERM:
        error = ERROR_ACCESS_DENIED;
        break;
    case EIO:
        error = ERROR_WRITE_FAULT;
        break;
    case ENOENT:
        error = ERROR_FILE_NOT_FOUND;
        break;
    default:
        break;
    }
    ::SetLastError(error);
    return true;
}

std::wstring longPath(const QString &path)
{
    QString native = QDir::toNativeSeparators(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    if (native.startsWith(QLatin1String("\\\\?\\")))
        return native.toStdWString();
    if (native.startsWith(QLatin1String("\\\\")))
        native = QStringLiteral("\\\\?\\UNC\\") + native.mid(2);
    else
        native.prepend(QLatin1String("\\\\?\\"));
    return native.toStdWString();
}

bool sharingError(unsigned long error)
{
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION;
}

bool passingError(unsigned long error)
{
    return sharingError(error) || error == ERROR_ACCESS_DENIED;
}

bool heldOpen(const QString &path, unsigned long error, QStringList &holders)
{
    holders.clear();
    if (!passingError(error))
        return false;
    holders = holdersOf(path);
    if (sharingError(error) || !holders.isEmpty())
        return true;
    // Opened for deletion alone, and closed again without deleting: where a
    // program holds it without sharing its deletion, that is refused as a
    // sharing violation.
    const HANDLE handle =
        ::CreateFileW(longPath(path).c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
        ::CloseHandle(handle);
        return false;
    }
    return sharingError(::GetLastError());
}

void shortenBeforeRemoval(const QString &path)
{
    // Each piece is freed in about a millisecond.
    constexpr qint64 kPiece = qint64(2) << 20;
    if (!runningUnderWine() || QFileInfo(path).size() <= kPiece)
        return;
    const HANDLE file =
        ::CreateFileW(longPath(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    // A file with another name (a hard link a snapshot shares with a file
    // still in use) keeps its bytes: only its last name is removed.
    BY_HANDLE_FILE_INFORMATION info = {};
    if (!failed() && ::GetFileInformationByHandle(file, &info) && info.nNumberOfLinks == 1) {
        for (qint64 size = (qint64(info.nFileSizeHigh) << 32 | info.nFileSizeLow) - kPiece; size > 0; size -= kPiece) {
            FILE_END_OF_FILE_INFO end = {};
            end.EndOfFile.QuadPart = size;
            if (!::SetFileInformationByHandle(file, FileEndOfFileInfo, &end, sizeof end))
                break;
        }
    }
    ::CloseHandle(file);
}

} // namespace ocm::files::detail
