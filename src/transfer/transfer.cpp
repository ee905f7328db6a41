/*
 * Holds the form context by reference, so the context must outlive this object.
 */
#include "transfer/transfer.h"

namespace ocm::transfer {

Transfer::Transfer(app::FormContext &context) : m_context(context) {}
void Transfer::exportSettings() {}
void Transfer::importSettings() {}
void Transfer::restoreDefaults() {}

} // namespace ocm::transfer
