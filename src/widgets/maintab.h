#pragma once

#include "files/text/linelist.h"
#include "files/undo/changeset.h"
#include "model/mainsettings.h"
#include "widgets/tabcontext.h"

class QComboBox;
class QLineEdit;
class QRadioButton;
class QScrollBar;

namespace ocm::widgets {

// The controls of the main tab, named after the settings they show.
struct MainControls
{
    QLineEdit *extrasDirs[3];
    QLineEdit *orbitSamples, *ringSections;
    QRadioButton *cursors[model::kCursorCount];
    QLineEdit *screenshotDir;
    QComboBox *policy;
    QLineEdit *initScript, *demoScript;
    QLineEdit *rotation, *mouseSensitivity;
    // The scroll bars beside the rotation and mouse sensitivity fields.
    QScrollBar *rotationBar, *mouseSensitivityBar;
};

// The main tab: shows the ten settings of orrerium.cfg and plans what its
// Save button writes.
class MainTab
{
public:
    MainTab(TabContext &context, const MainControls &controls);

    // The settings as the controls show them.
    model::MainSettings settings() const;
    // Puts settings into the controls as a user's edits would, so that each
    // control's own reaction follows; the scroll bars are left where they are.
    void show(const model::MainSettings &settings);
    // The scroll bars move to the rotation and mouse values shown; they react
    // only when their position really changes.
    void takeSliders();

    // What load() reads of orrerium.cfg, before any control is touched.
    struct Files
    {
        files::SeenFiles seen;
        files::LineList lines;
    };
    // The file work of a load alone, so that it may run on another thread;
    // throws the file's error. `waits` hears of a wait for another program
    // that holds orrerium.cfg.
    static Files readFiles(const files::Installation &installation, files::WaitObserver *waits = nullptr);

    // Shows orrerium.cfg as it is on disk.
    void load();
    // Shows what readFiles() read.
    void load(Files files);
    // What a save of `settings` writes: the new orrerium.cfg, or the value a
    // check refused. Writes nothing and shows nothing; its errors (file
    // errors, conversion errors) are thrown to the caller. It touches no
    // widget, so that it may run off the window's thread while the window
    // takes no other action; `waits` hears of a wait for another program
    // that holds orrerium.cfg.
    model::TabSave planSave(const model::MainSettings &settings, files::WaitObserver *waits = nullptr);
    // Shows why a save was refused and marks the field.
    void showRefusal(const model::Refusal &refusal) const;

private:
    QString cfgPath() const;
    void takeRotation();
    void takeMouseSensitivity();

    TabContext &m_context;
    MainControls m_controls;
    files::SeenFiles m_seen; // orrerium.cfg as it was at load time
};

} // namespace ocm::widgets
