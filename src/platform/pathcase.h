#pragma once

#include <QString>

// Names below the executable folder are found as Windows finds them: the
// simulator is a Windows program, and installations copied from Windows or
// unpacked from archives spell their files and folders in any case
// ("Orrerium.cfg", "Extras/", "Temp/").
namespace ocm::platform {

// `base` joined with `relative` ("/"-separated), each component of
// `relative` found in the folder before it as Windows would: the entry of
// exactly that name if there is one; otherwise the entries whose names match
// it ignoring case, of which the first in sorted order (the same every time).
// A component with no match keeps the given spelling, and so does everything
// after it, so that the path names what the program creates there. "." and
// ".." and empty components are kept as they stand, and so is a trailing "/".
// On Windows the file system ignores case itself and the path is only joined.
QString resolvePath(const QString &base, const QString &relative);

} // namespace ocm::platform
