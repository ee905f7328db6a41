#pragma once

#include <QString>

#include <functional>
#include <memory>

#include "app/elevation.h"
#include "app/formcontext.h"
#include "app/startreads.h"
#include "files/install/installation.h"
#include "update/updatecheck.h"

namespace ocm::app {

class QtTranslations;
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
    // Qt's own texts in the system language, installed by the program entry
    // (installQtTranslations); the window fills in what they lack from its
    // language file. Empty: none are installed.
    QtTranslations *qtTranslations = nullptr;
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
    // Fills the tabs from the files read beside building the window; a tab
    // whose files could not be read is left to FormShow, which reads it
    // again and reports it.
    std::function<void(StartFiles &files)> loadTabsEarly;
    // What the tabs loaded early may no longer be what is on disk: FormShow
    // reads everything again.
    std::function<void()> forgetEarlyLoads;
    // The program is to end once the window was shown.
    std::function<void()> requestQuit;
    // Runs a step; an error that escapes it goes to the standard error box.
    std::function<void(const std::function<void()> &)> guarded;
};

// The program's start. Made before the window is built, it reads on a
// thread of its own what needs no window (StartReads): the language file,
// the installation, each tab's files. Once the window and its tabs are
// built, run() goes through the steps in this order:
//  1. the language file is taken; the title, the interface texts and the
//     message table are set, and the controls connected;
//  2. the installation is taken as found (files::Installation::find): the
//     simulator, its VirtualStore, and what this account may change;
//     nothing is written;
//  3. the tabs are filled from their files;
//  4. the update check, which may ask to quit (while its answer is awaited,
//     past a moment a small window says so, gone before the question);
//  5. the start-up check: the simulator is there (the start-up flag is set
//     and temp made when missing, the only change a start makes), or
//     Message1 is shown;
//  6. an installation this account may not change is told once, and the
//     program may start again as administrator where that helps: that copy
//     then takes over;
//  7. an action the program was ended in the middle of is put back.
// FormShow then reads what was not filled early, or what may have changed
// since: any box of the start may have waited long, and step 7 changes
// files.
class Startup
{
public:
    // Starts the reads.
    Startup(FormContext &context, const Environment &environment, SaveSession &session, StartupWindow window);

    // Runs the steps and puts the installation found into `installation`.
    // True when the program was started again as administrator: that copy
    // takes over, and this one ends unseen.
    bool run(files::Installation &installation);

private:
    void takeLanguageFile(StartFiles &files);
    void showTexts(StartFiles &files);
    // A box of the start: the user may take a while to answer, so that
    // FormShow reads afresh what the tabs were filled with.
    bool showBox(widgets::BoxKind kind, const QString &text);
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
    StartReads m_reads;
};

} // namespace ocm::app
