#pragma once

#include "files/changeset.h"
#include "files/snapshots.h"
#include "widgets/tabcontext.h"

#include <QObject>

namespace ocm::app {

// The one way a user action reaches the disk: the question about outside
// changes, the undo snapshot, the applier and the report. After an action
// that may have changed files it says so once (filesChanged), for everything
// that shows what is on disk.
class SaveSession : public QObject
{
    Q_OBJECT

public:
    explicit SaveSession(const widgets::TabContext &context) : m_context(context) {}

    // Where the undo snapshots of this installation are kept.
    files::SnapshotStore snapshots() const;

    // Applies what one user action decided and tells the user how it went:
    // the add-ons whose folders could not be moved in a warning that says
    // what the action (`plan.action`: a save, "import", "restore") did, otherwise
    // `Messages`/`Message<success>` when the action ran to its end and the
    // silent-save flag is lowered (0: no message). Before anything is
    // changed, an undo snapshot of the action is taken; one that cannot be
    // written raises FileError naming its folder. Raises the applier's
    // errors, and then the error the plan carries.
    //
    // When a file or folder the plan rests on was changed by something else
    // since the tab loaded it, it first asks whether to write over it
    // (`askFirst`; import and restore replace settings on purpose and do not
    // ask): No writes nothing and reloads the tab.
    void applyAndReport(const files::SavePlan &plan, int success, bool askFirst = true);

    // Takes back the action of `snapshot`; raises what stopped it part-way.
    void undo(const files::Snapshot &snapshot);

signals:
    // Files or folders may have changed.
    void filesChanged();

private:
    const widgets::TabContext &m_context;
};

} // namespace ocm::app
