#include "app/elevation.h"

namespace ocm::app {

// Never offered here: rights are the account's.
ElevatedStart startAsAdministrator()
{
    return {};
}

} // namespace ocm::app
