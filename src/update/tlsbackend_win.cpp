#include "update/tlsbackend.h"

#include <QSslSocket>

namespace ocm::update {

// A process whose Schannel backend was first loaded on a worker thread that
// has ended may hang in its exit under Wine: ExitProcess then never returns.
// Loaded here first, it does not; Schannel is part of the system, so this
// costs the main thread little.
void loadTlsBackendHere()
{
    (void)QSslSocket::supportsSsl();
}

} // namespace ocm::update
