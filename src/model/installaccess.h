#pragma once

#include <QString>

#include "files/install/installation.h"

namespace ocm::model {

class MessageTable;

// The words of what this process may not change of the installation
// (files::InstallationAccess), found at start-up. Every action that would
// write the installation asks first and is refused at once, before any
// question, with the words of refusal().

// That this account may not change the folder, the folder, the system's
// reason, and what to do; in the user's language.
QString refusal(const files::InstallationAccess &access, const MessageTable &messages);
// Throws Error with refusal() when the access refuses changes.
void checkMayChange(const files::InstallationAccess &access, const MessageTable &messages);

// Why the add-on folder `folder` was not moved where a VirtualStore keeps the
// simulator's changes, for the warning that names the add-ons not switched.
QString storeMoveReason(const QString &folder, const MessageTable &messages);
// What would let those add-ons be switched, said once after them.
QString switchingRemedy(const files::InstallationAccess &access, const MessageTable &messages);

} // namespace ocm::model
