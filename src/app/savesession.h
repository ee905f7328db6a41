#pragma once

#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>

#include "app/actionrunner.h"
#include "files/errors.h"
#include "files/undo/changeset.h"
#include "files/undo/snapshots.h"
#include "widgets/tabcontext.h"

namespace ocm::app {

class ActionLock;

// The only path by which a user action reaches the disk: the question about
// outside changes, the undo snapshot, the applier and the report. After an
// action that may have changed files it emits filesChanged once, for
// everything that shows what is on disk.
//
// Its file work (the outside-change check, the lock, the snapshot, the
// applier and its waits, putting back) runs off the window's thread, through
// runner(); its questions, its reports and the tabs' callbacks on the plan
// run on the window's thread, in their places, before and after that work.
class SaveSession : public QObject
{
    Q_OBJECT

public:
    explicit SaveSession(const widgets::TabContext &context);
    ~SaveSession() override;

    // What runs the file work of every action off the window's thread.
    ActionRunner &runner() { return m_runner; }

    // Throws, with the words that say so and what to do, when this user may
    // not change the installation: every action that would write it calls
    // this first, before it asks anything.
    void checkMayChange() const;

    // Where the undo snapshots of this installation are kept.
    files::SnapshotStore snapshots() const;

    // Applies what one user action decided and tells the user how it went:
    // the add-ons whose folders could not be moved in a warning that says
    // what the action (`plan.action`: a save, "import", "restore") did, otherwise
    // `success` when the action ran to its end. Every file is written where
    // the simulator reads it (Installation::writePath); where its VirtualStore
    // takes its writes, the add-on folders that cannot be moved there are
    // among those not moved, and the warning ends with what would move
    // them. Before anything is
    // changed, an undo snapshot of the action is taken; one that cannot be
    // written throws FileError naming its folder. Throws the applier's
    // errors, and then the error the plan carries.
    //
    // When a file or folder the plan depends on was changed by something else
    // since the tab loaded it, it first asks whether to write over it
    // (`askFirst`; import and restore replace settings on purpose and do not
    // ask): No writes nothing and reloads the tab.
    //
    // The action happens wholly or not at all: when it stops after its first
    // change, what it changed is put back from its snapshot before the error
    // is thrown, and the error says that the settings were not changed (or,
    // when putting back failed too, which files and folders are still
    // changed; the snapshot then stays for Undo). While it runs the action
    // holds a lock in the installation's manager folder; when another copy
    // of the program holds it, nothing is changed and the error says so;
    // when the installation's folder refuses it, the error names that folder.
    void applyAndReport(const files::SavePlan &plan, const files::Text<0> &success, bool askFirst = true);

    // Takes back the action of `snapshot`; throws what stopped it part-way.
    void undo(const files::Snapshot &snapshot);

    // At start-up: puts back the action that was cut off (the program was
    // ended during it), if there is one and no other copy is at work.
    // Returns the files and folders put back (empty when there was nothing
    // to put back); throws when they could not all be put back.
    QStringList recoverCutOffAction();

signals:
    // Files or folders may have changed.
    void filesChanged();

private:
    // What becomes of an action's journal once the action ran to its end:
    // kept as the snapshot that Undo takes back, or deleted (an undo's own).
    enum class Journal {
        KeptForUndo,
        Discarded
    };
    using Applier = files::ApplyResult (*)(const files::ChangeSet &, files::WaitObserver *);

    // The folder of the lock and the undo snapshots.
    QString managerFolder() const;
    std::unique_ptr<ActionLock> lock(int waitMs) const;
    QString notChanged(const QString &reason) const;
    // The message of an error that stopped an action: a file or folder held
    // by the simulator of this installation says that it must be closed.
    QString explained(const Error &error) const;
    // Applies `changes` with `applier` as one action that happens wholly or
    // not at all: a journal of what it is about to change is written first,
    // and when the action stops after its first change, what it changed is
    // put back from the journal and `restamp` runs before the error is
    // thrown. The error says that the settings were not changed, or, when
    // putting back failed too, which files and folders are still changed.
    // The journal, the changes and putting back run off the window's
    // thread; `restamp` runs on it.
    files::ApplyResult runJournalled(const files::SnapshotStore &store, const files::ChangeSet &changes,
                                     const QString &action, Applier applier, Journal whenDone,
                                     const std::function<void()> &restamp = {});
    // runJournalled()'s work off the window's thread, with `waits` for the
    // applier; `stopped` is set when the action stopped after its journal
    // was written (what it changed was then put back).
    files::ApplyResult journalled(const files::SnapshotStore &store, const files::ChangeSet &changes,
                                  const QString &action, Applier applier, Journal whenDone, files::WaitObserver *waits,
                                  bool &stopped) const;
    // Puts back what the action of `journal` changed so far. When that stops
    // part-way, the journal is kept, complete, for Undo, and the error thrown
    // gives `reason` (when there is one), what stopped the putting back and
    // what is still changed.
    void putBack(const files::SnapshotStore &store, files::Snapshot journal, const QString &reason = {}) const;

    const widgets::TabContext &m_context;
    ActionRunner m_runner;
};

} // namespace ocm::app
