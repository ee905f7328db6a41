#pragma once

#include "files/changeset.h"
#include "widgets/tabcontext.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;

namespace ocm::model {
struct LuaVariant;
}
namespace ocm::widgets {
class RadioGroup;

// The controls of the Lua tab, under their designer names; PageControl1 and
// LuaTab for the tab's caption.
struct LuaControls
{
    QTabWidget *PageControl1;
    QWidget *LuaTab;
    QCheckBox *CheckBox4, *CheckBox5, *CheckBox6, *CheckBox7, *CheckBox8, *CheckBox11, *CheckBox12, *CheckBox13,
        *CheckBox14, *CheckBox15, *CheckBox16, *CheckBox63;
    QComboBox *ComboBox2;
    QLineEdit *Edit4;
    RadioGroup *RadioGroup1;
    QGroupBox *GroupBox8;
    QLabel *Label11, *Label12, *Label14;
    QPushButton *BitBtn3;
};

// The Lua tab: detects the installed Lua tools variant, shapes the tab for it,
// loads config.lua and the asteroid belt catalogue, and saves them (BitBtn3).
class LuaTab
{
public:
    LuaTab(TabContext &context, const LuaControls &controls);
    void load();
    // What BitBtn3 writes: the asteroid belt catalogue, then config.lua. A
    // refused goto duration ends the plan after the catalogue. Writes nothing
    // itself; raises its errors.
    files::SavePlan planSave();

    // Once the load ran: whether import and export take part in the Lua
    // settings (a variant with the full set of settings was found, so the
    // notice label stays hidden), and whether the colour scheme belongs to
    // them (the Lua Kestrel Tools variants).
    bool settingsApply() const;
    bool colourSchemeApplies() const;

private:
    // Fills the controls from config.lua and the asteroid belt catalogue of
    // the detected variant.
    void readFiles(const model::LuaVariant &variant);

    TabContext &m_context;
    LuaControls m_controls;
    files::SeenFiles m_seen;   // config.lua and the catalogue as the load saw them
};

} // namespace ocm::widgets
