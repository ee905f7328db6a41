#pragma once

// What the platforms' readers and writers of fileio.h share. Not for use
// outside the file layer.

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

#include "files/errors.h"
#include "files/io/fileio.h"

namespace ocm::files::detail {

// The pieces in which files are read, compared and copied.
inline constexpr qint64 kChunk = qint64(1) << 20;

// The system's words for an error: an errno value, or on Windows the
// system's error code ("No such file or directory").
QString systemReason(int error);

Phrase folderReason();
Phrase specialReason();
// A file that its owner or the system keeps as it is.
Phrase readOnlyReason();
Phrase tooLargeReason(qint64 limit = kMaxFileSize);

// Where a write to `path` really goes: a link is followed to the file it
// names, so that the link stays.
QString writeTarget(const QString &path);

// The name of the temporary file that a new version of `target` is written
// to: hidden beside it, ".<name>.<suffix>". The suffix is randomSuffix(), or
// a pattern of kSuffixLength characters (mkstemp's "XXXXXX", a wildcard's
// "??????").
inline constexpr qsizetype kSuffixLength = 6;
QString temporaryName(const QString &target, const QString &suffix);
// kSuffixLength random letters and digits, as mkstemp picks them.
QString randomSuffix();

// Makes the FileError of a write to one file from the system's reason.
using WriteFailure = std::function<FileError(const Phrase &reason)>;

// A platform's temporary file for the new version of a file, in the same
// folder. Its destructor removes whatever was not committed.
class NewFile
{
public:
    virtual ~NewFile() = default;
    // Makes the file; throws the write's FileError.
    virtual void open() = 0;
    // Appends every byte; throws the write's FileError.
    virtual void write(const char *data, qsizetype size) = 0;
    // Flushes the file to the disk and renames it over the target; throws
    // the write's FileError, leaving the target as it was.
    virtual void commit() = 0;
};

// Writes the producer's pieces to `file` and commits it. The temporary file
// is made only once the new bytes differ from those of `target` (when
// `hadFile`): a file that already holds exactly them is left as it is, and
// its folder too; then false. The identical beginning is copied from the old
// file once they differ.
bool writeWhenDifferent(const QString &target, const Producer &produce, bool hadFile, NewFile &file,
                        const WriteFailure &fail, WaitObserver *waits);

// True when the new file that `readNext` reads, from its start, holds exactly
// the bytes of `target`; false too when either cannot be read. `readNext`
// reads up to `max` bytes into `data` and returns how many, 0 at the end, -1
// when it cannot read.
bool sameAsFile(const QString &target, const std::function<qint64(char *data, qint64 max)> &readNext,
                WaitObserver *waits);

// Compares what is written with the bytes of the file it replaces, a piece
// at a time, while both last.
class SameBytes
{
public:
    SameBytes(const QString &path, WaitObserver *waits);
    // Whether the old file can be compared with at all.
    bool comparing() const { return bool(m_old); }
    // Takes the next piece written: true while every piece so far matches.
    bool take(const QByteArray &piece);
    // True when the old file held exactly the bytes written, no more.
    bool same();

private:
    std::unique_ptr<InputFile> m_old;
    QByteArray m_buffer;
};

} // namespace ocm::files::detail
