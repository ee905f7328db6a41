#pragma once

#include "files/wording.h"

// The file floor's own texts: the reasons it gives and the errors it throws,
// in the `Strings` section. The system's own reasons (strerror,
// FormatMessage) stay the system's.
namespace ocm::files::texts {

// %1 the file, %2 the reason.
inline constexpr Text<2> CannotOpen{"Strings", "FileCannotOpen", "Cannot open file \"%1\". %2"};
inline constexpr Text<2> CannotCreate{"Strings", "FileCannotCreate", "Cannot create file \"%1\". %2"};
// A settings file; %1 the file, the reason follows on a line of its own.
inline constexpr Text<1> CannotWrite{"Strings", "FileCannotWrite", "Unable to write to %1"};
inline constexpr Text<1> CannotDelete{"Strings", "FileCannotDelete", "Cannot delete file \"%1\"."};
// Reasons: where a file should be, a folder, or a pipe or a device.
inline constexpr Text<0> IsFolder{"Strings", "FileIsFolder", "It is a folder, not a file."};
inline constexpr Text<0> NotRegular{"Strings", "FileNotRegular", "It is not a regular file."};
// %1 the limit in MiB.
inline constexpr Text<1> TooLarge{"Strings", "FileTooLarge", "The file is larger than %1 MiB."};
// The old file shrank while its bytes were copied into the new one.
inline constexpr Text<0> ChangedWhileReplaced{"Strings", "FileChangedWhileReplaced",
                                              "The file changed while it was being replaced."};
inline constexpr Text<0> ChangedWhileRead{"Strings", "FileChangedWhileRead", "The file changed while it was read."};
inline constexpr Text<0> DoesNotExist{"Strings", "FileDoesNotExist", "The file does not exist."};
inline constexpr Text<0> ReadOnly{"Strings", "FileReadOnly", "The file is read-only."};
// Windows: another program holds the file open.
inline constexpr Text<0> InUse{"Strings", "FileInUse", "The file is in use by another program."};
// %1 the folder the file should be in.
inline constexpr Text<1> NoFolder{"Strings", "FileNoFolder", "The folder %1 does not exist."};
// %1 the code page.
inline constexpr Text<1> NoCodePage{"Strings", "FileNoCodePage", "The code page %1 is not available."};
// %1 the settings key, %2 the code page.
inline constexpr Text<2> CodePageLoses{"Strings", "FileCodePageLoses",
                                       "The value of %1 holds characters that the code page %2 cannot store."};
// %1 the snapshot folder, %2 the reason.
inline constexpr Text<2> SnapshotCannotWrite{"Strings", "SnapshotCannotWrite",
                                             "Cannot write the snapshot folder \"%1\". %2"};
// The snapshot folder cannot be made.
inline constexpr Text<0> SnapshotNoFolder{"Strings", "SnapshotNoFolder", "The folder cannot be created."};
// %1 from, %2 to, %3 the reason.
inline constexpr Text<3> CannotMoveFolder{"Strings", "FolderCannotMove", "Cannot move the folder \"%1\" to \"%2\". %3"};
// %1 the add-on, %2 the reason.
inline constexpr Text<2> CannotMoveFolderBack{"Strings", "FolderCannotMoveBack",
                                              "Cannot move the folder back to \"%1\": %2"};
// Why an add-on folder was not moved: %1 the folder it should go into, or
// the folder that is missing.
inline constexpr Text<1> FolderNameTaken{"Strings", "FolderNameTaken", "a folder of that name is already in %1"};
inline constexpr Text<1> NoParkingFolder{"Strings", "FolderNoParking", "the folder %1 does not exist"};
// %1 the text.
inline constexpr Text<1> NotAnInteger{"Strings", "NotAnInteger", "'%1' is not a valid integer value"};

// Every text above, for the check that the shipped language files hold them.
inline constexpr const TextKey *all[] = {
    &CannotOpen,
    &CannotCreate,
    &CannotWrite,
    &CannotDelete,
    &IsFolder,
    &NotRegular,
    &TooLarge,
    &ChangedWhileReplaced,
    &ChangedWhileRead,
    &DoesNotExist,
    &ReadOnly,
    &InUse,
    &NoFolder,
    &NoCodePage,
    &CodePageLoses,
    &SnapshotCannotWrite,
    &SnapshotNoFolder,
    &CannotMoveFolder,
    &CannotMoveFolderBack,
    &FolderNameTaken,
    &NoParkingFolder,
    &NotAnInteger,
};

} // namespace ocm::files::texts
