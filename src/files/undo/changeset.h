#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <exception>
#include <functional>
#include <optional>
#include <variant>
#include <vector>

#include "files/io/fileio.h"
#include "files/io/filestate.h"
#include "files/wording.h"

// What a save changes on disk, decided whole before anything is written, and
// the one place where it is applied.
namespace ocm::files {

class ChangeSet
{
public:
    // A file replaced whole through the checked write path.
    struct FileWrite
    {
        QString path;
        Producer produce;
        // What the planner read of the file to make the new one
        // (FileState::read), when it read it: the snapshot then knows the
        // file's bytes without reading them again while that still holds.
        std::optional<FileState> readAs;
        // When set, the write makes the first copy of this file elsewhere
        // (in the simulator's VirtualStore): it is made only when its bytes
        // differ from the file's, which is found while they are written,
        // and then with the folders `path` needs.
        QString firstCopyOf;
    };
    // A folder moved in one rename that never replaces anything. `name` is
    // what the user calls it, for the report of a move that failed.
    struct FolderMove
    {
        QString from;
        QString to;
        QString name;
    };
    using Change = std::variant<FileWrite, FolderMove>;

    void writeFile(const QString &path, QByteArray bytes);
    void writeFile(const QString &path, Producer produce);
    // A file the planner read as `readAs` (FileState::read) to make it anew.
    void writeFile(const QString &path, Producer produce, const FileState &readAs);
    void moveFolder(const QString &from, const QString &to, const QString &name);
    // A file removed (kept as a write without a producer).
    void removeFile(const QString &path);
    // The state of a file or folder this change set depends on, as the tab's
    // load found it.
    void expect(const QString &path, const FileState &seen);

    struct Expectation
    {
        QString path;
        FileState seen;
    };
    // The files and folders that changed since they were loaded; `waits`
    // hears of a wait for another program that holds one that is read.
    QStringList changedSinceLoad(WaitObserver *waits = nullptr) const;
    // Appends the changes of `other` after this set's own.
    void append(ChangeSet &&other);
    // Hands each file write (not removals) to `rewrite`, which may change
    // it, or drop it by returning false.
    void rewriteWrites(const std::function<bool(FileWrite &write)> &rewrite);
    // Takes the folder moves `which` picks out of the set; returns them in
    // their order.
    std::vector<FolderMove> takeOutMoves(const std::function<bool(const FolderMove &move)> &which);

    bool isEmpty() const { return m_changes.empty(); }
    const std::vector<Change> &changes() const { return m_changes; }

private:
    std::vector<Change> m_changes;
    std::vector<Expectation> m_expected;
};

// A folder move that was passed over, with the reason in words: a folder of
// that name stood in the way, or the folder it was to go into was missing.
struct FailedMove
{
    QString name;
    Phrase reason;
};

struct ApplyResult
{
    std::vector<FailedMove> failedMoves;
    // The state each file write of the change set left, keyed by the path as
    // the set names it, taken as soon as the write was done: the file's size
    // and time, and the hash of the bytes written when the writer was handed
    // plain pieces of at most kLargestHashedFile bytes. A file removed is
    // missing.
    QHash<QString, FileState> written;
};

// What a tab's save decided: the changes, and whether the save ran to its end
// (false when a check refused a value). A save that must keep what it planned
// before an error (the changes up to that point are written, then the error
// is shown) carries the error in `failure`.
struct SavePlan
{
    ChangeSet changes;
    bool complete = true;
    std::exception_ptr failure;
    // Called once the changes are applied, with the result of applying them:
    // the tab records what is on disk now.
    std::function<void(const ApplyResult &)> applied;
    // Called when applying stopped (and what it changed was put back): the
    // tab takes what is on disk now as the program's own, and nothing more.
    std::function<void()> restamp;
    // Called when the user chose not to write over an outside change: the tab
    // shows the files as they are now.
    std::function<void()> reload;
    // What the user did, as the undo snapshot names it ("objects", "import").
    QString action;

    // Appends the changes of `next`; the first failure is kept.
    void append(SavePlan &&next);
};

// The state of the files and folders a tab's save depends on, as its load
// found them.
class SeenFiles
{
public:
    void clear() { m_seen.clear(); }
    // Takes the state of `path` as it is now, its bytes hashed. `waits`,
    // here and below, hears of a wait for another program that holds it.
    void see(const QString &path, WaitObserver *waits = nullptr);
    // Reads the whole file (as readWholeFile does) and records the state of
    // the bytes read as the loaded state, so that the file is read only once;
    // `stamp` receives the recorded state.
    QByteArray read(const QString &path, FileState *stamp = nullptr, WaitObserver *waits = nullptr);
    // Passes the recorded states to a save plan, so that applying it first
    // asks about outside changes; once applied, what is on disk then becomes
    // the recorded state (a file the action wrote, as the write left it);
    // `reload` shows the files again when the user keeps the outside change.
    void attachTo(SavePlan &plan, std::function<void()> reload);

private:
    std::vector<ChangeSet::Expectation> m_seen;
};

// Applies the changes in their order. Every file target is checked first
// (nothing there, or a regular file in an existing, writable folder; a first
// copy's folder may be missing still): when one fails the check, FileError
// names it and nothing has changed. Files are then written through
// writeFileAtomically; an error part-way (a disk filling up) throws FileError
// naming the file, and the files written before it stay written, each whole.
// A first copy of the same bytes as its file is not made (the result has it
// missing). A folder move whose source is not there is skipped silently. A
// move that finds its name taken, or no folder to go into, is listed in the
// result (failedMoves) and the rest goes on. Any other move that fails throws
// FileError naming both folders and the reason (the folder as heldPath() when
// another program held it); what was written and moved before it stays so.
// `waits` hears of every wait for another program that holds a file or
// folder (Windows: a read or a replace waits a moment, a folder move for
// seconds).
ApplyResult apply(const ChangeSet &changes, WaitObserver *waits = nullptr);

// Moves `from` to `to` in one rename that never replaces or merges into an
// existing `to`. Returns false with the reason in words when it did not move.
bool moveFolder(const QString &from, const QString &to, Phrase *reason = nullptr);

} // namespace ocm::files
