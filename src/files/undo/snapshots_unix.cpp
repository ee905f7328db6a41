/*
 * Makes hard links, removes entries and lists folders for the snapshot store through POSIX calls,
 * handing them each path in the file system's own encoding. Failures come back as false or as an
 * empty list.
 */
#include <QFile>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "files/undo/snapshots_p.h"

namespace ocm::files::detail {

bool hardLink(const QString &target, const QString &link)
{
    // Without AT_SYMLINK_FOLLOW the new name would be a link to the symbolic link itself, not to
    // the bytes it leads to.
    return ::linkat(AT_FDCWD, QFile::encodeName(target).constData(), AT_FDCWD, QFile::encodeName(link).constData(),
                    AT_SYMLINK_FOLLOW)
        == 0;
}

bool removeEntry(const QString &path, bool folder)
{
    const QByteArray native = QFile::encodeName(path);
    return (folder ? ::rmdir(native.constData()) : ::unlink(native.constData())) == 0;
}

Qt::CaseSensitivity nameCase()
{
    return Qt::CaseSensitive;
}

QStringList folderNames(const QString &root, bool (*wanted)(const QString &name))
{
    QStringList names;
    // Listed straight from the folder, as every action lists it up to three
    // times: a QDir listing cost more than the rest of pruning.
    if (DIR *dir = ::opendir(QFile::encodeName(root).constData())) {
        while (const dirent *entry = ::readdir(dir)) {
            const QString name = QFile::decodeName(entry->d_name);
            // "." and ".." are passed to `wanted` as well; testing the name first also spares
            // refused names the stat below.
            if (!wanted(name))
                continue;
            bool folder = entry->d_type == DT_DIR;
            // Some file systems do not tell the type, and a symbolic link may lead to a folder, so
            // both are looked up; a dangling link fails the stat and is left out.
            if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) {
                struct stat st;
                folder = ::stat(QFile::encodeName(root + name).constData(), &st) == 0 && S_ISDIR(st.st_mode);
            }
            if (folder)
                names.append(name);
        }
        ::closedir(dir);
    }
    return names;
}

} // namespace ocm::files::detail
