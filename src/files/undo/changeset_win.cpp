#include <QElapsedTimer>
#include <QThread>
#include <qt_windows.h>

#include <algorithm>
#include <optional>
#include <string>

#include "files/io/syscall_win_p.h"
#include "files/undo/changeset_p.h"

namespace ocm::files::detail {

namespace {

// How long a folder move waits for another program that holds the folder or
// a file in it. A virus scanner holds a folder it has just seen for seconds:
// the waits between the attempts grow, so that a brief hold costs little.
// Access denied that nothing is seen to cause, most often a permission this
// user lacks, is tried again only briefly.
constexpr int kFolderWaitMs = 8000;
constexpr int kDeniedWaitMs = 1000;
constexpr int kFirstRetryMs = 20;
constexpr int kLongestRetryMs = 1000;

} // namespace

bool renameNoReplace(const QString &from, const QString &to, int &error, WaitObserver *waits)
{
    // Without MOVEFILE_REPLACE_EXISTING an existing target is never replaced.
    const std::wstring source = longPath(from);
    const std::wstring target = longPath(to);
    QElapsedTimer waited;
    waited.start();
    // Whether the first access denied came from another program holding the
    // folder or a file in it (Windows' answer when a file in it is open).
    std::optional<bool> deniedByHolder;
    HeldWait wait(waits);
    for (int pause = kFirstRetryMs;; pause = std::min(pause * 2, kLongestRetryMs)) {
        if (!failed() && ::MoveFileExW(source.c_str(), target.c_str(), 0))
            return true;
        error = int(::GetLastError());
        if (!passingError(DWORD(error)))
            return false;
        if (!sharingError(DWORD(error)) && !deniedByHolder) {
            QStringList holders;
            deniedByHolder = heldOpen(from, DWORD(error), holders);
        }
        const bool held = sharingError(DWORD(error)) || *deniedByHolder;
        if (waited.elapsed() + pause > (held ? kFolderWaitMs : kDeniedWaitMs))
            return false;
        // A permission refused is tried again as briefly, and not as a wait
        // for another program.
        if (held)
            wait.held(from);
        QThread::msleep(pause);
    }
}

bool heldError(const QString &from, int &error, QStringList &holders)
{
    if (!heldOpen(from, DWORD(error), holders))
        return false;
    error = ERROR_SHARING_VIOLATION;
    return true;
}

} // namespace ocm::files::detail
