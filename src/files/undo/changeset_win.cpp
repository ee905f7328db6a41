#include <qt_windows.h>

#include <string>

#include "files/io/syscall_p.h"
#include "files/undo/changeset_p.h"

namespace ocm::files::detail {

bool renameNoReplace(const QString &from, const QString &to, int &error)
{
    // Without MOVEFILE_REPLACE_EXISTING an existing target is never replaced.
    const std::wstring source = longPath(from);
    const std::wstring target = longPath(to);
    if (!failed() && ::MoveFileExW(source.c_str(), target.c_str(), 0))
        return true;
    error = int(::GetLastError());
    return false;
}

} // namespace ocm::files::detail
