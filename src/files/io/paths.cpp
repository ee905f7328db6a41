/*
 * Readies folder paths for joining: "a" and "a/" both give "a/".
 */
#include "files/io/paths.h"

namespace ocm::files {

QString withTrailingSlash(QString folder)
{
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

} // namespace ocm::files
