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

// Makes an empty file in `folder` and removes it again. Only the system knows
// whether the folder may be changed (its owner and mode, its access list, a
// read-only disk), so the folder is asked rather than its path or this
// process's rights.
FolderProbe probeFolder(const QString &folder);

} // namespace ocm::files
