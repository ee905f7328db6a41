#pragma once

#include "app/appstate.h"
#include "platform/uiseam.h"

#include <functional>

class QWidget;
namespace Ui {
class TMainForm;
}

namespace ocm::app {

// What a tab's load and save code needs of the main window: its controls, the
// shared state and the dialog seam. Owned by TMainForm.
struct FormContext
{
    QWidget *window = nullptr;
    Ui::TMainForm *ui = nullptr;
    AppState *state = nullptr;
    UiSeam *seam = nullptr;

    // The three tabs' save actions, as their Save buttons run them. They raise
    // their errors, so that a driver that invokes them stops at the first one.
    std::function<void()> saveMain;
    std::function<void()> saveObjects;
    std::function<void()> saveLua;

    // A message box with the application title as caption.
    bool showBox(BoxKind kind, const QString &text) const
    {
        return seam->messageBox(window, kind, state->appTitle, text);
    }
    // `Messages`/`Message<n>` in a box of the given kind.
    bool showMessage(BoxKind kind, int number) const { return showBox(kind, state->messages.message(number)); }
    // The confirmation of a tab's save, left out while the silent-save flag is raised.
    void confirmSaved() const
    {
        if (!state->silentSave)
            showMessage(BoxKind::Information, 6);
    }
    // Paths below the executable folder.
    QString path(const QString &relative) const { return state->exeDir + relative; }
};

} // namespace ocm::app
