#pragma once

#include <QString>
#include <QStringList>

namespace ocm::app {

// The lock that one copy of the program holds in the installation's manager
// folder while it changes files, so that two copies never change the same
// installation at once. Taking it writes no byte, so a full disk does not
// keep an action from starting; releasing it removes the lock file again, and
// the folders that were made for the lock. A copy that is killed releases it
// too.
class ActionLock
{
public:
    enum class State {
        Held,
        Busy,
        Failed
    };

    // Tries for up to `waitMs` while another copy holds it.
    ActionLock(const QString &managerFolder, int waitMs);
    // Whether a lock file is in `managerFolder`: one held now, or one that a
    // copy ended while it held it left behind (where the system does not
    // remove it, as Linux does not).
    static bool fileIn(const QString &managerFolder);
    ~ActionLock();
    ActionLock(const ActionLock &) = delete;
    ActionLock &operator=(const ActionLock &) = delete;

    State state() const { return m_state; }
    QString path() const { return m_path; }
    // The manager folder the lock file is made in.
    QString folder() const { return m_folder; }
    // Why it failed, in the system's words.
    QString reason() const { return m_reason; }

private:
    // The system's part: takes the lock (m_handle, m_state, m_reason) and releases it.
    void take(int waitMs);
    void release();

    QString m_folder;
    QString m_path;
    QString m_reason;
    QStringList m_madeFolders; // made for the lock, deepest first
    State m_state = State::Failed;
    qintptr m_handle = -1; // a file descriptor, or a Windows HANDLE
};

} // namespace ocm::app
