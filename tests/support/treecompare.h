#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

namespace ocm::testsupport {

// Every file below `dir` by relative path, with its bytes; folders end with
// "/" and map to an empty array. For comparing whole trees before and after.
// The program's undo snapshots (manager/backups) are left out, and the folder
// manager itself, which holds them.
QMap<QString, QByteArray> snapshot(const QString &dir);

} // namespace ocm::testsupport
