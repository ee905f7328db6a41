/*
 * Takes a snapshot of what stands at a path (kind, size, time and, for smaller files, a SHA-256)
 * and later tells whether it is still the same. The FileState methods that take a path start from
 * look(), which leaves the hash empty, and then add a hash where it is needed. sameAs() gives the
 * verdict, by hash when both sides have one and otherwise by time. ExactLook stands apart: it
 * hashes nothing and keeps the nanosecond times of stat.
 */
#include "files/filestate.h"

#include "files/errors.h"
#include "files/fileio.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

#if !defined(Q_OS_WIN)
#include <sys/stat.h>
#endif

namespace ocm::files {

namespace {

// The bytes' hash, or none for a file that cannot be read: it matches no
// look at a readable one.
QByteArray hashOf(const QString &path)
{
    try {
        return sha256OfFile(path);
    } catch (const FileError &) {
        return {};
    }
}

FileState look(const QString &path)
{
    FileState state;
#if defined(Q_OS_WIN)
    const QFileInfo file(path);
    if (!file.exists())
        return state;
    state.kind = file.isDir() ? FileState::Kind::Folder : file.isFile() ? FileState::Kind::File : FileState::Kind::Other;
    if (state.isFile()) {
        state.size = file.size();
        state.modified = file.lastModified().toMSecsSinceEpoch();
    }
#else
    struct stat st;
    // stat follows links, so a link is judged by its target; when it fails, the state goes back as
    // constructed.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return state;
    state.kind = S_ISREG(st.st_mode) ? FileState::Kind::File
        : S_ISDIR(st.st_mode)        ? FileState::Kind::Folder
                                     : FileState::Kind::Other;
    if (state.isFile()) {
        state.size = st.st_size;
        // Whole milliseconds, the rest cut off: 12 s and 345678901 ns give 12345.
        state.modified = qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000;
    }
#endif
    return state;
}

} // namespace

FileState FileState::of(const QString &path, bool hashed)
{
    FileState state = look(path);
    if (hashed && state.isFile() && state.size <= kLargestHashedFile)
        state.hash = hashOf(path);
    return state;
}

FileState FileState::read(const QString &path, QByteArray &bytes)
{
    // Taken before the read, so a write in between leaves the older time here and matches() will
    // not mistake it for the current one.
    FileState state = look(path);
    {
        // Read in one piece of the size the file has (and a byte more, to
        // see its end), where readWholeFile would make room for a megabyte
        // at a time: catalogues are a few hundred bytes. A file that grew
        // meanwhile is read again the general way.
        InputFile file(path);
        bytes.clear();
        bytes.reserve(qsizetype(file.size()) + 1);
        // For 300 bytes this asks for 301: normally 300 come and the next read gives 0, while a
        // 301st byte shows that the file grew.
        qint64 n = file.read(bytes, file.size() + 1);
        while (n > 0 && bytes.size() <= file.size())
            n = file.read(bytes, file.size() + 1 - bytes.size());
        if (bytes.size() > file.size())
            bytes = readWholeFile(path);
    }
    state.kind = Kind::File;
    state.size = bytes.size();
    if (bytes.size() <= kLargestHashedFile)
        state.hash = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
    return state;
}

FileState FileState::refreshed(const QString &path) const
{
    FileState now = look(path);
    if (!now.isFile() || now.size > kLargestHashedFile)
        return now;
    // Equal size and time let the old hash stand without reading the file; otherwise it is hashed
    // anew, and a failure there throws, unlike in of().
    if (isFile() && !hash.isEmpty() && now.size == size && now.modified == modified)
        now.hash = hash;
    else
        now.hash = sha256OfFile(path);
    return now;
}

bool FileState::sameAs(const FileState &other) const
{
    if (kind != other.kind)
        return false;
    // Anything but a regular file is compared by kind alone.
    if (!isFile())
        return true;
    if (size != other.size)
        return false;
    if (hash.isEmpty() || other.hash.isEmpty())
        return modified == other.modified;
    return hash == other.hash;
}

bool FileState::matches(const QString &path) const
{
    FileState now = look(path);
    // Hashes only when the time moved but the size did not. With an equal time, now.hash stays
    // empty and sameAs() settles it by time; if hashing fails, the differing times make it false.
    if (now.isFile() && now.modified != modified && now.size == size && !hash.isEmpty())
        now.hash = hashOf(path);
    return sameAs(now);
}

std::optional<ExactLook> ExactLook::of(const QString &path, bool *regular)
{
#if defined(Q_OS_WIN)
    if (regular)
        *regular = isRegularFile(path);
    return std::nullopt;
#else
    struct stat st;
    const bool isRegular = ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
    if (regular)
        *regular = isRegular;
    if (!isRegular)
        return std::nullopt;
    return ExactLook{qint64(st.st_dev), qint64(st.st_ino), qint64(st.st_size),
                     qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
                     qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec};
#endif
}

} // namespace ocm::files
