#include <QDir>
#include <QFileInfo>
#include <qt_windows.h>

#include <cerrno>

#include "files/faults.h"
#include "files/io/syscall_p.h"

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
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION || error == ERROR_ACCESS_DENIED;
}

} // namespace ocm::files::detail
