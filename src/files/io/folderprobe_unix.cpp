#include "files/io/folderprobe.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstdlib>
#include <unistd.h>

#include "files/io/fileio_p.h"

namespace ocm::files {

FolderAccess folderAccess(const QString &folder)
{
    // A name of its own each time, so that two copies of the program probing
    // at once do not take each other's file for a refusal.
    QByteArray name = QFile::encodeName(QDir::cleanPath(folder) + QStringLiteral("/.ocm-probe-XXXXXX"));
    const int fd = ::mkstemp(name.data());
    if (fd < 0)
        return {false, detail::systemReason(errno), false};
    ::unlink(name.constData());
    ::close(fd);
    return {};
}

bool runsElevated()
{
    return false;
}

} // namespace ocm::files
