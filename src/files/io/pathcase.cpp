#include "files/io/pathcase.h"

#include "files/io/pathcase_p.h"
#include "files/io/paths.h"

namespace ocm::files {

QString resolvePath(const QString &base, const QString &relative)
{
    // `base` with a "/" after it when `relative` is to follow.
    return detail::resolveBelow(relative.isEmpty() ? base : withTrailingSlash(base), relative);
}

} // namespace ocm::files
