#pragma once

// What resolvePath asks of each platform. Not for use outside the file
// layer.

#include <QString>

namespace ocm::files::detail {

// `folder` (the base, with the "/" that joins it to `relative`) followed by
// `relative` resolved below it as resolvePath resolves it.
QString resolveBelow(const QString &folder, const QString &relative);

} // namespace ocm::files::detail
