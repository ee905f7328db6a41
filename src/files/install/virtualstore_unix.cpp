#include "files/install/virtualstore.h"

namespace ocm::files {

// Only Windows redirects a program's file access.
QString VirtualStore::storeFolderOf(const QString &)
{
    return {};
}

PeFacts VirtualStore::programFacts(const QString &)
{
    return {};
}

} // namespace ocm::files
