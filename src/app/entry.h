#pragma once

namespace ocm::app {

class TMainForm;

// Shows the main window (FormShow loads every tab) and runs the event loop
// until the window is closed. When the program was asked to quit before the
// loop could start (the start-up check failed, or the user took the offer of
// a newer build), it ends here instead, whatever boxes were shown meanwhile.
// An error that escapes the event loop is shown in the standard error box
// with its message. Returns the exit code: 0.
int runMainWindow(TMainForm &form);

} // namespace ocm::app
