#pragma once

// The save-file dialog of desktopSeam(), in what each system does its own way.
// Not for use outside the seam.

#include <QString>

#include <optional>

class QWidget;

namespace ocm::widgets::detail {

// The system's own save-file dialog (where there is one the program drives
// itself), opened in `folder` with `proposedName` and one filter such as
// "Configuration files (*.cfg)". A name typed without an extension is
// returned as typed; choosing an existing file asks nothing. The chosen path
// in native form, or nothing.
std::optional<QString> systemSaveFileName(QWidget *owner, const QString &folder, const QString &proposedName,
                                          const QString &filter);

// The same through QFileDialog.
std::optional<QString> qtSaveFileName(QWidget *owner, const QString &folder, const QString &proposedName,
                                      const QString &filter);

} // namespace ocm::widgets::detail
