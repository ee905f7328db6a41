#include "files/install/installation.h"

namespace ocm::files {

// Rights are the account's here: a user who may write there is what helps.
InstallationAccess::Remedy remedyFor(const FolderAccess &, bool)
{
    return InstallationAccess::Remedy::WritePermission;
}

} // namespace ocm::files
