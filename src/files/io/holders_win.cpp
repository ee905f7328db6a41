#include "files/io/holders.h"

#include <QDir>
#include <QFileInfo>
#include <qt_windows.h>

#include <restartmanager.h>
#include <tlhelp32.h>
#include <vector>

namespace ocm::files {

namespace {

// A path as it can be compared with another: the file it names, with the
// letter case Windows ignores.
QString comparable(const QString &path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return (canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical).toCaseFolded();
}

// The executable that process `id` runs; empty when it cannot be asked (a
// process of another user, one that has ended).
QString imageOf(DWORD id, const FILETIME *started = nullptr)
{
    const HANDLE process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id);
    if (!process)
        return {};
    QString image;
    FILETIME created, exited, kernel, user;
    // A process id may be given again once its process has ended: the start
    // time tells the two apart.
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

// The executables of the programs that hold the file `path` open, as the
// Restart Manager names them; false when it cannot tell.
bool restartManagerHolders(const QString &path, QStringList &images)
{
    DWORD session = 0;
    WCHAR key[CCH_RM_SESSION_KEY + 1] = {};
    if (::RmStartSession(&session, 0, key) != ERROR_SUCCESS)
        return false;
    const std::wstring file = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()).toStdWString();
    LPCWSTR files[] = {file.c_str()};
    bool told = false;
    if (::RmRegisterResources(session, 1, files, 0, nullptr, 0, nullptr) == ERROR_SUCCESS) {
        std::vector<RM_PROCESS_INFO> found(8);
        for (int attempt = 0; attempt < 3 && !told; ++attempt) {
            UINT needed = 0, count = UINT(found.size());
            DWORD reasons = 0;
            const DWORD result = ::RmGetList(session, &needed, &count, found.data(), &reasons);
            if (result == ERROR_MORE_DATA) {
                found.resize(needed + 4);
                continue;
            }
            if (result != ERROR_SUCCESS)
                break;
            for (UINT i = 0; i < count; ++i)
                images.append(imageOf(found[i].Process.dwProcessId, &found[i].Process.ProcessStartTime));
            told = count > 0;
            break;
        }
    }
    ::RmEndSession(session);
    return told;
}

// The executables of every running program this user may ask about.
QStringList runningImages()
{
    QStringList images;
    const HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return images;
    PROCESSENTRY32W entry = {};
    entry.dwSize = sizeof entry;
    for (BOOL more = ::Process32FirstW(snapshot, &entry); more; more = ::Process32NextW(snapshot, &entry))
        images.append(imageOf(entry.th32ProcessID));
    ::CloseHandle(snapshot);
    return images;
}

} // namespace

bool heldByOneOf(const QString &path, const QStringList &programs)
{
    QStringList images;
    if (!QFileInfo(path).isFile() || !restartManagerHolders(path, images))
        images = runningImages();
    QStringList wanted;
    for (const QString &program : programs)
        wanted.append(comparable(program));
    for (const QString &image : images) {
        if (!image.isEmpty() && wanted.contains(comparable(image)))
            return true;
    }
    return false;
}

} // namespace ocm::files
