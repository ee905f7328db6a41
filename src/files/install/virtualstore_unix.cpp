#include "files/install/virtualstore.h"

#include <QDir>
#include <QFile>

#include <cstdlib>
#include <unistd.h>

namespace ocm::files {

bool canCreateFileIn(const QString &dir)
{
    // A name of its own each time, so that two copies of the program probing
    // at once do not take each other's file.
    QByteArray name = QFile::encodeName(QDir::cleanPath(dir) + QStringLiteral("/.ocm-probe-XXXXXX"));
    const int fd = ::mkstemp(name.data());
    if (fd < 0)
        return false;
    ::unlink(name.constData());
    ::close(fd);
    return true;
}

// Only Windows redirects a program's file access.
VirtualStore VirtualStore::forProgram(const QString &)
{
    return {};
}

} // namespace ocm::files
