#pragma once

namespace ocm::app {

// Gives the faces the system names for its interface a stand-in where the
// system has no such face, so that every text is drawn in one sans face
// whatever its script. Called once the application object exists and before
// the first window. On Windows itself and on Linux the system's faces are
// taken as they are.
void fitSystemFonts();

} // namespace ocm::app
