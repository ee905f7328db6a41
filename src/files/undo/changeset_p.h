#pragma once

// What the change set's folder moves ask of each platform. Not for use
// outside the file layer.

#include <QString>

namespace ocm::files::detail {

// Moves `from` to `to` in one rename that never replaces or merges into an
// existing `to`. False, with the error in `error`, when it did not move.
bool renameNoReplace(const QString &from, const QString &to, int &error);

} // namespace ocm::files::detail
