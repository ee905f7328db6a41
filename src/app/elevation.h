#pragma once

#include <QString>

#include "model/installaccess.h"

namespace ocm::app {

// What came of starting the program again as administrator.
struct ElevatedStart
{
    bool started = false;
    bool cancelled = false; // the user said no to the system's own question
    QString reason;         // the system's, when it failed otherwise
};

// Whether this system can start a program again with an administrator's
// rights (Windows): a protected installation then offers it.
bool administratorStartOffered();

// What this user may change of the installation in `folder`, asked of the
// folder itself (files::folderAccess); what to do about a refusal is this
// system's remedy.
model::InstallationAccess probeInstallation(const QString &folder);

// Starts the running program's executable again as administrator, without
// waiting for it; the system asks the user first.
ElevatedStart startAsAdministrator();

} // namespace ocm::app
