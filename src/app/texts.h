#pragma once

#include "files/wording.h"

// The app floor's own texts, in the `Strings` section.
namespace ocm::app::texts {

using files::CountedText;
using files::Text;

// The application title: this, " v" and the program's version.
inline constexpr Text<0> AppName{"Strings", "AppName", "Orrerium Config Manager"};
// The simulator's version where its executable carries none.
inline constexpr Text<0> Unknown{"Strings", "Unknown", "unknown"};
// After the edition line of a simulator the program was not made for.
inline constexpr Text<0> Outdated{"Strings", "Outdated", "(outdated)", " "};
// The About tab: this, ": " and the program's version.
inline constexpr Text<0> Version{"Strings", "Version", "Version"};
// The titles of the folder pickers.
inline constexpr Text<0> ExtrasDir{"Strings", "ExtrasDir", "Choose folder with the addons for Orrerium", "", ":"};
inline constexpr Text<0> ScreenDir{"Strings", "ScreenDir", "Choose folder to save screenshots", "", ":"};

// What the undo snapshots hold, and the undo's own question and confirmation.
inline constexpr Text<0> UndoMain{"Strings", "UndoMain", "Main settings saved"};
inline constexpr Text<0> UndoObjects{"Strings", "UndoObjects", "Objects saved"};
inline constexpr Text<0> UndoLua{"Strings", "UndoLua", "Lua tools saved"};
inline constexpr Text<0> UndoImport{"Strings", "UndoImport", "Settings imported"};
inline constexpr Text<0> UndoRestore{"Strings", "UndoRestore", "Default settings restored"};
// %1 the action, %2 its time, %3 and %4 how many files and folders it
// changed, as UndoFiles and UndoFolders count them.
inline constexpr Text<4> UndoCounts{"Strings", "UndoCounts", "%1, %2 \u2013 %3, %4"};
// Older language files have the whole line under this key instead, with
// bare numbers; it is used only where a file has it and not UndoCounts.
inline constexpr files::TextKey UndoSummary{"Strings", "UndoSummary"};
inline constexpr CountedText UndoFiles{"Strings", "UndoFiles", "%n file|%n files"};
inline constexpr CountedText UndoFolders{"Strings", "UndoFolders", "%n folder|%n folders"};
inline constexpr Text<0> UndoLast{"Strings", "UndoLast", "The last change:"};
inline constexpr Text<0> UndoNone{"Strings", "UndoNone", "There is no change to undo."};
// %1 the summary of the change.
inline constexpr Text<1> UndoQuestion{
    "Strings", "UndoQuestion",
    "Undo the last change (%1)? Every file and add-on folder it changed goes back to how it was before."};
// Followed by one line per file.
inline constexpr Text<0> UndoChanged{"Strings", "UndoChanged",
                                     "These files were changed again since then; those newer changes will be lost:"};
inline constexpr Text<0> UndoDone{"Strings", "UndoDone", "The last change was undone."};

// An action that stopped: this line, then the error.
inline constexpr Text<0> ActionNotChanged{"Strings", "ActionNotChanged", "The settings were not changed."};
// An action whose changes could not all be put back after it stopped: the
// error, this line, then one line per file or folder left changed.
inline constexpr Text<0> ActionPartlyBack{
    "Strings", "ActionPartlyBack",
    "The settings could not all be put back; Undo can take back these changes once the cause is removed:"};
// Asked before an import raises the script policy to Allow (%1 the init
// script, %2 the demo script the file sets).
inline constexpr Text<2> ImportPolicyAllow{
    "Strings", "ImportPolicyAllow",
    "This settings file would let Orrerium's scripts access your whole system: it sets the script system access "
    "policy to \"Allow\", with the init script \"%1\" and the demonstration script \"%2\". Import the policy "
    "too? Choose No to import everything else and keep the current policy."};

// At start-up, after the words of an installation this account may not
// change (model::refusal()).
inline constexpr Text<0> ProtectedViewOnly{
    "Strings", "ProtectedViewOnly",
    "Until then the settings can be viewed and exported, but not saved, imported, restored or undone."};
inline constexpr Text<0> ElevateQuestion{"Strings", "ElevateQuestion", "Start the program again as administrator now?"};
// Followed by the system's reason on a line of its own.
inline constexpr Text<0> ElevateFailed{"Strings", "ElevateFailed",
                                       "The program could not be started as administrator:"};
// In a small window at start, while the update check's answer is awaited.
inline constexpr Text<0> CheckingForUpdates{"Strings", "CheckingForUpdates", "Checking for updates\u2026"};
// An action whose lock cannot be taken: %1 the folder, %2 the system's reason.
inline constexpr Text<2> FolderCannotChange{"Strings", "FolderCannotChange", "Cannot change the folder \"%1\". %2"};

// The main tab's line about Windows' VirtualStore (%1: the copies' folder),
// one line long.
inline constexpr Text<1> VirtualStoreEdited{
    "Strings", "VirtualStoreEdited",
    "Orrerium reads its copies in %1: those are edited here. Run as administrator, it does not see them."};
inline constexpr Text<1> VirtualStoreIgnored{"Strings", "VirtualStoreIgnored",
                                             "Orrerium does not read the copies in %1, and they are not edited here."};
// Why a file or an add-on folder could not be replaced or moved, in place of
// the system's words, when the simulator of this installation is what holds
// it.
inline constexpr Text<0> SimulatorRunning{"Strings", "SimulatorRunning",
                                          "Orrerium is running and must be closed first."};

// The dialog of an action that takes a while: what it does, and while it
// waits for another program, what for (%1: the file or folder, below the
// installation folder where it is there).
inline constexpr Text<0> ProgressSaving{"Strings", "ProgressSaving", "Saving the settings\u2026"};
inline constexpr Text<0> ProgressImporting{"Strings", "ProgressImporting", "Importing the settings\u2026"};
inline constexpr Text<0> ProgressRestoring{"Strings", "ProgressRestoring", "Restoring the default settings\u2026"};
inline constexpr Text<0> ProgressUndoing{"Strings", "ProgressUndoing", "Undoing the last change\u2026"};
inline constexpr Text<0> ProgressExporting{"Strings", "ProgressExporting", "Exporting the settings\u2026"};
inline constexpr Text<0> ProgressPuttingBack{"Strings", "ProgressPuttingBack",
                                             "Putting back the change that was cut off\u2026"};
inline constexpr Text<1> ProgressWaiting{"Strings", "ProgressWaiting",
                                         "Waiting for another program to let go of %1\u2026"};

// A text of Qt's own dialogs that Qt's translation of a language may lack
// (Qt 6.4's Russian has none of the file type column's words, so a folder
// there read "Folder"): Qt names it by its context and its English words,
// the language file by its key.
struct QtText : Text<0>
{
    consteval QtText(const char *key, const char *qtContext, const char *english)
        : Text<0>("Strings", key, english), context(qtContext)
    {}
    const char *context;
};
inline constexpr QtText FileTypeDrive{"FileTypeDrive", "QAbstractFileIconProvider", "Drive"};
inline constexpr QtText FileTypeFolder{"FileTypeFolder", "QAbstractFileIconProvider", "Folder"};
inline constexpr QtText FileTypeFileFolder{"FileTypeFileFolder", "QAbstractFileIconProvider", "File Folder"};
inline constexpr QtText FileTypeShortcut{"FileTypeShortcut", "QAbstractFileIconProvider", "Shortcut"};
inline constexpr QtText FileTypeUnknown{"FileTypeUnknown", "QAbstractFileIconProvider", "Unknown"};
inline constexpr const QtText *qtTexts[] = {&FileTypeDrive, &FileTypeFolder, &FileTypeFileFolder, &FileTypeShortcut,
                                            &FileTypeUnknown};

// Every text above, for the check that the shipped language files hold them
// (UndoSummary is no longer shipped).
inline constexpr const files::TextKey *all[] = {
    &AppName,
    &Unknown,
    &Outdated,
    &Version,
    &ExtrasDir,
    &ScreenDir,
    &UndoMain,
    &UndoObjects,
    &UndoLua,
    &UndoImport,
    &UndoRestore,
    &UndoCounts,
    &UndoFiles,
    &UndoFolders,
    &UndoLast,
    &UndoNone,
    &UndoQuestion,
    &UndoChanged,
    &UndoDone,
    &ActionNotChanged,
    &ActionPartlyBack,
    &ImportPolicyAllow,
    &ProtectedViewOnly,
    &ElevateQuestion,
    &ElevateFailed,
    &CheckingForUpdates,
    &FolderCannotChange,
    &VirtualStoreEdited,
    &VirtualStoreIgnored,
    &SimulatorRunning,
    &ProgressSaving,
    &ProgressImporting,
    &ProgressRestoring,
    &ProgressUndoing,
    &ProgressExporting,
    &ProgressPuttingBack,
    &ProgressWaiting,
    &FileTypeDrive,
    &FileTypeFolder,
    &FileTypeFileFolder,
    &FileTypeShortcut,
    &FileTypeUnknown,
};

} // namespace ocm::app::texts
