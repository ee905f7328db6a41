#include "files/install/virtualstore.h"

namespace ocm::files {

// Only Windows redirects a program's file access.
VirtualStore VirtualStore::forProgram(const QString &)
{
    return {};
}

} // namespace ocm::files
