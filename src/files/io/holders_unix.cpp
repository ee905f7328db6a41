/*
 * Names no holder and blames no program, whatever the arguments.
 */
#include "files/io/holders.h"

namespace ocm::files {

QStringList holdersOf(const QString &)
{
    return {};
}

bool heldByOneOf(const FileError &, const QStringList &)
{
    return false;
}

} // namespace ocm::files
