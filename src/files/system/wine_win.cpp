#include "files/system/wine.h"

#include <qt_windows.h>

namespace ocm::files {

bool runningUnderWine()
{
    // Wine's ntdll exports wine_get_version; Windows' own has no such function.
    static const bool wine = [] {
        const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
        return ntdll && ::GetProcAddress(ntdll, "wine_get_version");
    }();
    return wine;
}

} // namespace ocm::files
