#pragma once

#include <QString>
#include <QStringList>

#include "files/errors.h"

namespace ocm::files {

// The executables of the programs that hold `path` open, as the system's
// Restart Manager names them (Windows): for a folder, the programs that hold
// a file in it. Empty where it names none (Wine's answers nothing), and
// always on other systems, where an open file does not keep it from being
// replaced or moved.
QStringList holdersOf(const QString &path);

// Whether one of `programs` (the full paths of executables) is what kept the
// file or folder of `error` open: one of the holders the system named, or,
// where it named none and said only that the file was in use (a sharing
// violation), one of them is running. False for an error that says nothing
// of another program (heldPath() empty): a permission refused while the
// simulator runs is not the simulator's doing.
bool heldByOneOf(const FileError &error, const QStringList &programs);

} // namespace ocm::files
