#include "files/system/elevation.h"

#include <qt_windows.h>

namespace ocm::files {

bool runsElevated()
{
    HANDLE token = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token))
        return false;
    TOKEN_ELEVATION elevation{};
    DWORD size = 0;
    const bool elevated = ::GetTokenInformation(token, TokenElevation, &elevation, sizeof elevation, &size)
        && elevation.TokenIsElevated != 0;
    ::CloseHandle(token);
    return elevated;
}

} // namespace ocm::files
