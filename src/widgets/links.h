#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include "update/updatecheck.h"

class QWidget;

namespace ocm::widgets {
class UiSeam;
}

namespace ocm::widgets {

// The object names of the eight link labels.
QStringList linkLabelNames();

// The address a link label opens; an empty QUrl for any other name.
QUrl linkTarget(const update::Settings &settings, const QString &labelName);

// The forum's address without scheme: the default text of the About
// tab's discussion link.
QString forumAddressText(const update::Settings &settings);
// The project host name shown by the About tab's web site link.
QString projectHostText(const update::Settings &settings);
// The full address of the Lua tools forum section, shown on the
// Lua tab when no Lua tools were found.
QString luaForumAddressText(const update::Settings &settings);

// Finds the link labels below root by object name and makes them links: hand
// cursor, navy text, underline under the mouse, click (or Enter/Space when
// focused) opens the address through the seam. Missing labels are skipped.
void installLinkLabels(QWidget *root, const update::Settings &settings, UiSeam &seam);

} // namespace ocm::widgets
