#include "app/version.h"

#include "platform/fileversion.h"
#include "texts/messagetable.h"

namespace ocm::app {

QString fileVersionString(const QString &path, const texts::MessageTable &messages)
{
    const platform::VersionInfo info = platform::readVersionResource(path);
    switch (info.status) {
    case platform::VersionInfo::Status::NoResource:
        return messages.str("Unknown");
    case platform::VersionInfo::Status::NoFixedInfo:
        return QString();
    case platform::VersionInfo::Status::Found:
        break;
    }
    return QStringLiteral("%1.%2.%3").arg(info.major).arg(info.minor).arg(info.release);
}

QString ownVersionString()
{
    return QStringLiteral("%1.%2.%3").arg(OCM_VERSION_MAJOR).arg(OCM_VERSION_MINOR).arg(OCM_VERSION_PATCH);
}

} // namespace ocm::app
