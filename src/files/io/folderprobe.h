#pragma once

#include <QString>

namespace ocm::files {

// What this process may do in a folder, as the system decides it.
struct FolderAccess
{
    // Entries may be made, replaced and removed in the folder.
    bool writable = true;
    // The system's reason when not ("Permission denied").
    QString reason;
    // When not writable: whether the same user started as administrator
    // would be let in (Windows, where the folder's access list grants the
    // administrators what this token lacks). Never for read-only media, a
    // share, or a folder that refuses administrators too.
    bool administratorMayChange = false;
};

// Whether this process may change `folder`. Only the system knows (its owner
// and mode, its access list, a read-only disk), so the folder is asked rather
// than its path or this process's rights. A folder that is not there takes no
// file.
FolderAccess folderAccess(const QString &folder);

} // namespace ocm::files
