#pragma once

// The running programs, as Windows names them to this user, for the file
// layer's Windows files (which programs hold a file). Windows only: the other
// systems have no definition. Not for use outside the file layer.

#include <QString>
#include <QStringList>
#include <qt_windows.h>

namespace ocm::files::detail {

// The executable that process `id` runs; empty when it cannot be asked (a
// process of another user, one that has ended). With `started`, only if the
// process of that id is the one started then: an id is given again once its
// process has ended.
QString executableOf(DWORD id, const FILETIME *started = nullptr);

// The executables of every running program this user may ask about.
QStringList runningExecutables();

} // namespace ocm::files::detail
