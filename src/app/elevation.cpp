#include "app/elevation.h"

#include "files/folderprobe.h"

namespace ocm::app {

model::InstallationAccess probeInstallation(const QString &folder)
{
    const files::FolderProbe probe = files::probeFolder(folder);
    if (probe.writable)
        return {};
    return model::InstallationAccess::refused(folder, probe.reason,
                                              administratorStartOffered()
                                                  ? model::InstallationAccess::Remedy::RunAsAdministrator
                                                  : model::InstallationAccess::Remedy::WritePermission);
}

} // namespace ocm::app
