#pragma once

#include <QString>

namespace ocm::files {

// `folder` ("/"-separated) as the start of the paths in it: with one "/" at
// its end, so that a name joined to it names an entry of that folder. An
// empty path stays empty: "" is the current folder, to which a name is joined
// as it stands, where "/" would be the root.
QString withTrailingSlash(QString folder);

} // namespace ocm::files
