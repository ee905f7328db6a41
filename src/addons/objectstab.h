#pragma once

#include "app/formcontext.h"

namespace ocm::addons {

// The objects tab: detects the add-ons at start and applies the switches
// when BitBtn2 is pressed.
class ObjectsTab
{
public:
    explicit ObjectsTab(app::FormContext &context);
    void load();
    // Raises its errors to the caller.
    void save();
    // CheckBox22 ("Select all") was clicked.
    void selectAllClicked();

private:
    app::FormContext &m_context;
};

} // namespace ocm::addons
