#pragma once

#include "app/formcontext.h"

namespace ocm::simconfig {

// The main tab: loads the ten settings of orrerium.cfg into its controls and
// writes them back when BitBtn1 is pressed.
class MainTab
{
public:
    explicit MainTab(app::FormContext &context);
    void load();
    // Raises its errors (file errors, conversion errors) to the caller.
    void save();

private:
    app::FormContext &m_context;
};

} // namespace ocm::simconfig
