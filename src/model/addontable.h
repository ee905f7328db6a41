#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

#include "files/install/installation.h"
#include "model/objects.h"

namespace ocm::model {

enum class AddonKind {
    Folder,      // the whole folder is parked in temp and brought back
    EndingSwitch // the Ending entries of a catalogue are commented out or in
};

// One row of the add-on table. Directories end with "/"; an empty folder
// means the file lies directly in the directory.
struct AddonRow
{
    ObjectId id; // the checkbox that switches it
    AddonKind kind;
    const char *directory;
    const char *folder;
    const char *file;  // marker file of a folder add-on, else the catalogue
    bool downloadPage; // only folder add-ons may have one: its Download link
};

// A checkbox that stands for no file: it cannot be switched and keeps its
// start state.
struct FixedEntry
{
    ObjectId id;
    bool checked;
};

inline constexpr int kFolderRows = 7;
inline constexpr int kAddonRows = 35;

// The rows in the order in which loading and saving run them: the seven
// folder add-ons first, then the 28 catalogues of the spacecraft. Mariner and
// Planck drive two rows each.
const std::array<AddonRow, kAddonRows> &addonTable();

// The entries without a file, with the state they start in.
const std::array<FixedEntry, 15> &fixedEntries();

// The 26 switchable spacecraft, in the order Select all sets them.
std::vector<ObjectId> switchableSpacecraft();

// The installation folder is the base of every path here; a file is the one
// the simulator reads (Installation::readPath).
// folder + directory + folder: where a folder add-on is active.
QString activeFolderPath(const files::Installation &installation, const AddonRow &row);
// folder + "temp/" + folder: where a folder add-on is parked.
QString parkedFolderPath(const files::Installation &installation, const AddonRow &row);
// The marker file or catalogue in its active place.
QString activeFilePath(const files::Installation &installation, const AddonRow &row);
// The marker file in the parking folder.
QString parkedFilePath(const files::Installation &installation, const AddonRow &row);

} // namespace ocm::model
