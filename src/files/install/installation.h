#pragma once

#include <QString>
#include <QStringList>

#include <vector>

#include "files/formats/peimage.h"
#include "files/install/virtualstore.h"
#include "files/io/folderprobe.h"
#include "files/undo/changeset.h"

// The simulator's installation as the program finds it at start: its folder,
// the simulator there, where Windows keeps the simulator's files, and what
// this process may change. Found once, then handed to everything that reads
// or writes the installation.
namespace ocm::files {

// The simulator's files the start-up check looks for.
inline constexpr char kConfigFile[] = "orrerium.cfg";
inline constexpr char kStandardProgram[] = "orrerium.exe";
inline constexpr char kEducationalProgram[] = "orrerium161-ED.exe";

// The simulator beside the program.
struct Simulator
{
    enum class Edition {
        None, // neither of its programs is there
        Standard,
        Educational
    };
    Edition edition = Edition::None;
    // Its program: the Educational edition's when both are there.
    QString program;
    // What its program says of itself (VirtualStore::programFacts): read
    // only where the system acts on it, for its file virtualization.
    PeFacts facts;
};

// What this process may change of the installation.
struct InstallationAccess
{
    // What would let the user change a folder this process may not.
    enum class Remedy {
        None,
        // Starting the program again as administrator (Windows, where this
        // copy is not elevated and the folder lets administrators in).
        StartAsAdministrator,
        // Elevation would not help (Windows: this copy is elevated already,
        // or the folder refuses administrators too, or is on read-only media
        // or a share): the folder's owner may give write permission, or the
        // installation may move.
        OwnerOrMove,
        // Other systems: a user who may write there, or write permission.
        WritePermission
    };

    // The first of the folders the actions write in that this process may
    // not change; empty when it may change them all.
    QString refusedFolder;
    // Whether that folder lies below the installation folder.
    bool subfolder = false;
    QString reason; // the system's ("Permission denied")
    Remedy remedy = Remedy::None;
    // The installation folder refuses this process, but Windows sends the
    // simulator's writes to its VirtualStore, which takes them and the
    // program's own: everything may be changed except the add-on folders,
    // which cannot be moved there; `remedy` says what would move them.
    bool redirected = false;

    bool mayChange() const { return refusedFolder.isEmpty(); }
};

// What this system offers a user whose process may not change a folder
// (`access`, not writable), when the process runs `elevated` or not.
InstallationAccess::Remedy remedyFor(const FolderAccess &access, bool elevated);

class Installation
{
public:
    // The installation in `folder` taken as it stands, without looking at
    // it: no simulator, no VirtualStore, every folder open to change; for
    // the parts that need no more than where its files are.
    explicit Installation(const QString &folder = {});

    // What the start-up finds in `folder`: the simulator's files, the
    // simulator, its VirtualStore, and what this process may change there.
    // Only looks: nothing on disk is changed.
    static Installation find(const QString &folder);

    // The folder, ending with "/".
    const QString &folder() const { return m_folder; }
    // The start-up check: orrerium.cfg and one of the simulator's programs
    // are in the folder itself.
    bool found() const { return m_found; }
    const Simulator &simulator() const { return m_simulator; }
    const VirtualStore &store() const { return m_store; }
    const InstallationAccess &access() const { return m_access; }
    // Both programs the simulator may run as, whichever is there.
    QStringList simulatorPrograms() const;

    // `relative` (a file or folder below the folder), its names found
    // whatever their case: the file in the folder itself.
    QString path(const QString &relative) const;
    // Where the simulator reads the file `relative`: its VirtualStore copy
    // when it reads that, else path(relative).
    QString readPath(const QString &relative) const;
    // Where a save of the file the simulator reads at `path` (a readPath(),
    // or any file below the folder) writes it, so that the simulator reads
    // what was saved.
    QString writePath(const QString &path) const { return m_store.writePath(path); }
    // Where the program keeps its own files (the action lock, the undo
    // snapshots): manager/, or its counterpart in the VirtualStore where the
    // simulator's writes go there. Ends with "/".
    QString managerFolder() const;

    // Sends each file write of `changes` where writePath() says
    // (VirtualStore::redirectWrites).
    void redirectWrites(ChangeSet &changes) const { m_store.redirectWrites(changes); }
    // Takes out of `changes` the folder moves that cannot be made as the
    // simulator would see them, where its VirtualStore takes its writes (it
    // moves no folder); returns them, in order.
    std::vector<ChangeSet::FolderMove> takeOutMovesHeldInStore(ChangeSet &changes) const;

    // Asks the folders again, after one of them refused what the start found
    // allowed: from then on their answer holds.
    void judgeAccessAgain() { judgeAccess(); }

private:
    void judgeAccess();

    QString m_folder;
    bool m_found = false;
    Simulator m_simulator;
    bool m_virtualized = false;
    VirtualStore m_store;
    InstallationAccess m_access;
};

} // namespace ocm::files
