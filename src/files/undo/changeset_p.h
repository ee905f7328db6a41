#pragma once

// What the change set's folder moves ask of each platform. Not for use
// outside the file layer.

#include <QString>

namespace ocm::files::detail {

// Moves `from` to `to` in one rename that never replaces or merges into an
// existing `to`. False, with the error in `error`, when it did not move.
// Where another program holding the folder keeps it from being moved, the
// move is tried again for a few seconds first.
bool renameNoReplace(const QString &from, const QString &to, int &error);

// Whether `error` of renameNoReplace() means that another program held the
// folder (or a file in it) for as long as the move waited.
bool heldError(int error);

} // namespace ocm::files::detail
