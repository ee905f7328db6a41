#include "files/io/pathcase.h"

#include "files/io/pathcase_p.h"

namespace ocm::files {

namespace {

// `base` with a "/" after it when `relative` is to follow.
QString folderOf(const QString &base, const QString &relative)
{
    if (!base.isEmpty() && !base.endsWith(QLatin1Char('/')) && !relative.isEmpty())
        return base + QLatin1Char('/');
    return base;
}

} // namespace

QString resolvePath(const QString &base, const QString &relative)
{
    return detail::resolveBelow(folderOf(base, relative), relative);
}

} // namespace ocm::files
