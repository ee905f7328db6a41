#pragma once

#include <QString>

namespace ocm::model {
class MessageTable;
}

namespace ocm::app {

// "major.minor.release" of an executable's version resource; the `Unknown`
// entry when it has none or does not exist; empty text when the resource has
// no readable fixed file information.
QString fileVersionString(const QString &path, const model::MessageTable &messages);

// The version built into this program, "major.minor.release".
QString ownVersionString();

} // namespace ocm::app
