#pragma once

#include <QString>

#include <functional>
#include <memory>

#include "app/elevation.h"
#include "app/formcontext.h"
#include "files/install/installation.h"
#include "update/updatecheck.h"

namespace ocm::app {

class SaveSession;

// Where the main window runs: the executable folder, the dialogs, the system
// language, the update check. Production fills it from the running program;
// tests point it at a sample installation and script the dialogs.
struct Environment
{
    QString exeDir;                  // empty: the folder of the running executable
    widgets::UiSeam *seam = nullptr; // nullptr: Qt's own dialogs
    QString languageName;            // empty: the system language
    bool runUpdateCheck = true;
    update::Settings update = update::defaultSettings();
    // The update file's fetch, started early by the program entry; the check
    // takes its answer. Empty: the check starts the fetch when it runs.
    std::shared_ptr<update::EarlyFetch> earlyUpdate;
    // How long after the fetch started the check, still without an answer,
    // shows a small window saying that it checks for updates.
    int updateNoticeAfterMs = 300;
    // Told of every request to quit, besides the window's own record of it.
    std::function<void()> requestQuit;
    // Starts the program again as administrator, when the user asks for it
    // in an installation this account may not change. Empty: the system's.
    std::function<ElevatedStart()> startAsAdministrator;
};

// What only the window does during the start, handed to it.
struct StartupWindow
{
    // Connects the controls to their handlers, once their texts are set.
    std::function<void()> connectControls;
    // Loads the tabs while the update request is out; a tab that cannot be
    // read is left to FormShow, which reads it again and reports it.
    std::function<void()> loadTabsEarly;
    // What the tabs loaded early may no longer be what is on disk: FormShow
    // reads everything again.
    std::function<void()> forgetEarlyLoads;
    // The program is to end once the window was shown.
    std::function<void()> requestQuit;
    // Runs a step; an error that escapes it goes to the standard error box.
    std::function<void(const std::function<void()> &)> guarded;
};

// The program's start, once the window and its tabs are built, in this
// order:
//  1. the language file is read; the title, the interface texts and the
//     message table are set, and the controls connected;
//  2. the installation is found (files::Installation::find): the simulator,
//     its VirtualStore, and what this account may change; nothing is written;
//  3. while the update request is still out, the tabs read the installation
//     instead of waiting for the answer;
//  4. the update check, which may ask to quit (while its answer is awaited,
//     past a moment a small window says so, gone before the question);
//  5. the start-up check: the simulator is there (the start-up flag is set
//     and temp made when missing, the only change a start makes), or
//     Message1 is shown;
//  6. an installation this account may not change is told once, and the
//     program may start again as administrator where that helps: that copy
//     then takes over;
//  7. an action the program was ended in the middle of is put back.
// FormShow then reads what was not read early, or what may have changed
// since: the update question may have waited long, and step 7 changes files.
class Startup
{
public:
    Startup(FormContext &context, const Environment &environment, SaveSession &session, StartupWindow window);

    // Runs the steps and puts the installation found into `installation`.
    // True when the program was started again as administrator: that copy
    // takes over, and this one ends unseen.
    bool run(files::Installation &installation);

private:
    void readLanguageFile(const QString &folder);
    void showTexts();
    void askAboutUpdate();
    // Waits for the update file's answer; nothing else is on screen yet, so
    // a wait longer than a moment shows a small window that says why.
    void waitForUpdateAnswer(update::EarlyFetch &fetch);
    void runStartupCheck(const files::Installation &installation);
    // Tells the user that this account may not change the installation, and
    // where that helps offers to start the program again as administrator;
    // true when it did and that copy takes over.
    bool startedElevatedCopy(const files::Installation &installation);
    void putBackCutOffAction();

    FormContext &m_context;
    const Environment &m_env;
    SaveSession &m_session;
    StartupWindow m_window;
};

} // namespace ocm::app
