#include "app/elevation.h"

#include "files/install/virtualstore.h"
#include "files/io/folderprobe.h"

namespace ocm::app {

model::InstallationAccess probeInstallation(const QString &folder)
{
    // Where Windows virtualizes the simulator, the store has probed the
    // folder already: a folder that takes no file has the simulator's files
    // read and written in its VirtualStore, which this user may change, and
    // the add-on folders that cannot go there are refused by the store.
    if (files::VirtualStore::current().virtualized())
        return {};
    const files::FolderAccess probe = files::folderAccess(folder);
    if (probe.writable)
        return {};
    return model::InstallationAccess::refused(folder, probe.reason,
                                              administratorStartOffered()
                                                  ? model::InstallationAccess::Remedy::RunAsAdministrator
                                                  : model::InstallationAccess::Remedy::WritePermission);
}

} // namespace ocm::app
