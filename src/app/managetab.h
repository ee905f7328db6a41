#pragma once

#include "app/savesession.h"
#include "widgets/tabcontext.h"

class QLabel;
class QPushButton;

namespace ocm::widgets {
class LuaTab;
class MainTab;
class ObjectsTab;
} // namespace ocm::widgets

namespace ocm::app {

// The tabs whose settings the Manage settings tab carries, and its own controls.
struct ManageTabParts
{
    widgets::MainTab *main;
    widgets::ObjectsTab *objects;
    widgets::LuaTab *lua;
    QLabel *LabelUndo;
    QPushButton *ButtonUndo;
};

// The Manage settings tab: export to and import from a settings file, restore
// of the stock settings, and undo. Import and restore show each tab its new settings
// and plan its save from them, then apply all three as one action: every
// change is decided first and applied once, so a file that cannot be read or
// written stops the action before anything was changed.
class ManageTab
{
public:
    ManageTab(widgets::TabContext &context, SaveSession &session, ManageTabParts parts);
    void exportSettings();  // Button4
    void importSettings();  // Button3
    void restoreDefaults(); // BitBtn4
    // Takes back the newest snapshot's action after asking, reloads the
    // tabs and confirms.
    void undoLastChange(); // ButtonUndo
    // Shows what the newest snapshot holds beside the Undo button, and
    // enables the button only when there is one.
    void showUndoState() const;

private:
    struct SettingsSource;
    // Import and restore: shows each tab its settings from `source`, plans
    // the three saves from them and applies them as one action, confirmed
    // by `success`.
    void replaceSettings(const SettingsSource &source, const QString &action, const files::Text<0> &success);
    // One of the files the program reads or writes besides settings files.
    bool isManagedFile(const QString &path) const;
    void reloadAll() const;
    // Where the export and import dialogs open: the installation folder,
    // then the folder of the file last chosen in either.
    QString dialogFolder() const;
    void chose(const QString &file);

    widgets::TabContext &m_context;
    SaveSession &m_session;
    ManageTabParts m_parts;
    QString m_lastFolder; // empty until a file was chosen
};

} // namespace ocm::app
