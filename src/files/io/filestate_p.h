#pragma once

// What FileState asks of each platform. Not for use outside the file layer.

#include <QString>

#include "files/io/filestate.h"

namespace ocm::files::detail {

// What is at `path` now (a link followed): its kind and, for a file, its
// size and time; no hash.
FileState look(const QString &path);

} // namespace ocm::files::detail
