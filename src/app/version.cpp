/*
 * Words version numbers as three dotted parts, taken either from an executable's version resource
 * or from the constants this program was built with.
 */
#include "app/version.h"

#include "app/texts.h"
#include "files/formats/fileversion.h"
#include "model/messagetable.h"

namespace ocm::app {

using namespace ocm::files;
using namespace ocm::model;

QString fileVersionString(const QString &path, const model::MessageTable &messages)
{
    const files::VersionInfo info = files::readVersionResource(path);
    switch (info.status) {
    case files::VersionInfo::Status::NoResource:
        return messages.text(texts::Unknown);
    case files::VersionInfo::Status::NoFixedInfo:
        return QString();
    case files::VersionInfo::Status::Found:
        // The only status that goes on to the formatting below.
        break;
    }
    // Each arg() fills the lowest marker left, so the call order matters: 2, 10, 3 give "2.10.3".
    return QStringLiteral("%1.%2.%3").arg(info.major).arg(info.minor).arg(info.release);
}

QString ownVersionString()
{
    return QStringLiteral("%1.%2.%3").arg(OCM_VERSION_MAJOR).arg(OCM_VERSION_MINOR).arg(OCM_VERSION_PATCH);
}

} // namespace ocm::app
