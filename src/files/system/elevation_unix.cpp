#include "files/system/elevation.h"

namespace ocm::files {

bool runsElevated()
{
    return false;
}

} // namespace ocm::files
