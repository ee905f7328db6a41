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

// The paths where `now` differs from `before` and from `after`, one per line,
// each marked with which of the two it matches ("as before", "as after").
QString treeDifference(const QMap<QString, QByteArray> &now, const QMap<QString, QByteArray> &before,
                       const QMap<QString, QByteArray> &after);

} // namespace ocm::testsupport
