#include "files/io/pathcase.h"

#include "files/io/pathcase_p.h"

namespace ocm::files {

// The file system ignores case itself: the path is only joined.
QString detail::resolveBelow(const QString &folder, const QString &relative)
{
    return folder + relative;
}

PathScan::PathScan() = default;
PathScan::~PathScan() = default;

} // namespace ocm::files
