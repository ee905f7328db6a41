#include "files/install/installation.h"

namespace ocm::files {

// Starting again as administrator is offered only where it gives what this
// token lacks: never from an elevated copy, which would only start another
// one that is refused the same.
InstallationAccess::Remedy remedyFor(const FolderAccess &access, bool elevated)
{
    if (!elevated && access.administratorMayChange)
        return InstallationAccess::Remedy::StartAsAdministrator;
    return InstallationAccess::Remedy::OwnerOrMove;
}

} // namespace ocm::files
