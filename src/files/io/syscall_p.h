#pragma once

// What the file layer's Windows files share around their calls to the
// system. Not for use outside the file layer.

#include <QString>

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
// being replaced or moved (a Windows error code); it may let go in a moment.
bool sharingError(unsigned long error);

} // namespace ocm::files::detail
