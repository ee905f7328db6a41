#include "app/actionlock.h"

#include <QDir>
#include <QFileInfo>

namespace ocm::app {

ActionLock::ActionLock(const QString &managerFolder, int waitMs)
    : m_folder(managerFolder), m_path(managerFolder + QStringLiteral("saving.lock"))
{
    m_madeFolder = !QFileInfo::exists(m_folder) && QDir().mkpath(m_folder);
    take(waitMs);
    if (m_state != State::Held && m_madeFolder)
        QDir().rmdir(m_folder);
}

ActionLock::~ActionLock()
{
    if (m_state == State::Held)
        release();
    if (m_madeFolder)
        QDir().rmdir(m_folder);
}

} // namespace ocm::app
