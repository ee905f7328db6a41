/*
 * Turns a recorded access result into user-facing text: refusal() composes the full message,
 * checkMayChange() throws it as an Error, and the other two functions word the reason and the
 * remedy for add-on folders that were not moved.
 */
#include "model/installaccess.h"

#include "files/errors.h"
#include "files/io/fileio.h"
#include "model/messagetable.h"
#include "model/texts.h"

namespace ocm::model {

using Remedy = files::InstallationAccess::Remedy;

QString refusal(const files::InstallationAccess &access, const MessageTable &messages)
{
    QString text = messages.text(access.subfolder ? texts::ProtectedSubfolder : texts::ProtectedFolder)
        + QLatin1Char('\n') + files::displayPath(access.refusedFolder);
    // The reason may be empty; adding it regardless would leave an extra blank line before the
    // remedy.
    if (!access.reason.isEmpty())
        text += QLatin1Char('\n') + access.reason;
    // A remedy other than the two tested falls through to the write-permission text, so a new
    // Remedy value would silently get that wording.
    const files::Text<0> &remedy = access.remedy == Remedy::StartAsAdministrator ? texts::ProtectedAsAdministrator
        : access.remedy == Remedy::OwnerOrMove                                   ? texts::ProtectedOwnerOrMove
                                                                                 : texts::ProtectedWritePermission;
    return text + QStringLiteral("\n\n") + messages.text(remedy);
}

void checkMayChange(const files::InstallationAccess &access, const MessageTable &messages)
{
    if (!access.mayChange())
        throw Error(refusal(access, messages));
}

QString storeMoveReason(const QString &folder, const MessageTable &messages)
{
    return messages.text(texts::VirtualStoreNoMove, files::displayPath(folder));
}

QString switchingRemedy(const files::InstallationAccess &access, const MessageTable &messages)
{
    // There are just two wordings here: whatever is not StartAsAdministrator gets the
    // owner-or-move text.
    return messages.text(access.remedy == Remedy::StartAsAdministrator ? texts::VirtualStoreMovesAsAdministrator
                                                                       : texts::VirtualStoreMovesOwnerOrMove);
}

} // namespace ocm::model
