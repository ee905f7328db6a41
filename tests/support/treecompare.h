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

// Every entry below `dir`, and `dir` itself as "", with its kind, size and
// modification time, the program's own folders included: a tree that
// nothing touched compares equal, one where a file was made and removed
// again does not (its folder's time moved).
QMap<QString, QString> treeStamps(const QString &dir);

// Whether asking a folder what this process may do there
// (files::folderAccess) leaves the folder as it was. An implementation that
// probes by making a file moves the folder's time; the tests of a start that
// changes nothing skip then, saying so.
bool folderAccessLeavesNoTrace();

// The paths where `now` differs from `before` and from `after`, one per line,
// each marked with which of the two it matches ("as before", "as after").
QString treeDifference(const QMap<QString, QByteArray> &now, const QMap<QString, QByteArray> &before,
                       const QMap<QString, QByteArray> &after);

} // namespace ocm::testsupport
