#pragma once

#include <exception>
#include <optional>

#include "files/text/linelist.h"
#include "files/undo/changeset.h"
#include "model/luasettings.h"
#include "model/luavariants.h"
#include "widgets/tabcontext.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;

namespace ocm::widgets {
class RadioGroup;

// The controls of the Lua tab, each named after the setting it shows.
struct LuaControls
{
    // The window's tabs and the Lua tab's page among them, for its caption.
    QTabWidget *pages;
    QWidget *page;
    QCheckBox *showTools, *info, *coordinates, *keplerParam, *compass, *magnification, *hr, *virtualPad, *localTime,
        *centerCompass, *altAzimuthal, *asteroidBelt;
    QComboBox *dateFormat;
    QLineEdit *gotoDuration;
    RadioGroup *colourScheme;
    QGroupBox *advancedGroup; // grows to hold the colour schemes where they are offered
    // "Lua Tools not found!" (or the limited variant's notice), and the
    // Download line with the forum's address below it.
    QLabel *notice, *downloadLabel, *forumLink;
    QPushButton *saveButton;
};

// The Lua tab: detects the installed Lua tools variant, shapes the tab for it,
// shows config.lua and the asteroid belt catalogue, and plans what its
// Save button writes.
class LuaTab
{
public:
    LuaTab(TabContext &context, const LuaControls &controls);

    // The settings as the controls show them.
    model::LuaSettings settings() const;
    // Puts settings into the controls as a user's edits would, so that each
    // control's own reaction follows.
    void show(const model::LuaSettings &settings);

    // What load() reads, before any control is touched: the detection,
    // config.lua of the tools found (or the error that stopped its read) and
    // whether their asteroid belt catalogue shows the belt (or the error that
    // stopped that read).
    struct Files
    {
        model::LuaToolsDetection found;
        files::SeenFiles seen;
        files::LineList config;
        std::exception_ptr error;
        bool beltVisible = false;
        std::exception_ptr beltError;
    };
    // The file work of a load alone, so that it may run on another thread;
    // `waits` hears of a wait for another program that holds a file it reads.
    static Files readFiles(const files::Installation &installation, files::WaitObserver *waits = nullptr);

    void load();
    // Shows what readFiles() read; throws the error of its read where a load
    // would have met it.
    void load(Files files);
    // What a save of `settings` writes: the asteroid belt catalogue, then
    // config.lua; a refused goto duration ends the plan after the catalogue.
    // Writes nothing and shows nothing; throws its errors. It touches no
    // widget, so that it may run off the window's thread while the window
    // takes no other action; `waits` hears of a wait for another program
    // that holds a file it reads.
    model::TabSave planSave(const model::LuaSettings &settings, files::WaitObserver *waits = nullptr);
    // Shows why a save was refused and marks the field.
    void showRefusal(const model::Refusal &refusal) const;

    // What the load's detection found; nothing before it ran.
    const std::optional<model::LuaToolsDetection> &detection() const { return m_found; }
    // The folder of the detected tools; empty when none were found or the
    // detection never ran.
    QString toolsFolder() const { return m_found ? m_found->folder : QString(); }
    // The detection ran and found no Lua tools: the tab has nothing to save.
    bool toolsMissing() const { return m_found && !m_found->detected(); }
    // Whether the Lua settings take part in import and export: a variant
    // with the full set of settings was found, or the detection never ran
    // (its save then names the file it misses). Whether the colour scheme
    // belongs to them: the tools offer colour schemes (the Lua Kestrel Tools).
    bool importsAndExports() const;
    bool colourSchemeApplies() const;

private:
    // Fills the controls from what readFiles() or readConfig() read for the
    // detected variant.
    void showFiles(const model::LuaVariant &variant, Files &files);
    // Reads config.lua of the tools in `files.found`, takes the look of their
    // asteroid belt catalogue and reads whether the belt is shown; touches no
    // widget.
    static void readConfig(const files::Installation &installation, Files &files, files::WaitObserver *waits);
    // Fills the controls from the files of the detected variant again.
    void reloadFiles(const model::LuaVariant &variant);

    TabContext &m_context;
    LuaControls m_controls;
    std::optional<model::LuaToolsDetection> m_found;
    files::SeenFiles m_seen; // config.lua and the catalogue as they were at load time
};

} // namespace ocm::widgets
