#pragma once

#include <QString>

// Names below the executable folder are found as Windows finds them: the
// simulator is a Windows program, and installations copied from Windows or
// unpacked from archives spell their files and folders in any case
// ("Orrerium.cfg", "Extras/", "Temp/").
namespace ocm::files {

// `base` joined with `relative` ("/"-separated), each component of
// `relative` found in the folder before it as Windows would: the entry of
// exactly that name if there is one; otherwise the entries whose names match
// it ignoring case, of which the first in sorted order (the same every time).
// A component with no match keeps the given spelling, and so does everything
// after it, so that the path names what the program creates there. "." and
// ".." and empty components are kept as they stand, and so is a trailing "/".
// On Windows the file system ignores case itself and the path is only joined.
QString resolvePath(const QString &base, const QString &relative);

// While one of these lives on a thread, resolvePath there remembers what it
// found in each folder, so that a load or a save plan resolving dozens of
// paths below the same folders looks at each folder once. Only for stretches
// in which the program itself changes nothing on disk; they may nest.
class PathScan
{
public:
    PathScan();
    ~PathScan();
    PathScan(const PathScan &) = delete;
    PathScan &operator=(const PathScan &) = delete;
};

} // namespace ocm::files
