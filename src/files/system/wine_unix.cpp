/*
 * Answers a constant false, so callers can ask without a platform check.
 */
#include "files/system/wine.h"

namespace ocm::files {

bool runningUnderWine()
{
    return false;
}

} // namespace ocm::files
