#include "files/io/filestate.h"

#include <QCryptographicHash>

#include "files/errors.h"
#include "files/io/fileio.h"
#include "files/io/filestate_p.h"

namespace ocm::files {

namespace {

// The bytes' hash, or none for a file that cannot be read: it never matches
// the state of a readable one.
QByteArray hashOf(const QString &path, WaitObserver *waits)
{
    try {
        return sha256OfFile(path, waits);
    } catch (const FileError &) {
        return {};
    }
}

} // namespace

FileState FileState::of(const QString &path, bool hashed, WaitObserver *waits)
{
    FileState state = detail::look(path);
    if (hashed && state.isFile() && state.size <= kLargestHashedFile)
        state.hash = hashOf(path, waits);
    return state;
}

FileState FileState::read(const QString &path, QByteArray &bytes, WaitObserver *waits)
{
    FileState state = detail::look(path);
    {
        // Read in one piece of the size the file has (and a byte more, to
        // see its end), where readWholeFile would make room for a megabyte
        // at a time: catalogues are a few hundred bytes. A file that grew
        // meanwhile is read again the general way.
        InputFile file(path, waits);
        bytes.clear();
        bytes.reserve(qsizetype(file.size()) + 1);
        qint64 n = file.read(bytes, file.size() + 1);
        while (n > 0 && bytes.size() <= file.size())
            n = file.read(bytes, file.size() + 1 - bytes.size());
        if (bytes.size() > file.size())
            bytes = readWholeFile(path, kMaxFileSize, waits);
    }
    state.kind = Kind::File;
    state.size = bytes.size();
    if (bytes.size() <= kLargestHashedFile)
        state.hash = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
    return state;
}

FileState FileState::refreshed(const QString &path, WaitObserver *waits) const
{
    FileState now = detail::look(path);
    if (!now.isFile() || now.size > kLargestHashedFile)
        return now;
    if (isFile() && !hash.isEmpty() && now.size == size && now.modified == modified)
        now.hash = hash;
    else
        now.hash = sha256OfFile(path, waits);
    return now;
}

bool FileState::sameAs(const FileState &other) const
{
    if (kind != other.kind)
        return false;
    if (!isFile())
        return true;
    if (size != other.size)
        return false;
    if (hash.isEmpty() || other.hash.isEmpty())
        return modified == other.modified;
    return hash == other.hash;
}

bool FileState::matches(const QString &path, WaitObserver *waits) const
{
    FileState now = detail::look(path);
    if (now.isFile() && now.modified != modified && now.size == size && !hash.isEmpty())
        now.hash = hashOf(path, waits);
    return sameAs(now);
}

} // namespace ocm::files
