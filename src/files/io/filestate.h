#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

#include "files/io/waits.h"

// What is at a path, as one look at it found it, and the rule that decides
// whether two looks saw the same thing.
namespace ocm::files {

struct FileState
{
    enum class Kind {
        Missing,
        File,
        Folder,
        Other
    };
    Kind kind = Kind::Missing;
    qint64 size = 0;     // files only
    qint64 modified = 0; // files only: milliseconds since the epoch, UTC
    QByteArray hash;     // files only: SHA-256 of the bytes; empty when not known

    bool isFile() const { return kind == Kind::File; }

    // What is at `path` now (a link followed). A file's bytes are hashed
    // when `hashed` and it is no larger than kLargestHashedFile; a file that
    // cannot be read then has no hash. `waits`, here and below, hears of a
    // wait for another program that holds a file that is read.
    static FileState of(const QString &path, bool hashed, WaitObserver *waits = nullptr);

    // Reads the whole file as readWholeFile does (and throws FileError as it
    // does), and tells what was read: the time is taken before the read, so
    // that a change in between shows as a newer time; the size and, up to
    // kLargestHashedFile, the hash are those of the bytes read.
    static FileState read(const QString &path, QByteArray &bytes, WaitObserver *waits = nullptr);

    // What is at `path` now, with the hash of its bytes up to
    // kLargestHashedFile. A file with this state's size and time keeps this
    // state's hash without being read again: an unchanged time is trusted,
    // as matches() trusts it. Throws FileError when a file that must be
    // hashed cannot be read.
    FileState refreshed(const QString &path, WaitObserver *waits = nullptr) const;

    // Whether two looks saw the same: the same kind, and for files the same
    // size and the same bytes where both hashes are known, else the same
    // modification time. A file whose time changed is then taken as changed
    // unless both hashes show otherwise, and one rewritten with the same
    // size and time is taken as unchanged unless both hashes show otherwise.
    bool sameAs(const FileState &other) const;

    // True when `path` still holds what this look saw, by sameAs(). The file
    // is hashed again only when its time changed and this state has a
    // hash: an unchanged time is trusted.
    bool matches(const QString &path, WaitObserver *waits = nullptr) const;
};

// Everything one look at a regular file tells that changes whenever its bytes
// do: device, inode, size, and the modification and change times to the
// nanosecond. No program sets the change time, so a rewrite always shows,
// even one that puts the old size and modification time back.
struct ExactLook
{
    qint64 device = 0;
    qint64 inode = 0;
    qint64 size = 0;
    qint64 modified = 0; // nanoseconds
    qint64 changed = 0;  // nanoseconds
    bool operator==(const ExactLook &) const = default;

    // The look of a regular file at `path` (a link followed); none for
    // anything else, and none on Windows, where it is not known. `regular`,
    // when given, is set to whether a regular file is there.
    static std::optional<ExactLook> of(const QString &path, bool *regular = nullptr);
};

} // namespace ocm::files
