#include "update/tlsbackend.h"

namespace ocm::update {

// OpenSSL loads on the worker thread, so that its start overlaps with the
// window's.
void loadTlsBackendHere() {}

} // namespace ocm::update
