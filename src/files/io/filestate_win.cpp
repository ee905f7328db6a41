/*
 * Fills a FileState from one QFileInfo, which follows links, and leaves the exact look unanswered.
 */
#include "files/io/filestate.h"

#include <QDateTime>
#include <QFileInfo>

#include "files/io/fileio.h"
#include "files/io/filestate_p.h"

namespace ocm::files {

FileState detail::look(const QString &path)
{
    FileState state;
    const QFileInfo file(path);
    if (!file.exists())
        return state;
    state.kind = file.isDir() ? FileState::Kind::Folder
        : file.isFile()       ? FileState::Kind::File
                              : FileState::Kind::Other;
    if (state.isFile()) {
        state.size = file.size();
        state.modified = file.lastModified().toMSecsSinceEpoch();
    }
    return state;
}

std::optional<ExactLook> ExactLook::of(const QString &path, bool *regular)
{
    if (regular)
        *regular = isRegularFile(path);
    // None even for a regular file, so an empty result does not mean that nothing is there; only
    // `regular` tells that.
    return std::nullopt;
}

} // namespace ocm::files
