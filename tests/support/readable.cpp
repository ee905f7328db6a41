/*
 * Fails early on a missing or unreadable settings file through a trial read whose bytes are
 * dropped.
 */
#include "support/readable.h"

#include <QFileInfo>

#include "files/errors.h"
#include "files/formats/settingsfile.h"
#include "files/io/fileio.h"

namespace ocm::testsupport {

void checkReadable(const files::SettingsFile &file)
{
    const QString path = file.path();
    if (!QFileInfo::exists(path))
        throw FileError::cannotOpen(path, files::Phrase(files::texts::DoesNotExist));
    try {
        (void)files::readWholeFile(path);
    } catch (const FileError &e) {
        // Rethrown as cannotOpen, keeping the reason, so both failures look alike.
        throw FileError::cannotOpen(path, e.reasonPhrase());
    }
}

} // namespace ocm::testsupport
