#pragma once

#include <QString>

#include "files/formats/peimage.h"

// Windows' file virtualization, as it applies to the simulator. Windows runs
// a 32-bit program that asks for no execution level in its manifest (or has
// no manifest) with its file access redirected: what it writes into a folder
// its user may not change lands in the user's VirtualStore,
// %LOCALAPPDATA%\VirtualStore\<the path without its drive>, and a copy there
// is what it reads in place of the file in the folder. This program then
// reads and writes the simulator's files as the simulator sees them.
namespace ocm::files {

// Whether Windows runs a program of these facts with file virtualization (when
// a standard user starts it): an x86 program whose manifest asks for no
// execution level, or that has no manifest. A 64-bit program never is.
bool runsVirtualized(const PeFacts &facts);

class ChangeSet;

// The VirtualStore counterpart of one installation folder, and whether the
// simulator's file access is redirected to it.
class VirtualStore
{
public:
    // No store: every file is read and written where it is.
    VirtualStore() = default;
    // The counterpart of `folder` (an absolute "/"-separated path, with or
    // without the trailing "/") is `storeFolder`; `virtualized` says whether
    // the simulator reads and writes through it, and `folderWritable`
    // whether this user may create files in the folder (which the
    // installation's access says).
    VirtualStore(const QString &folder, const QString &storeFolder, bool virtualized, bool folderWritable);

    // This user's counterpart of `folder` on this system: on Windows below
    // %LOCALAPPDATA%\VirtualStore; empty where Windows would redirect
    // nothing (a network share) and on other systems, which have none.
    static QString storeFolderOf(const QString &folder);
    // What Windows goes by when it starts the program `exe`: its headers, and
    // its manifest, embedded or else the file `exe`.manifest beside it. Only
    // Windows acts on them; elsewhere nothing is read (NotAnImage).
    static PeFacts programFacts(const QString &exe);

    // The counterpart of `folder` below `root` (the VirtualStore folder): the
    // folder's path without its drive ("C:/Program Files/Orrerium" gives
    // `root`/Program Files/Orrerium/). Empty for a path without a drive
    // letter (a network share), which Windows never redirects.
    static QString counterpart(const QString &root, const QString &folder);

    bool virtualized() const { return m_virtualized; }
    // Whether this user may create files in the installation folder; when
    // not, and the simulator is virtualized, its new files go to the store.
    // Its folders inherit the folder's rights, as Program Files' do.
    bool folderWritable() const { return m_folderWritable; }
    // The installation folder and its counterpart, each ending in "/"; the
    // counterpart is empty when there is none.
    const QString &folder() const { return m_folder; }
    const QString &storeFolder() const { return m_storeFolder; }

    // Where `path` (a file below the installation folder) has its copy in the
    // store; empty for a path outside the folder, or one Windows never
    // redirects (a program or library).
    QString copyOf(const QString &path) const;
    // Whether the store holds a copy of `path`, a regular file.
    bool hasCopy(const QString &path) const;

    // Where the simulator reads `path`: its copy when it is virtualized and
    // there is one; otherwise `path` itself.
    QString readPath(const QString &path) const;
    // Where a new version of `path` goes so that the simulator reads it: when
    // it is virtualized, its copy if there is one, or when the installation
    // folder takes no new file, as Windows redirects the simulator's own
    // writes; otherwise `path` itself.
    QString writePath(const QString &path) const;
    // The same for a folder the program keeps files of its own in (the undo
    // snapshots and the lock).
    QString writeFolder(const QString &dir) const;
    // Sends each file write of `changes` where writePath says. A file that
    // has no copy yet gets one only when its bytes change, as the simulator
    // copies only what it writes: the write is marked as its first copy,
    // which the applier compares while writing, and makes only with other
    // bytes, its folders with it. Nothing is read or made here.
    void redirectWrites(ChangeSet &changes) const;

    // Whether the store holds any file at all below the folder's counterpart
    // (copies the simulator reads when it is virtualized, and ignores when not).
    bool hasCopies() const;
    // Whether a folder move below the installation folder cannot be made as
    // the simulator would see it: Windows redirects no folder move, so a
    // virtualized simulator could not make one in a folder that takes no new
    // file, and neither can this program.
    bool refusesMoves() const { return m_virtualized && !m_folderWritable; }

private:
    QString m_folder;
    QString m_storeFolder;
    bool m_virtualized = false;
    bool m_folderWritable = true;
};

} // namespace ocm::files
