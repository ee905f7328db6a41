#include "widgets/savedialog.h"

namespace ocm::widgets::detail {

std::optional<QString> systemSaveFileName(QWidget *owner, const QString &folder, const QString &proposedName,
                                          const QString &filter)
{
    // Qt's own dialog, or the desktop's through Qt's platform theme: neither
    // adds an extension that the dialog was not given as its default suffix.
    return qtSaveFileName(owner, folder, proposedName, filter);
}

} // namespace ocm::widgets::detail
