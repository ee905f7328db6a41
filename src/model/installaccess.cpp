#include "model/installaccess.h"

#include <QDir>

#include "files/errors.h"
#include "files/fileio.h"
#include "model/messagetable.h"

namespace ocm::model {

InstallationAccess InstallationAccess::refused(const QString &folder, const QString &reason, Remedy remedy)
{
    InstallationAccess access;
    access.refuseFolderMoves(folder, reason, remedy);
    access.m_refusesFiles = true;
    return access;
}

void InstallationAccess::refuseFolderMoves(const QString &folder, const QString &reason, Remedy remedy)
{
    m_refusesMoves = true;
    // Without the trailing separator of the executable folder.
    m_folder = files::displayPath(QDir::cleanPath(folder));
    m_reason = reason;
    m_remedy = remedy;
}

QString InstallationAccess::refusal(const MessageTable &messages) const
{
    QString text = messages.str("ProtectedFolder") + QLatin1Char('\n') + m_folder;
    if (!m_reason.isEmpty())
        text += QLatin1Char('\n') + m_reason;
    return text + QStringLiteral("\n\n")
        + messages.str(m_remedy == Remedy::RunAsAdministrator ? "ProtectedAsAdministrator"
                                                              : "ProtectedWritePermission");
}

void InstallationAccess::checkFiles(const MessageTable &messages) const
{
    if (m_refusesFiles)
        throw Error(refusal(messages));
}

void InstallationAccess::checkFolderMoves(const MessageTable &messages) const
{
    if (m_refusesMoves)
        throw Error(refusal(messages));
}

} // namespace ocm::model
