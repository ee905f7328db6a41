#pragma once

#include "files/install/virtualstore.h"
#include "files/io/pathcase.h"
#include "widgets/appstate.h"
#include "widgets/uiseam.h"

class QWidget;

namespace ocm::widgets {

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
    // A text of the `Messages` section in a box of the given kind.
    bool showMessage(BoxKind kind, model::Message message) const
    {
        return showBox(kind, state->messages.message(message));
    }
    // Paths below the executable folder, their names found whatever their
    // case; a file the simulator reads from its VirtualStore copy is that copy.
    QString path(const QString &relative) const
    {
        return files::VirtualStore::current().readPath(files::resolvePath(state->exeDir, relative));
    }
};

} // namespace ocm::widgets
