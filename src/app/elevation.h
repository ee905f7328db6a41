#pragma once

#include <QString>

namespace ocm::app {

// What came of starting the program again as administrator.
struct ElevatedStart
{
    bool started = false;
    bool cancelled = false; // the user said no to the system's own question
    QString reason;         // the system's, when it failed otherwise
};

// Starts the running program's executable again as administrator, without
// waiting for it; the system asks the user first. Only offered where the
// installation's access says it helps (files::remedyFor), which is never on
// systems without it.
ElevatedStart startAsAdministrator();

} // namespace ocm::app
