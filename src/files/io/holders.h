#pragma once

#include <QString>
#include <QStringList>

namespace ocm::files {

// Whether one of `programs` (the full paths of executables) is what holds
// `path` open: on Windows, the programs the system's Restart Manager names as
// holding a file, or, where it names none (for a folder, or under Wine),
// whether one of them is running at all. Always false on other systems,
// where an open file does not keep it from being replaced or moved.
bool heldByOneOf(const QString &path, const QStringList &programs);

} // namespace ocm::files
