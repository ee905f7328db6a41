#pragma once

#include "app/formcontext.h"

class QCheckBox;

namespace ocm::addons {

struct AddonRow;

// The objects tab: detects the add-ons at start and applies the switches
// when BitBtn2 is pressed.
class ObjectsTab
{
public:
    // Puts the tab's checkboxes into their start states.
    explicit ObjectsTab(app::FormContext &context);
    void load();
    // Raises its errors to the caller.
    void save();
    // CheckBox22 ("Select all") was clicked.
    void selectAllClicked();
    // Sets every switchable spacecraft checkbox, disabled ones included.
    void SetAllSpacecraft(bool value);

private:
    QCheckBox *checkBox(const char *name) const;

    app::FormContext &m_context;
};

} // namespace ocm::addons
