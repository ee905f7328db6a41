#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include "files/text/systemlocale.h"

namespace ocm::files {

// The version resource of a Windows executable, read from the file's bytes so
// that it works on every system. The three states are what the title bar and
// the About line need: no resource at all ("unknown" is shown), a resource
// without readable fixed file information (an empty text is shown), or the
// four numbers of the file version.
struct VersionInfo
{
    enum class Status {
        NoResource,
        NoFixedInfo,
        Found
    };
    Status status = Status::NoResource;
    quint16 major = 0, minor = 0, release = 0, build = 0;
};

// Reads the version resource of a PE32 or PE32+ image held in memory. Damaged
// or hostile images give NoResource or NoFixedInfo; nothing is read outside
// the buffer.
//
// A resource held in several languages is read in the one Windows would
// choose for a user whose interface language is `userLanguage` (a Windows
// LANGID): the language-neutral one (0), else the user's language, else its
// primary language alone (sub-language 0), else English (United States), else
// the first in the file.
VersionInfo readVersionResource(const QByteArray &fileBytes, quint16 userLanguage = userLanguageId());

// The same for a file on disk. A missing or unreadable file, a folder, or a
// file larger than 512 MiB gives NoResource.
VersionInfo readVersionResource(const QString &path, quint16 userLanguage = userLanguageId());

} // namespace ocm::files
