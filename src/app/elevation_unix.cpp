#include "app/elevation.h"

namespace ocm::app {

// Rights are the account's here: the user is told which ones are needed.
bool administratorStartOffered()
{
    return false;
}

ElevatedStart startAsAdministrator()
{
    return {};
}

} // namespace ocm::app
