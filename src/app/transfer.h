#pragma once

#include "files/changeset.h"
#include "app/savesession.h"
#include "widgets/tabcontext.h"

#include <functional>

class QWidget;

namespace ocm::files {
class SettingsFile;
}
namespace ocm::model {
struct SettingsSection;
struct StockValue;
}

namespace ocm::app {

// What the settings tab uses of the other tabs: their saves, and what the Lua
// tab's load found out. The settings themselves are reached through the
// settings-file key table, by the designer names of the controls.
struct OtherTabs
{
    std::function<files::SavePlan()> planMain;
    std::function<files::SavePlan()> planObjects;
    std::function<files::SavePlan()> planLua;
    std::function<bool()> luaSettingsApply;
    std::function<bool()> colourSchemeApplies;
    // Loads all three tabs afresh from the files.
    std::function<void()> reloadAll;
};

// The settings tab: export to and import from a settings file, and restore
// of the stock settings. Import and restore set the other tabs' controls and
// run their saves as one action: every change is decided first and applied
// once, so a file that cannot be read or written stops the action before
// anything was changed.
class Transfer
{
public:
    Transfer(widgets::TabContext &context, OtherTabs tabs);
    void exportSettings();    // Button4
    void importSettings();    // Button3
    void restoreDefaults();   // BitBtn4
    // Takes back the newest snapshot's action after asking, reloads the
    // tabs and confirms.
    void undoLastChange();    // ButtonUndo
    // Shows what the newest snapshot holds beside the Undo button, and
    // enables the button only when there is one.
    void showUndoState() const;

private:

    void writeSection(files::SettingsFile &file, const model::SettingsSection &section, bool withColourScheme) const;
    void readSection(const files::SettingsFile &file, const model::SettingsSection &section, bool withColourScheme) const;
    void applyStock(const model::StockValue &value) const;
    // A settings file has at least one of the four sections the program writes.
    static bool looksLikeSettings(const files::SettingsFile &file);
    // One of the files the program reads or writes besides settings files.
    bool isManagedFile(const QString &path) const;

    template<class Control>
    Control *control(const char *name) const;

    widgets::TabContext &m_context;
    SaveSession m_session{m_context};
    OtherTabs m_tabs;
};

} // namespace ocm::app
