#pragma once

#include <QString>

namespace ocm::files {

// Whether this user may make files in a folder, as the system decides it.
struct FolderProbe
{
    bool writable = true;
    // The system's reason when not ("Permission denied").
    QString reason;
};

// Makes an empty file in `folder` and removes it again (on Windows the system
// removes it, should the program end meanwhile). Only the system knows
// whether the folder may be changed (its owner and mode, its access list, a
// read-only disk), so the folder is asked rather than its path or this
// process's rights. A folder that is not there takes no file.
FolderProbe probeFolder(const QString &folder);

} // namespace ocm::files
