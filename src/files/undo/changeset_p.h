#pragma once

// What the change set's folder moves ask of each platform. Not for use
// outside the file layer.

#include <QString>
#include <QStringList>

#include "files/io/waits.h"

namespace ocm::files::detail {

// Moves `from` to `to` in one rename that never replaces or merges into an
// existing `to`. False, with the error in `error`, when it did not move.
// Where another program holding the folder keeps it from being moved, the
// move is tried again for a few seconds first, and `waits` hears of it.
bool renameNoReplace(const QString &from, const QString &to, int &error, WaitObserver *waits);

// Whether `error` of renameNoReplace() of `from` means that another program
// held the folder (or a file in it) for as long as the move waited, rather
// than, say, a permission this user lacks; `holders` are then the programs
// the system names, and `error` the system's error for a file in use.
bool heldError(const QString &from, int &error, QStringList &holders);

} // namespace ocm::files::detail
