#include "app/actionlock.h"

#include <QDir>
#include <QFileInfo>

namespace ocm::app {

namespace {

QString lockFile(const QString &managerFolder)
{
    return managerFolder + QStringLiteral("saving.lock");
}

// Removes the folders, deepest first, as long as each is empty.
void removeEmpty(const QStringList &folders)
{
    for (const QString &folder : folders) {
        if (!QDir().rmdir(folder))
            return;
    }
}

} // namespace

ActionLock::ActionLock(const QString &managerFolder, int waitMs)
    : m_folder(managerFolder), m_path(lockFile(managerFolder))
{
    // A manager folder in the VirtualStore may lack the folders above it too.
    for (QString folder = QDir::cleanPath(m_folder); !folder.isEmpty() && !QFileInfo::exists(folder);
         folder = QFileInfo(folder).absolutePath()) {
        if (folder == QFileInfo(folder).absolutePath())
            break;
        m_madeFolders.append(folder);
    }
    if (!m_madeFolders.isEmpty() && !QDir().mkpath(m_folder))
        m_madeFolders.clear();
    take(waitMs);
    if (m_state != State::Held)
        removeEmpty(m_madeFolders);
}

ActionLock::~ActionLock()
{
    if (m_state == State::Held)
        release();
    removeEmpty(m_madeFolders);
}

bool ActionLock::fileIn(const QString &managerFolder)
{
    return QFileInfo::exists(lockFile(managerFolder));
}

} // namespace ocm::app
