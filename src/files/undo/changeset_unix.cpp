#include <QFile>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

#include "files/faults.h"
#include "files/io/fileio.h"
#include "files/undo/changeset_p.h"

namespace ocm::files::detail {

// An open file keeps nothing from being renamed here: no wait.
bool renameNoReplace(const QString &from, const QString &to, int &error, WaitObserver *)
{
    const auto failed = [&error](int code) {
        error = code;
        return false;
    };
    if (pathOccupied(to))
        return failed(EEXIST);
    if (faults::fail())
        return failed(errno);
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
#if defined(Q_OS_LINUX) && defined(RENAME_NOREPLACE)
    // The kernel refuses to replace an existing target, with no window
    // between the check above and the move.
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return failed(errno);
#endif
    // A plain rename would also replace an empty folder: the check above
    // comes first where the file system cannot refuse by itself.
    if (::rename(source.constData(), target.constData()) == 0)
        return true;
    return failed(errno);
}

bool heldError(const QString &, int &, QStringList &)
{
    // An open file keeps nothing from being renamed here.
    return false;
}

} // namespace ocm::files::detail
