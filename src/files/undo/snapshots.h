#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

#include "files/io/filestate.h"
#include "files/undo/changeset.h"

// What each user action changed, kept so that it can be taken back.
//
// Before an action's changes are applied, a snapshot folder
// `<root>/<date>-<time>/` receives the current bytes of every file the action
// will write (numbered and with their own names: "3 Hubble.ssc") and beside
// them a manifest `manifest.txt` that a person can read: the action, its
// time, each file with its state before and after, where its old bytes are
// kept, and each folder move. Snapshots of earlier versions keep the files in
// a folder `files/` of their own and are read and undone alike. A file's old
// bytes are kept by a hard link made before the file is replaced (a save
// renames a new file over the old one, so the link keeps the old version at
// no cost); where no link can be made, they are copied. The newest snapshots
// are kept, up to kMaxSnapshots and kMaxSnapshotBytes of saved files, the
// oldest dropped first; the newest is always kept.
namespace ocm::files {

inline constexpr int kMaxSnapshots = 20;
inline constexpr qint64 kMaxSnapshotBytes = qint64(512) << 20;

// How many snapshots are kept, and how many bytes of saved files.
struct SnapshotLimits
{
    int count = kMaxSnapshots;
    qint64 bytes = kMaxSnapshotBytes;
};

struct Snapshot
{
    // One change of the action, in the order it was made.
    struct Entry
    {
        bool isFile = true;
        // File: its path below the installation. Move: the folder's place
        // before (`path`) and after (`to`) the action.
        QString path;
        QString to;
        // Files: where the old bytes are kept, below the snapshot folder.
        QString kept;
        FileState before; // files: absent when the action created the file
        FileState after;  // files: what the action left; unknown until the action ended
        bool afterKnown = false;
        // Files, while the action runs: the path as its change set names it.
        QString target;
    };

    QString folder;          // absolute, ending with "/"
    bool complete = true;    // false while its action runs, and after one that was cut off
    QStringList madeFolders; // the store's own folders that taking it created, deepest first
    QString action;          // what the user did, a word of the program ("objects", "import")
    QDateTime time;          // local time of the action
    std::vector<Entry> entries;

    int fileCount() const;
    int moveCount() const;
};

class SnapshotStore
{
public:
    // `installation`: the folder the changes lie below, ending with "/";
    // `root`: where the snapshot folders live.
    SnapshotStore(QString installation, QString root, SnapshotLimits limits = {});
    // The same store, whose reads and writes tell `waits` of every wait for
    // another program that holds a file or folder.
    SnapshotStore observed(WaitObserver *waits) const;

    // Keeps what `changes` is about to change. Throws FileError naming the
    // snapshot folder when it cannot be written; nothing of the installation
    // has changed then, and no half snapshot is left behind.
    Snapshot take(const ChangeSet &changes, const QString &action) const;
    // Completes a snapshot once its action was applied (or ended part-way):
    // the moves that really happened and the files whose bytes changed, with
    // what each is now. A snapshot of an action that changed nothing is
    // dropped without a trace, and the oldest beyond the limits are deleted.
    // With what applying the action told (`applied`), a file it wrote that
    // still has the size and time the write left is known without being
    // read again.
    void finish(Snapshot &snapshot, const ApplyResult *applied = nullptr) const;
    // Puts back what the action of `snapshot` changed so far, through the
    // undo path, and deletes the snapshot: the installation is as before the
    // action. True when anything had to be put back. Throws what stopped it
    // part-way; the snapshot then stays.
    bool rollBack(const Snapshot &snapshot) const;
    // What undoing `snapshot` changes, the last change of its action first:
    // each file whose bytes differ from before the action gets them back
    // (or goes, when the action made it), each folder moved goes back.
    ChangeSet undoChanges(const Snapshot &snapshot) const;
    // Deletes a snapshot (and the store's folders it made, when empty).
    void discard(const Snapshot &snapshot) const { drop(snapshot); }
    // What of the action of `snapshot` is still changed: each file whose bytes
    // differ from before it ("C:\Games\Orrerium\orrerium.cfg") and each folder
    // moved ("...\extras\Oort_Cloud -> ...\temp\Oort_Cloud").
    QStringList stillChanged(const Snapshot &snapshot) const;
    // The newest snapshot whose action never completed (the program was
    // ended during it), if any.
    std::optional<Snapshot> interrupted() const;

    // The newest complete snapshot, if any.
    std::optional<Snapshot> newest() const;
    // The files of `snapshot` that changed since its action.
    QStringList changedSince(const Snapshot &snapshot) const;
    // Applies undoChanges(snapshot) through applyUndo(), then deletes the
    // snapshot; true when anything was put back. A file that cannot be put
    // back throws FileError naming it, a folder that cannot be moved back
    // throws FileError naming it with the reason; the snapshot stays in place
    // so that undo can run again.
    bool undo(const Snapshot &snapshot) const;

    QString root() const { return m_root; }

private:
    QString absolute(const QString &relative) const { return m_installation + relative; }
    // The steps of take(): a name for the new snapshot's folder that sorts
    // after every snapshot there is; the folder made (with the store's own
    // folders above it, recorded in madeFolders), or FileError naming it;
    // an entry for each change that can change anything, the old bytes of
    // each file kept in the folder.
    QString freshFolderName(const QDateTime &time) const;
    void makeFolder(Snapshot &snapshot) const;
    void keepChanges(Snapshot &snapshot, const ChangeSet &changes) const;
    void writeManifest(const Snapshot &snapshot) const;
    std::optional<Snapshot> readManifest(const QString &folder) const;
    // The same, shared with the store's memory of manifests rather than copied.
    std::shared_ptr<const std::optional<Snapshot>> manifest(const QString &folder) const;
    QStringList folders() const;
    void prune() const;
    void drop(const Snapshot &snapshot) const;

    QString m_installation;
    QString m_root;
    SnapshotLimits m_limits;
    WaitObserver *m_waits = nullptr;
};

// Applies what undoing a snapshot changes (SnapshotStore::undoChanges)
// through apply(), as every action is applied. A folder that cannot be moved
// back throws FileError naming it with the reason; what was changed before
// stays changed.
ApplyResult applyUndo(const ChangeSet &changes, WaitObserver *waits = nullptr);

// The current state of a file: Missing when nothing regular is there (a
// folder included), else its size, time and, up to kLargestHashedFile, the
// hash of its bytes. Throws FileError when the file cannot be read.
FileState fileState(const QString &path, WaitObserver *waits = nullptr);

} // namespace ocm::files
