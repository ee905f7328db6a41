#pragma once

namespace ocm::update {

// Loads Qt's TLS backend on the calling thread (the main thread) where the
// system needs that before a worker thread makes the first request.
void loadTlsBackendHere();

} // namespace ocm::update
