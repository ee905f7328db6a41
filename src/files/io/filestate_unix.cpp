/*
 * Asks stat() once per call, which follows links, and turns its answer into a FileState in
 * milliseconds or an ExactLook in nanoseconds.
 */
#include "files/io/filestate.h"

#include <QFile>

#include <sys/stat.h>

#include "files/io/filestate_p.h"

namespace ocm::files {

FileState detail::look(const QString &path)
{
    FileState state;
    struct stat st;
    // Any failure, a folder on the way that may not be searched as much as a dangling link, leaves
    // the kind at Missing.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return state;
    state.kind = S_ISREG(st.st_mode) ? FileState::Kind::File
        : S_ISDIR(st.st_mode)        ? FileState::Kind::Folder
                                     : FileState::Kind::Other;
    if (state.isFile()) {
        state.size = st.st_size;
        // Cut to whole milliseconds: 5 s and 1999999 ns give 5001.
        state.modified = qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000;
    }
    return state;
}

std::optional<ExactLook> ExactLook::of(const QString &path, bool *regular)
{
    struct stat st;
    const bool isRegular = ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
    if (regular)
        *regular = isRegular;
    if (!isRegular)
        return std::nullopt;
    return ExactLook{qint64(st.st_dev), qint64(st.st_ino), qint64(st.st_size),
                     qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
                     qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec};
}

} // namespace ocm::files
