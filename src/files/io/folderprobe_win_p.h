#pragma once

// The pieces of the folder access check on Windows that are weighed apart
// from any folder, for the file layer's tests. Windows only: the other
// systems have no definition. Not for use outside the file layer.

#include <optional>

namespace ocm::files::detail {

// Whether `rights` (a Windows access mask on a folder) let entries be made,
// replaced and removed there.
bool changesEntries(unsigned long rights);

// The rights on the folder that a SECURITY_DESCRIPTOR gives this process's
// token, as the system would weigh them at an open; none when the system
// cannot weigh them.
std::optional<unsigned long> rightsOfThisProcess(const void *securityDescriptor);

// The rights that a SECURITY_DESCRIPTOR's access list gives an
// administrator's token, whichever administrator: the groups every such
// token holds (the Administrators, Everyone, Authenticated Users, Users,
// Interactive, Local), in the order the system weighs the entries.
unsigned long administratorRights(const void *securityDescriptor);

} // namespace ocm::files::detail
