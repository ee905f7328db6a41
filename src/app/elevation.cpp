#include "app/elevation.h"

#include "files/install/virtualstore.h"
#include "files/io/folderprobe.h"

namespace ocm::app {

model::InstallationAccess probeInstallation(const QString &folder)
{
    const files::FolderProbe probe = files::probeFolder(folder);
    // Where Windows virtualizes the simulator, its files are read and
    // written in its VirtualStore, which this user may change; the add-on
    // folders that cannot go there are refused by the store itself.
    const files::VirtualStore &store = files::VirtualStore::current();
    if (probe.writable || (store.virtualized() && !store.folderWritable()))
        return {};
    return model::InstallationAccess::refused(folder, probe.reason,
                                              administratorStartOffered()
                                                  ? model::InstallationAccess::Remedy::RunAsAdministrator
                                                  : model::InstallationAccess::Remedy::WritePermission);
}

} // namespace ocm::app
