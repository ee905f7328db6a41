#pragma once

namespace ocm::files {

// Whether the program runs under Wine rather than on Windows itself, for the
// few places where Wine's parts behave otherwise. Windows only: the other
// systems have no definition.
bool runningUnderWine();

} // namespace ocm::files
