/*
 * Asks Windows for the process's module handles, then turns each into a UTF-8 path line with
 * forward slashes.
 */
#include <QByteArray>
#include <QDir>
#include <QString>
#include <qt_windows.h>

#include <psapi.h>
#include <vector>

// The path of every module loaded into the process, a line each.
QByteArray loadedLibraries()
{
    std::vector<HMODULE> modules(1024);
    DWORD needed = 0;
    const HANDLE self = ::GetCurrentProcess();
    if (!::EnumProcessModules(self, modules.data(), DWORD(modules.size() * sizeof(HMODULE)), &needed))
        return "(no module list)\n";
    // `needed` counts bytes and may exceed the buffer: with 8-byte handles, 24 bytes make 3
    // modules, while 9600 bytes (1200 modules) are cut to 1024.
    modules.resize(std::min<size_t>(modules.size(), needed / sizeof(HMODULE)));
    QByteArray out;
    for (HMODULE module : modules) {
        wchar_t path[MAX_PATH * 4];
        const DWORD n = ::GetModuleFileNameW(module, path, DWORD(std::size(path)));
        if (n > 0)
            out += QDir::fromNativeSeparators(QString::fromWCharArray(path, int(n))).toUtf8() + '\n';
    }
    return out;
}
