#pragma once

// What the snapshot store asks of each platform. Not for use outside the
// file layer.

#include <QString>
#include <QStringList>

namespace ocm::files::detail {

// A hard link at `link` to the file `target` names (a symbolic link is
// followed). False where the file system cannot link.
bool hardLink(const QString &target, const QString &link);

// Removes the file at `path`, or the empty folder when `folder`; false when
// it stays.
bool removeEntry(const QString &path, bool folder);

// How the file system compares names: letter case ignored on Windows.
Qt::CaseSensitivity nameCase();

// The names of the folders in `root` (ending with "/") that `wanted`
// accepts, in no particular order.
QStringList folderNames(const QString &root, bool (*wanted)(const QString &name));

} // namespace ocm::files::detail
