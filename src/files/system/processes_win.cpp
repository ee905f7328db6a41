#include <qt_windows.h>

#include <tlhelp32.h>
#include <vector>

#include "files/system/processes_win_p.h"

namespace ocm::files {

QString detail::executableOf(DWORD id, const FILETIME *started)
{
    const HANDLE process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id);
    if (!process)
        return {};
    QString image;
    FILETIME created, exited, kernel, user;
    if (!started
        || (::GetProcessTimes(process, &created, &exited, &kernel, &user)
            && ::CompareFileTime(&created, started) == 0)) {
        std::vector<wchar_t> buffer(32768);
        DWORD size = DWORD(buffer.size());
        if (::QueryFullProcessImageNameW(process, 0, buffer.data(), &size))
            image = QString::fromWCharArray(buffer.data(), int(size));
    }
    ::CloseHandle(process);
    return image;
}

QStringList detail::runningExecutables()
{
    QStringList images;
    const HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return images;
    PROCESSENTRY32W entry = {};
    entry.dwSize = sizeof entry;
    for (BOOL more = ::Process32FirstW(snapshot, &entry); more; more = ::Process32NextW(snapshot, &entry))
        images.append(executableOf(entry.th32ProcessID));
    ::CloseHandle(snapshot);
    return images;
}

} // namespace ocm::files
