/*
 * Serves the snapshot store on Windows, with CreateHardLinkW for links and Qt for removing and
 * listing. Failures come back as false or as an empty list.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <qt_windows.h>

#include <algorithm>
#include <string>

#include "files/io/syscall_win_p.h"
#include "files/undo/snapshots_p.h"

namespace ocm::files::detail {

bool hardLink(const QString &target, const QString &link)
{
    // CreateHardLinkW would link a symbolic link itself, so the file it leads to is worked out
    // first; canonicalFilePath() is empty when that file does not exist.
    const QString real = QFileInfo(target).isSymLink() ? QFileInfo(target).canonicalFilePath() : target;
    // A dangling link has no file to link to; the long form of an empty
    // path would name the current folder.
    if (real.isEmpty())
        return false;
    const std::wstring from = longPath(real);
    const std::wstring to = longPath(link);
    // The new name comes first and the existing file second, the reverse of linkat's order.
    return ::CreateHardLinkW(to.c_str(), from.c_str(), nullptr) != 0;
}

bool removeEntry(const QString &path, bool folder)
{
    if (folder)
        return QDir().rmdir(path);
    shortenBeforeRemoval(path);
    return QFile::remove(path);
}

Qt::CaseSensitivity nameCase()
{
    return Qt::CaseInsensitive;
}

QStringList folderNames(const QString &root, bool (*wanted)(const QString &name))
{
    QStringList names = QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted);
    // remove_if only moves the accepted names to the front; erase then cuts off what is left
    // behind them.
    names.erase(std::remove_if(names.begin(), names.end(), [&](const QString &name) { return !wanted(name); }),
                names.end());
    return names;
}

} // namespace ocm::files::detail
