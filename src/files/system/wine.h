#pragma once

namespace ocm::files {

// Whether the program runs under Wine rather than on Windows itself, for the
// few places where Wine's parts behave otherwise. False on other systems.
bool runningUnderWine();

} // namespace ocm::files
