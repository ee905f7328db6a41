#include "model/installaccess.h"

#include "files/errors.h"
#include "files/io/fileio.h"
#include "model/messagetable.h"

namespace ocm::model {

using Remedy = files::InstallationAccess::Remedy;

QString refusal(const files::InstallationAccess &access, const MessageTable &messages)
{
    QString text = messages.str(access.subfolder ? "ProtectedSubfolder" : "ProtectedFolder") + QLatin1Char('\n')
        + files::displayPath(access.refusedFolder);
    if (!access.reason.isEmpty())
        text += QLatin1Char('\n') + access.reason;
    const char *remedy = access.remedy == Remedy::StartAsAdministrator ? "ProtectedAsAdministrator"
        : access.remedy == Remedy::OwnerOrMove                         ? "ProtectedOwnerOrMove"
                                                                       : "ProtectedWritePermission";
    return text + QStringLiteral("\n\n") + messages.str(remedy);
}

void checkMayChange(const files::InstallationAccess &access, const MessageTable &messages)
{
    if (!access.mayChange())
        throw Error(refusal(access, messages));
}

QString storeMoveReason(const QString &folder, const MessageTable &messages)
{
    return messages.str("VirtualStoreNoMove").arg(files::displayPath(folder));
}

QString switchingRemedy(const files::InstallationAccess &access, const MessageTable &messages)
{
    return messages.str(access.remedy == Remedy::StartAsAdministrator ? "VirtualStoreMovesAsAdministrator"
                                                                      : "VirtualStoreMovesOwnerOrMove");
}

} // namespace ocm::model
