#include "model/installaccess.h"

#include <QDir>

#include "files/errors.h"
#include "files/io/fileio.h"
#include "model/messagetable.h"

namespace ocm::model {

InstallationAccess InstallationAccess::refused(const QString &folder, const QString &reason, Remedy remedy)
{
    InstallationAccess access;
    access.m_refusesFiles = true;
    // Without the trailing separator of the executable folder.
    access.m_folder = files::displayPath(QDir::cleanPath(folder));
    access.m_reason = reason;
    access.m_remedy = remedy;
    return access;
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

} // namespace ocm::model
