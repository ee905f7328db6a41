#pragma once

#include "widgets/tabcontext.h"

namespace Ui {
class TMainForm;
}

namespace ocm::app {

// What the window's own control behaviour needs: the tabs' context and the
// whole form. Only code beside the form gets this; the tabs get their own
// controls.
struct FormContext : widgets::TabContext
{
    Ui::TMainForm *ui = nullptr;
};

} // namespace ocm::app
