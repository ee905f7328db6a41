#pragma once

namespace ocm::app {

class TMainForm;
struct Environment;

// What the program entry does once the application object exists and before
// the window is built, in this order: the update request sent (on a worker
// thread, so that it and the loading of the TLS backend overlap with
// building the window), the interface fonts fitted, disabled buttons marked,
// the application's name, Qt's own texts in the system's language. `environment.update` says where
// the request goes. The start-up benchmark starts its window this way too.
void prepareStart(Environment &environment);

// Shows the main window (FormShow loads every tab) and runs the event loop
// until the window is closed. When the program was asked to quit before the
// loop could start (the start-up check failed, or the user took the offer of
// a newer build), it ends here instead, whatever boxes were shown meanwhile.
// An error that escapes the event loop is shown in the standard error box
// with its message. Returns the exit code: 0.
int runMainWindow(TMainForm &form);

} // namespace ocm::app
