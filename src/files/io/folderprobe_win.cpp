#include "files/io/folderprobe.h"

#include <QDir>
#include <QRandomGenerator>
#include <qt_windows.h>

#include "files/io/fileio_p.h"

namespace ocm::files {

FolderAccess folderAccess(const QString &folder)
{
    // A name of its own each time, so that two copies of the program probing
    // at once do not take each other's file; Windows deletes it when its
    // handle closes, however the program ends.
    const QString name = QDir::toNativeSeparators(QDir::cleanPath(folder)) + QStringLiteral("\\.ocm-probe-")
        + QString::number(QRandomGenerator::global()->generate64(), 36);
    const HANDLE file =
        ::CreateFileW(reinterpret_cast<const wchar_t *>(name.utf16()), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                      FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return {false, detail::systemReason(int(::GetLastError())), true};
    ::CloseHandle(file);
    return {};
}

bool runsElevated()
{
    return false;
}

} // namespace ocm::files
