#pragma once

#include "widgets/luatab.h"
#include "widgets/maintab.h"
#include "widgets/objectstab.h"

namespace Ui {
class TMainForm;
}

// Each tab's own controls, taken from the window's form.
namespace ocm::app {

widgets::MainControls mainControls(Ui::TMainForm *ui);
widgets::ObjectsControls objectsControls(Ui::TMainForm *ui);
widgets::LuaControls luaControls(Ui::TMainForm *ui);

} // namespace ocm::app
