#include "files/io/holders.h"

namespace ocm::files {

bool heldByOneOf(const QString &, const QStringList &)
{
    return false;
}

} // namespace ocm::files
