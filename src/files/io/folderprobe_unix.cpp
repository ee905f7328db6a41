#include "files/io/folderprobe.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "files/io/fileio_p.h"

namespace ocm::files {

FolderAccess folderAccess(const QString &folder)
{
    // Asked, never tried: a file made and removed to find out would change
    // the folder's modification time, and backup and sync tools would take
    // every start of the program for a change.
    const QByteArray path = QFile::encodeName(folder);
    struct stat st;
    if (::stat(path.constData(), &st) != 0)
        return {false, detail::systemReason(errno), false};
    if (!S_ISDIR(st.st_mode))
        return {false, detail::systemReason(ENOTDIR), false};
    // A read-only disk first: the kernel names a missing permission before
    // it, and no owner or mode can change that disk.
    struct statvfs disk;
    if (::statvfs(path.constData(), &disk) == 0 && (disk.f_flag & ST_RDONLY))
        return {false, detail::systemReason(EROFS), false};
    // Entries are made, renamed and removed with write and search permission
    // on the folder, for the effective user as writes are: the kernel weighs
    // the mode, access control lists, root's override, an immutable folder
    // and the security modules as an open would.
    if (::faccessat(AT_FDCWD, path.constData(), W_OK | X_OK, AT_EACCESS) != 0)
        return {false, detail::systemReason(errno), false};
    return {};
}

} // namespace ocm::files
