#pragma once

// What the file layer's Windows files share around their calls to the
// system. Not for use outside the file layer.

#include <QString>
#include <QStringList>

#include <string>

namespace ocm::files::detail {

// A fault point of the tests (faults::fail()) before a call to Windows. The
// errno it is armed with becomes the error Windows itself would give, set as
// the last error, so that the reason reads as it would.
bool failed();

// The path in the form that lets the system's calls reach past 260
// characters: absolute, with backslashes and the \\?\ prefix.
std::wstring longPath(const QString &path);

// Another program holds the file or folder open in a way that keeps it from
// being replaced, moved or read (a Windows error code: a sharing or a lock
// violation); it may let go in a moment.
bool sharingError(unsigned long error);

// Worth trying again for a moment: a sharing error, or access denied, which
// a virus scanner that has just opened a file causes too.
bool passingError(unsigned long error);

// Whether `error`, which a replace or move of `path` still gave when its wait
// ended, was another program holding `path` open; `holders` are then the
// programs the system names. A sharing error is; access denied, which is
// most often a permission this user lacks, only where the system names a
// holder, or where `path` opened for deletion is refused as shared out
// (Windows says "access denied" for a folder whose files are open and Wine
// for any file renamed over while open).
bool heldOpen(const QString &path, unsigned long error, QStringList &holders);

// Under Wine its server frees the blocks of a file that is removed, while
// every other thread of the program that asks the server anything waits for
// it: removing a large file (an old asteroid belt kept for undo) on a worker
// thread would still the window for a fifth of a second. Such a file is made
// shorter a piece at a time first, each piece freed by a short request of
// its own, where no other name shares its bytes. On Windows itself, and for
// a small file, nothing is done.
void shortenBeforeRemoval(const QString &path);

} // namespace ocm::files::detail
