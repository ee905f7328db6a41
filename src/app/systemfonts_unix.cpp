#include "app/systemfonts.h"

namespace ocm::app {

// Fontconfig already answers a request for a face it lacks with the closest
// face it has.
void fitSystemFonts() {}

} // namespace ocm::app
