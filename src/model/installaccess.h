#pragma once

#include <QString>

namespace ocm::model {

class MessageTable;

// What this user may change of the installation, found once at start-up.
// Every action that would write the installation asks it first and is
// refused at once, before any question, with the words of refusal(): the
// folder, that this account may not change it, and what to do.
class InstallationAccess
{
public:
    // What the user can do about it: start the program as administrator
    // (Windows), or as a user with write permission (elsewhere).
    enum class Remedy {
        RunAsAdministrator,
        WritePermission
    };

    // Everything may be changed.
    InstallationAccess() = default;
    // Nothing may be changed in `folder`; `reason` is the system's ("Permission
    // denied"), empty when there is none.
    static InstallationAccess refused(const QString &folder, const QString &reason, Remedy remedy);

    // Files may not be written.
    bool refusesFiles() const { return m_refusesFiles; }

    // The folder, that this account may not change it, the system's reason,
    // and what to do; in the user's language.
    QString refusal(const MessageTable &messages) const;
    // Throws Error with refusal() when files may not be written.
    void checkFiles(const MessageTable &messages) const;

private:
    bool m_refusesFiles = false;
    QString m_folder;
    QString m_reason;
    Remedy m_remedy = Remedy::WritePermission;
};

} // namespace ocm::model
