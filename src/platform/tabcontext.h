#pragma once

#include "platform/appstate.h"
#include "platform/changeset.h"
#include "platform/pathcase.h"
#include "platform/uiseam.h"

class QWidget;

namespace ocm {
namespace platform {
class SnapshotStore;
}

// What a tab's load and save code needs of the main window besides its own
// controls: the window that owns the message boxes, the shared state and the
// dialog seam.
struct TabContext
{
    QWidget *window = nullptr;
    AppState *state = nullptr;
    UiSeam *seam = nullptr;

    // A message box with the application title as caption.
    bool showBox(BoxKind kind, const QString &text) const
    {
        return seam->messageBox(window, kind, state->appTitle, text);
    }
    // `Messages`/`Message<n>` in a box of the given kind.
    bool showMessage(BoxKind kind, int number) const { return showBox(kind, state->messages.message(number)); }
    // Paths below the executable folder, their names found whatever their case.
    QString path(const QString &relative) const { return platform::resolvePath(state->exeDir, relative); }

    // Where the undo snapshots of this installation are kept.
    platform::SnapshotStore snapshots() const;

    // Applies what one user action decided and tells the user how it went:
    // the add-ons whose folders could not be moved in a warning, otherwise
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
    void applyAndReport(const platform::SavePlan &plan, int success, bool askFirst = true) const;
};

} // namespace ocm
