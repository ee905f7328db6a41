#include "app/actionlock.h"

#include <QDir>
#include <QElapsedTimer>
#include <QThread>
#include <qt_windows.h>

namespace ocm::app {

// The lock file is opened shared with no one and deleted when closed, the
// usual lock of Windows programs: another copy's open fails with a sharing
// violation while it is held, and the system closes it (and so deletes it)
// when its holder exits, however it exits.
void ActionLock::take(int waitMs)
{
    QElapsedTimer waited;
    waited.start();
    const std::wstring native = QDir::toNativeSeparators(m_path).toStdWString();
    bool triedWithoutFile = false;
    for (;;) {
        const HANDLE handle = ::CreateFileW(native.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                                            FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (handle != INVALID_HANDLE_VALUE) {
            m_handle = qintptr(handle);
            m_state = State::Held;
            return;
        }
        const DWORD error = ::GetLastError();
        // A file being deleted by the copy that held it just before reads as
        // access denied for a moment. Without a file there the folder itself
        // refuses it, and waiting would not change that; the file may have
        // gone only just now, so that is tried once more first.
        bool beingDeleted = false;
        if (error == ERROR_ACCESS_DENIED) {
            beingDeleted = ::GetFileAttributesW(native.c_str()) != INVALID_FILE_ATTRIBUTES
                || ::GetLastError() != ERROR_FILE_NOT_FOUND;
            if (!beingDeleted && !triedWithoutFile) {
                triedWithoutFile = true;
                continue;
            }
        }
        if (error != ERROR_SHARING_VIOLATION && !beingDeleted) {
            m_reason = qt_error_string(int(error));
            return;
        }
        if (waited.elapsed() >= waitMs) {
            if (error == ERROR_SHARING_VIOLATION)
                m_state = State::Busy;
            else
                m_reason = qt_error_string(int(error));
            return;
        }
        QThread::msleep(25);
    }
}

void ActionLock::release()
{
    ::CloseHandle(HANDLE(m_handle));
    m_handle = -1;
}

} // namespace ocm::app
