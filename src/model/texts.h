#pragma once

#include "files/wording.h"

namespace ocm::model::texts {

using files::Text;

// The texts of the `Messages` section, each shown in a message box, named by
// what they say; a language file keeps message n under the key `Message<n>`.
inline constexpr Text<0> NotInstalled{"Messages", "Message1",
                                      "To run the utility, place it in the root directory of Orrerium."};
// A number field is empty or out of range.
inline constexpr Text<0> InvalidValue{"Messages", "Message2", "Invalid value!"};
// The first add-ons folder is empty.
inline constexpr Text<0> AddonsFolderRequired{"Messages", "Message3",
                                              "Invalid addons folder! The first field must be specified."};
inline constexpr Text<0> InitScriptRequired{"Messages", "Message4", "The 'Init script' must be specified!"};
inline constexpr Text<0> DemoScriptRequired{"Messages", "Message5", "The 'Demo script' must be specified!"};
inline constexpr Text<0> Saved{"Messages", "Message6", "Settings were saved successfully!"};
// Asked before the stock settings are restored.
inline constexpr Text<0> RestoreQuestion{"Messages", "Message7", "Do you really want to restore default settings?"};
inline constexpr Text<0> Restored{"Messages", "Message8", "Default settings were restored successfully!"};
inline constexpr Text<0> Imported{"Messages", "Message9", "Settings were imported successfully!"};
// Followed by one space and the path of the settings file.
inline constexpr Text<0> Exported{"Messages", "Message10", "Settings were successfully exported to a file"};
// Asks whether to open the download page.
inline constexpr Text<0> UpdateAvailable{
    "Messages", "Message11", "Available Update for Orrerium Config Manager. Open download page in your browser?"};
// Shown, followed by one space and the path, when an import cannot read its file.
inline constexpr Text<0> ImportUnreadable{"Messages", "Message12", "The settings file cannot be read:"};
// Shown instead of a confirmation when add-on folders could not be moved,
// followed by one line per add-on with the reason.
inline constexpr Text<0> SavedButNotSwitched{"Messages", "Message13",
                                             "Settings were saved, but these add-ons could not be switched:"};
// Asked before a save writes over files that changed since they were
// loaded: ChangedOutside, the files one per line, an empty line, SaveAnyway.
inline constexpr Text<0> ChangedOutside{"Messages", "Message14",
                                        "These files were changed by another program after they were loaded:"};
inline constexpr Text<0> SaveAnyway{
    "Messages", "Message15",
    "Save your settings anyway? Every line the program does not write keeps the other program's change. "
    "Choose No to see the files as they are now."};
// Export refuses a file that is not a settings file, followed by one space
// and the path.
inline constexpr Text<0> ExportRefused{"Messages", "Message16",
                                       "This is not a settings file of the program, so it was left alone:"};
// SavedButNotSwitched for an import and for a restore of the default settings.
inline constexpr Text<0> ImportedButNotSwitched{"Messages", "Message17",
                                                "Settings were imported, but these add-ons could not be switched:"};
inline constexpr Text<0> RestoredButNotSwitched{
    "Messages", "Message18", "Default settings were restored, but these add-ons could not be switched:"};
// Import refuses a file that is not a settings file, followed by one space
// and the path.
inline constexpr Text<0> ImportRefused{"Messages", "Message19",
                                       "This is not a settings file of the program, so nothing was imported:"};
// At start-up, after putting back an action that was cut off: this line,
// then one line per file or folder put back.
inline constexpr Text<0> CutOffPutBack{
    "Messages", "Message20",
    "The last change of the settings was cut off before it ended (the program was closed or the computer "
    "stopped). What it had changed was put back:"};
// Another copy of the program holds the action lock.
inline constexpr Text<0> OtherCopySaving{
    "Messages", "Message21",
    "Another copy of the program is saving settings in this installation. Nothing was changed; try again "
    "when it has finished."};

// %1 the file, %2 the line of the colour block.
inline constexpr Text<2> ColourBlockCut{
    "Strings", "LuaColourBlockCut",
    "Cannot write the color scheme to \"%1\": the color block at line %2 needs two more lines, "
    "but the file ends before them."};

// An installation this account may not change: this line (or, for one of
// the folders below it that the actions write in, the next), the folder and
// the system's reason, an empty line, then what to do: start as
// administrator where that helps (Windows), what helps where it does not,
// and with write permission on other systems.
inline constexpr Text<0> ProtectedFolder{"Strings", "ProtectedFolder",
                                         "This account may not change the installation folder:"};
inline constexpr Text<0> ProtectedSubfolder{"Strings", "ProtectedSubfolder",
                                            "This account may not change this folder of the installation:"};
inline constexpr Text<0> ProtectedAsAdministrator{
    "Strings", "ProtectedAsAdministrator",
    "To change it, start the program as administrator (right-click the program and choose \"Run as "
    "administrator\")."};
inline constexpr Text<0> ProtectedOwnerOrMove{
    "Strings", "ProtectedOwnerOrMove",
    "Starting the program as administrator does not help with this folder (it may be on a read-only disk or a "
    "network share, or refuse administrators too). To change it, have the folder's owner give this account "
    "write permission, or move the installation to a folder this account may change."};
inline constexpr Text<0> ProtectedWritePermission{
    "Strings", "ProtectedWritePermission",
    "To change it, start the program as a user who may write to this folder and its files (their owner, or "
    "root with sudo), or have write permission to them given to this account."};

// Why an add-on was not switched where Windows keeps Orrerium's changes in
// its VirtualStore (%1: the add-on's folder), and what would switch those
// add-ons, said once after them.
inline constexpr Text<1> VirtualStoreNoMove{
    "Strings", "VirtualStoreNoMove",
    "%1 cannot be moved: Windows keeps Orrerium's changes to this installation in its VirtualStore, which moves "
    "no folder."};
inline constexpr Text<0> VirtualStoreMovesAsAdministrator{
    "Strings", "VirtualStoreMovesAsAdministrator",
    "To switch them, start the program as administrator (right-click the program and choose \"Run as "
    "administrator\")."};
inline constexpr Text<0> VirtualStoreMovesOwnerOrMove{
    "Strings", "VirtualStoreMovesOwnerOrMove",
    "To switch them, have the installation folder's owner give this account write permission, or move the "
    "installation to a folder this account may change."};

// Every text above, for the check that the shipped language files hold them.
inline constexpr const files::TextKey *all[] = {
    &NotInstalled,
    &InvalidValue,
    &AddonsFolderRequired,
    &InitScriptRequired,
    &DemoScriptRequired,
    &Saved,
    &RestoreQuestion,
    &Restored,
    &Imported,
    &Exported,
    &UpdateAvailable,
    &ImportUnreadable,
    &SavedButNotSwitched,
    &ChangedOutside,
    &SaveAnyway,
    &ExportRefused,
    &ImportedButNotSwitched,
    &RestoredButNotSwitched,
    &ImportRefused,
    &CutOffPutBack,
    &OtherCopySaving,
    &ColourBlockCut,
    &ProtectedFolder,
    &ProtectedSubfolder,
    &ProtectedAsAdministrator,
    &ProtectedOwnerOrMove,
    &ProtectedWritePermission,
    &VirtualStoreNoMove,
    &VirtualStoreMovesAsAdministrator,
    &VirtualStoreMovesOwnerOrMove,
};

} // namespace ocm::model::texts
