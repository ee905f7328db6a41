#pragma once

#include <functional>

#include "files/install/installation.h"
#include "files/io/waits.h"
#include "widgets/appstate.h"
#include "widgets/uiseam.h"

class QWidget;

namespace ocm::widgets {

// What a tab's load and save code needs of the main window besides its own
// controls: the window that owns the message boxes, the shared state, the
// dialog seam, and the installation the start-up found.
struct TabContext
{
    QWidget *window = nullptr;
    AppState *state = nullptr;
    UiSeam *seam = nullptr;
    // Found once at start-up, before any tab reads a file; only the save
    // session asks its folders again (Installation::judgeAccessAgain).
    files::Installation *installation = nullptr;
    // Runs the file work of a load (which touches no widget) where the
    // window keeps answering: during an action, off the window's thread.
    // Empty: here, at once.
    std::function<void(const std::function<void(files::WaitObserver *)> &work)> fileWork;

    // The file work of a load, through fileWork.
    void offWindow(const std::function<void(files::WaitObserver *)> &work) const
    {
        if (fileWork)
            fileWork(work);
        else
            work(nullptr);
    }

    // A message box with the application title as caption.
    bool showBox(BoxKind kind, const QString &text) const
    {
        return seam->messageBox(window, kind, state->appTitle, text);
    }
    // A text of the `Messages` section (model/texts.h) in a box of the given kind.
    bool showMessage(BoxKind kind, const files::Text<0> &message) const
    {
        return showBox(kind, state->messages.text(message));
    }
};

} // namespace ocm::widgets
