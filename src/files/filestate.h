#pragma once

#include <QByteArray>
#include <QString>

// What is at a path, learnt in one look, and the one rule that tells whether
// two looks saw the same thing.
namespace ocm::files {

struct FileState
{
    enum class Kind { Missing, File, Folder, Other };
    Kind kind = Kind::Missing;
    qint64 size = 0;       // files only
    qint64 modified = 0;   // files only: milliseconds since the epoch, UTC
    QByteArray hash;       // files only: SHA-256 of the bytes; empty when not known

    bool isFile() const { return kind == Kind::File; }

    // What is at `path` now (a link followed). A file's bytes are hashed
    // when `hashed` and it is no larger than kLargestHashedFile; a file that
    // cannot be read then has no hash.
    static FileState of(const QString &path, bool hashed);

    // Whether two looks saw the same: the same kind, and for files the same
    // size and the same bytes where both hashes are known, else the same
    // modification time. A file whose time changed is then taken as changed
    // unless both hashes tell otherwise, and one rewritten with the same
    // size and time is taken as unchanged unless both hashes tell otherwise.
    bool sameAs(const FileState &other) const;

    // True when `path` still holds what this look saw, by sameAs(). The file
    // is hashed again only when its time changed and this look knows the
    // hash: an unchanged time is taken at its word.
    bool matches(const QString &path) const;
};

} // namespace ocm::files
