#pragma once

namespace ocm::files {

// Whether this process runs with an administrator's elevated rights
// (Windows); false on other systems.
bool runsElevated();

} // namespace ocm::files
