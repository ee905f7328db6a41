#pragma once

#include "app/formcontext.h"

namespace ocm::transfer {

// The settings tab: export to and import from a settings file, and restore
// of the stock settings.
class Transfer
{
public:
    explicit Transfer(app::FormContext &context);
    void exportSettings();    // Button4
    void importSettings();    // Button3
    void restoreDefaults();   // BitBtn4

private:
    app::FormContext &m_context;
};

} // namespace ocm::transfer
