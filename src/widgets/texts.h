#pragma once

#include "files/wording.h"

// The widgets floor's own texts, in the `Strings` section.
namespace ocm::widgets::texts {

using files::Text;

// Tooltips of the objects tab's checkboxes: why one is greyed, or where the
// add-on's files are (%1: the folder or catalogue files).
inline constexpr Text<0> AddonMissing{"Strings", "AddonMissing", "This add-on is not installed."};
inline constexpr Text<1> AddonActive{"Strings", "AddonActive", "The add-on's files are in %1"};
inline constexpr Text<1> AddonParked{"Strings", "AddonParked", "The add-on's files are parked in %1"};
inline constexpr Text<1> AddonCatalogue{"Strings", "AddonCatalogue", "Catalogue file: %1"};
inline constexpr Text<0> AddonFixed{"Strings", "AddonFixed", "This entry cannot be switched on or off."};

// The Lua tab's notice where Lua Kestrel Tools v1.5/2.0 is installed, after
// nine spaces, and its caption where no Lua tools are.
inline constexpr Text<0> LimitedLuaTools{"Strings", "LKT2Notice",
                                         "In Lua Kestrel Tools v1.5/2.0 some parameters are not used.", "         "};
inline constexpr Text<0> LuaTools{"Strings", "LuaTools", "Lua Tools"};
// The caption of the alt-azimuth checkbox, checked and not.
inline constexpr Text<0> AltAzimuthOn{"Strings", "AltAzimuthOn", "Alt-azimuth mode enabled"};
inline constexpr Text<0> AltAzimuthOff{"Strings", "AltAzimuthOff", "Alt-azimuth mode disabled"};

// The description of the settings-file dialogs' filter.
inline constexpr Text<0> DialogFilter{"Strings", "EIDialogFilter", "Configuration files"};

// Every text above, for the check that the shipped language files hold them.
inline constexpr const files::TextKey *all[] = {
    &AddonMissing,    &AddonActive, &AddonParked,  &AddonCatalogue, &AddonFixed,
    &LimitedLuaTools, &LuaTools,    &AltAzimuthOn, &AltAzimuthOff,  &DialogFilter,
};

} // namespace ocm::widgets::texts
