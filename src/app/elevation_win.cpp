#include "app/elevation.h"

#include <QCoreApplication>
#include <QDir>
#include <qt_windows.h>

#include <shellapi.h>

namespace ocm::app {

ElevatedStart startAsAdministrator()
{
    // The "runas" verb asks the system to start the program elevated; it
    // shows its own consent question, and a No there fails with
    // ERROR_CANCELLED.
    const std::wstring file = QDir::toNativeSeparators(QCoreApplication::applicationFilePath()).toStdWString();
    const std::wstring folder = QDir::toNativeSeparators(QCoreApplication::applicationDirPath()).toStdWString();
    SHELLEXECUTEINFOW info = {};
    info.cbSize = sizeof(info);
    info.fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
    info.lpVerb = L"runas";
    info.lpFile = file.c_str();
    info.lpDirectory = folder.c_str();
    info.nShow = SW_SHOWNORMAL;
    ElevatedStart start;
    if (::ShellExecuteExW(&info)) {
        start.started = true;
        return start;
    }
    const DWORD error = ::GetLastError();
    start.cancelled = error == ERROR_CANCELLED;
    start.reason = qt_error_string(int(error));
    return start;
}

} // namespace ocm::app
