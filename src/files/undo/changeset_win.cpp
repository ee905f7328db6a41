#include <QElapsedTimer>
#include <QThread>
#include <qt_windows.h>

#include <algorithm>
#include <string>

#include "files/io/syscall_p.h"
#include "files/undo/changeset_p.h"

namespace ocm::files::detail {

namespace {

// How long a folder move waits for another program that holds the folder or
// a file in it. A virus scanner holds a folder it has just seen for seconds:
// the waits between the attempts grow, so that a brief hold costs little.
constexpr int kFolderWaitMs = 8000;
constexpr int kFirstRetryMs = 20;
constexpr int kLongestRetryMs = 1000;

} // namespace

bool renameNoReplace(const QString &from, const QString &to, int &error)
{
    // Without MOVEFILE_REPLACE_EXISTING an existing target is never replaced.
    const std::wstring source = longPath(from);
    const std::wstring target = longPath(to);
    QElapsedTimer waited;
    waited.start();
    for (int pause = kFirstRetryMs;; pause = std::min(pause * 2, kLongestRetryMs)) {
        if (!failed() && ::MoveFileExW(source.c_str(), target.c_str(), 0))
            return true;
        error = int(::GetLastError());
        if (!sharingError(DWORD(error)) || waited.elapsed() + pause > kFolderWaitMs)
            return false;
        QThread::msleep(pause);
    }
}

bool heldError(int error)
{
    return sharingError(DWORD(error));
}

} // namespace ocm::files::detail
