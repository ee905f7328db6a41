#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "files/io/waits.h"

// The one way the program reads and writes whole files.
//
// Reading opens only regular files, without ever blocking on a pipe or a
// device, and refuses files larger than kMaxFileSize.
//
// Writing goes to a temporary file beside the target; every byte is written
// and checked, the file is flushed to disk and given the old file's owner,
// group and mode, and only then renamed over the target. When anything fails
// the temporary file is removed, the old file stays as it was, and a FileError
// names the file and the system's reason ("No space left on device"). A
// symbolic link stays a link: the file it points to is replaced. A read-only
// file is refused before anything is written, although renaming over it needs
// only its folder: on Windows one with the read-only attribute, elsewhere one
// this user may not write, or one no one may write (no write bit in its mode),
// which is refused to root too.
//
// Where another program holds a file open for a moment (on Windows), reads
// and replaces wait for it; `waits`, when given, hears of each such wait.
namespace ocm::files {

// Files larger than this are refused when read.
inline constexpr qint64 kMaxFileSize = qint64(1) << 30;

class InputFile;

// A maker of a new file that keeps much of one existing file as it stands:
// it hands the writer, in order, bytes to write and spans of that source file
// to copy, so that the writer can let the kernel copy the spans.
class SplicedSource
{
public:
    // One piece of the new file: `parts` in order; a part with a source
    // offset of -1 is the next `length` bytes of `bytes`.
    struct Part
    {
        qint64 sourceOffset = -1;
        qint64 length = 0;
    };
    struct Piece
    {
        QByteArray bytes;
        std::vector<Part> parts;
    };
    // How the new file compares with the source file, once it is complete.
    enum class Outcome {
        Same,
        Different,
        Unknown
    };

    virtual ~SplicedSource() = default;
    // The file the spans are copied from.
    virtual InputFile &source() = 0;
    // Fills the next piece (handed over empty); true with the last one.
    virtual bool next(Piece &piece) = 0;
    // Known once the last piece is made: whether the new file holds exactly
    // the source's bytes, certainly other bytes, or that cannot be known
    // without comparing.
    virtual Outcome outcome() const = 0;
};

// Hands the writer the next piece of a file: appends it to `piece` (handed
// over empty) and returns true with the last one. Made from any callable of
// that form, or from a SplicedSource, whose spans are then read into the
// pieces for whoever asks for plain pieces.
class Producer
{
public:
    Producer() = default;
    template<typename F,
             typename = std::enable_if_t<
                 !std::is_same_v<std::decay_t<F>, Producer> && std::is_invocable_r_v<bool, F &, QByteArray &>>>
    Producer(F fill) : m_fill(std::move(fill))
    {}
    explicit Producer(std::shared_ptr<SplicedSource> spliced);
    // Gives `bytes` in one piece.
    static Producer of(QByteArray bytes);

    bool operator()(QByteArray &piece) const;
    explicit operator bool() const { return m_fill || m_spliced; }
    // The spliced source behind it, if any.
    SplicedSource *spliced() const { return m_spliced.get(); }
    // Whether its bytes are already known to differ from the file's, so that
    // the writer need not compare them first to leave an identical file alone.
    bool differs() const { return m_differs; }
    Producer &markDiffers(bool differs = true)
    {
        m_differs = differs;
        return *this;
    }

private:
    std::function<bool(QByteArray &piece)> m_fill;
    std::shared_ptr<SplicedSource> m_spliced;
    bool m_differs = false;
};

// The path as the user's system writes it.
QString displayPath(const QString &path);

// True when `path` is a regular file, or a link to one. Folders, pipes,
// devices and sockets do not count; nothing is opened.
bool isRegularFile(const QString &path);

// Something of that name is there, a dangling link included.
bool pathOccupied(const QString &path);

// Reads a whole regular file; throws FileError naming the file and the reason
// when it is missing, not a regular file, larger than `limit` (at most
// kMaxFileSize) or unreadable.
QByteArray readWholeFile(const QString &path, qint64 limit = kMaxFileSize, WaitObserver *waits = nullptr);

// The SHA-256 of a regular file's bytes, read a piece at a time; throws
// FileError as readWholeFile does.
QByteArray sha256OfFile(const QString &path, WaitObserver *waits = nullptr);

// The largest file whose bytes are hashed to tell whether it changed; a larger
// one (an asteroid belt of many megabytes) is known by its size and time, so
// that loading and saving it do not read it all again only to hash it.
inline constexpr qint64 kLargestHashedFile = qint64(1) << 20;

// A regular file opened for reading in pieces, with the checks of
// readWholeFile. Throws FileError from the constructor and from read().
class InputFile
{
public:
    explicit InputFile(const QString &path, WaitObserver *waits = nullptr);
    ~InputFile();
    InputFile(const InputFile &) = delete;
    InputFile &operator=(const InputFile &) = delete;

    qint64 size() const { return m_size; }
    const QString &path() const { return m_path; }
    // Appends up to `max` bytes to `out`; returns how many (0 at the end).
    qint64 read(QByteArray &out, qint64 max);
    // Appends up to `max` bytes from `offset` to `out`, without moving the
    // place read() reads from; returns how many (0 at the end).
    qint64 readAt(QByteArray &out, qint64 offset, qint64 max);
    // Closes the file early; reads after it throw. Windows cannot replace a
    // file that is still open.
    void close();
    // The system's handle of the open file: a file descriptor, or a Windows
    // HANDLE; -1 when closed.
    qintptr descriptor() const { return m_descriptor; }

private:
    QString m_path;
    qint64 m_size = 0;
    qintptr m_descriptor = -1;
};

// Checks that `path` can be replaced by the writer: nothing is there, or a
// regular file (or a link to one) that is not read-only; and its folder
// exists. Throws FileError naming the file otherwise. Nothing is changed.
void checkWritable(const QString &path);

// Writes the pieces to `path`, replacing the file atomically; throws
// FileError. The old file stays whole when anything fails. A file that
// already holds exactly these bytes is left untouched (its time too): false.
bool writeFileAtomically(const QString &path, const Producer &produce, WaitObserver *waits = nullptr);
bool writeFileAtomically(const QString &path, const QByteArray &bytes, WaitObserver *waits = nullptr);

} // namespace ocm::files
