#include "files/io/fileio.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <exception>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "files/errors.h"
#include "files/faults.h"
#include "files/io/fileio_p.h"

namespace ocm::files {

using namespace detail;

QString detail::systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

namespace {

// How much of a new file is written before the disk is asked to start on it.
constexpr qint64 kWriteBehind = qint64(4) << 20;
// From this size of its source on, a spliced file is made on a second
// thread while the first writes it.
constexpr qint64 kMadeAlongside = qint64(8) << 20;

// The reason why a file of this type cannot be read or replaced as a file.
Phrase typeReason(mode_t mode)
{
    return S_ISDIR(mode) ? folderReason() : specialReason();
}

// Makes a call to the system behind its fault point (a fault reads as the
// call's own failure), again for as long as a signal interrupts it: its
// result, -1 with errno set on failure.
template<typename Call> ssize_t uninterrupted(Call call)
{
    for (;;) {
        const ssize_t n = faults::fail() ? -1 : call();
        if (n >= 0 || errno != EINTR)
            return n;
    }
}

// Moves `length` bytes a piece at a time until all are moved: `step(done)`
// moves some of those after the first `done` and returns how many, or -1
// with errno set (made again when a signal interrupts it). A step that moves
// none fails with `none` (a full disk, a source cut short). False with errno
// set on failure; `done` then says how many bytes were moved.
template<typename Step> bool moveAll(qint64 length, qint64 &done, int none, Step step)
{
    for (done = 0; done < length;) {
        const ssize_t n = uninterrupted([&] { return step(done); });
        if (n < 0)
            return false;
        if (n == 0) {
            errno = none;
            return false;
        }
        done += n;
    }
    return true;
}

// write(2) until every byte is out; false with errno set on failure.
bool writeAll(int fd, const char *data, qsizetype size)
{
    qint64 written = 0;
    return moveAll(size, written, ENOSPC, [&](qint64 done) { return ::write(fd, data + done, size_t(size - done)); });
}

// Asks the disk to start on a large new file while the rest of it is still
// being made, so that the flush at the end has little left to wait for.
class WriteBehind
{
public:
    void wrote(int fd, qint64 bytes)
    {
#if defined(Q_OS_LINUX)
        m_written += bytes;
        if (m_written - m_sent >= kWriteBehind) {
            (void)::sync_file_range(fd, m_sent, m_written - m_sent, SYNC_FILE_RANGE_WRITE);
            m_sent = m_written;
        }
#else
        (void)fd;
        (void)bytes;
#endif
    }

private:
    qint64 m_written = 0;
    qint64 m_sent = 0;
};

// Reserves the blocks of a new file of about `size` bytes before it is
// written, without changing its size: the file system then allocates them at
// once instead of a page at a time as the pages are written. Only a hint: a
// file system that cannot reserve them allocates them as before. Returns how
// many bytes may be reserved beyond the file's end from now on (a reservation
// that fails part-way may keep what it got).
qint64 reserveBlocks(int fd, qint64 size)
{
#if defined(Q_OS_LINUX)
    if (size <= 0)
        return 0;
    (void)::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, off_t(size));
    return size;
#else
    (void)fd;
    (void)size;
    return 0;
#endif
}

// Makes the pieces of a spliced source on a second thread while the caller
// writes the ones made before, so that making the pieces of a large file and
// the kernel's work of writing them overlap. At most a few pieces are in
// flight, and their memory is used again. Destroying it stops and joins the
// thread, also part-way.
class PieceMaker
{
public:
    explicit PieceMaker(SplicedSource &source) : m_source(source), m_thread([this] { run(); }) {}
    ~PieceMaker()
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_changed.notify_all();
        m_thread.join();
    }
    PieceMaker(const PieceMaker &) = delete;
    PieceMaker &operator=(const PieceMaker &) = delete;

    // Swaps the next piece into `piece`, whose memory is reused for the
    // pieces after it; returns true with the last. Rethrows whatever making
    // the pieces threw.
    bool take(SplicedSource::Piece &piece)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [this] { return !m_ready.empty() || m_error; });
        if (m_ready.empty())
            std::rethrow_exception(m_error);
        Made made = std::move(m_ready.front());
        m_ready.pop_front();
        std::swap(piece, made.piece);
        m_spare.push_back(std::move(made.piece));
        lock.unlock();
        m_changed.notify_all();
        return made.last;
    }

private:
    static constexpr size_t kInFlight = 3;
    struct Made
    {
        SplicedSource::Piece piece;
        bool last = false;
    };

    void run()
    {
        try {
            for (bool last = false; !last;) {
                Made made;
                {
                    std::unique_lock<std::mutex> lock(m_mutex);
                    m_changed.wait(lock, [this] { return m_stop || m_ready.size() < kInFlight; });
                    if (m_stop)
                        return;
                    if (!m_spare.empty()) {
                        made.piece = std::move(m_spare.back());
                        m_spare.pop_back();
                    }
                }
                made.piece.bytes.resize(0);
                made.piece.parts.clear();
                last = made.last = m_source.next(made.piece);
                {
                    const std::lock_guard<std::mutex> lock(m_mutex);
                    m_ready.push_back(std::move(made));
                }
                m_changed.notify_all();
            }
        } catch (...) {
            {
                const std::lock_guard<std::mutex> lock(m_mutex);
                m_error = std::current_exception();
            }
            m_changed.notify_all();
        }
    }

    SplicedSource &m_source;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Made> m_ready;
    std::vector<SplicedSource::Piece> m_spare;
    std::exception_ptr m_error;
    bool m_stop = false;
    std::thread m_thread; // last: started once everything it uses is there
};

// Copies `length` bytes of `source` from `offset` to where `fd` stands; the
// kernel copies them where the file system lets it (`kernelCopies` turns false
// for the rest of the write where it does not), else they are read and
// written. False with errno set on failure; a source cut short is EIO.
bool copySpan(int fd, InputFile &source, qint64 offset, qint64 length, bool &kernelCopies)
{
    const int from = int(source.descriptor());
#if defined(Q_OS_LINUX)
    if (kernelCopies) {
        qint64 copied = 0;
        if (moveAll(length, copied, EIO, [&](qint64 done) {
                loff_t in = loff_t(offset + done);
                return ::copy_file_range(from, &in, fd, nullptr, size_t(length - done), 0);
            }))
            return true;
        if (errno != EXDEV && errno != ENOSYS && errno != EOPNOTSUPP && errno != EINVAL)
            return false;
        kernelCopies = false;
        offset += copied;
        length -= copied;
    }
#else
    kernelCopies = false;
#endif
    QByteArray buffer;
    qint64 copied = 0;
    return moveAll(length, copied, EIO, [&](qint64 done) {
        buffer.resize(qsizetype(std::min(kChunk, length - done)));
        const ssize_t n = ::pread(from, buffer.data(), size_t(buffer.size()), off_t(offset + done));
        return n > 0 && !writeAll(fd, buffer.constData(), qsizetype(n)) ? -1 : n;
    });
}

mode_t currentUmask()
{
    // umask can only be read by setting it; the program sets it nowhere else.
    static const mode_t mask = [] {
        const mode_t m = ::umask(022);
        ::umask(m);
        return m;
    }();
    return mask;
}

} // namespace

bool isRegularFile(const QString &path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

bool pathOccupied(const QString &path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

// Nothing here keeps a file from being read: no wait.
InputFile::InputFile(const QString &path, WaitObserver *) : m_path(path)
{
    const auto fail = [&](const Phrase &reason) { return FileError::cannotOpen(displayPath(path), reason); };
    // Non-blocking, so that opening a named pipe cannot wait for a writer;
    // the type is checked on the open file, so nothing can swap it in between.
    if (faults::fail())
        throw fail(systemReason(errno));
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        throw fail(systemReason(errno));
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        const int error = errno;
        ::close(fd);
        throw fail(systemReason(error));
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        throw fail(typeReason(st.st_mode));
    }
    if (st.st_size > kMaxFileSize) {
        ::close(fd);
        throw fail(tooLargeReason());
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    m_descriptor = fd;
    m_size = st.st_size;
}

InputFile::~InputFile()
{
    close();
}

void InputFile::close()
{
    if (m_descriptor >= 0)
        ::close(int(m_descriptor));
    m_descriptor = -1;
}

namespace {

// Appends up to `max` bytes that `read(into)` reads to `out`; returns how
// many. Throws the FileError of reading `path`.
template<typename Read> qint64 appendRead(const QString &path, QByteArray &out, qint64 max, Read read)
{
    const qsizetype old = out.size();
    out.resize(old + qsizetype(max));
    const ssize_t n = uninterrupted([&] { return read(out.data() + old); });
    if (n < 0) {
        const int error = errno;
        out.resize(old);
        throw FileError::cannotOpen(displayPath(path), systemReason(error));
    }
    out.resize(old + qsizetype(n));
    return qint64(n);
}

} // namespace

qint64 InputFile::read(QByteArray &out, qint64 max)
{
    return appendRead(m_path, out, max, [&](char *into) { return ::read(int(m_descriptor), into, size_t(max)); });
}

qint64 InputFile::readAt(QByteArray &out, qint64 offset, qint64 max)
{
    return appendRead(m_path, out, max,
                      [&](char *into) { return ::pread(int(m_descriptor), into, size_t(max), off_t(offset)); });
}

namespace {

// What checking a target for a write found: where the write really goes and
// the file there, if any.
struct CheckedTarget
{
    QString target;
    bool hadFile = false;
    struct stat old = {};
};

// The checks of checkWritable, keeping what they saw for the write itself.
CheckedTarget checkTarget(const QString &path)
{
    CheckedTarget checked;
    checked.target = writeTarget(path);
    const auto fail = [&](const Phrase &reason) { return FileError::cannotCreate(displayPath(path), reason); };
    if (::stat(QFile::encodeName(checked.target).constData(), &checked.old) == 0) {
        if (!S_ISREG(checked.old.st_mode))
            throw fail(typeReason(checked.old.st_mode));
        // Renaming over the file needs only its folder, but a file this user
        // may not write is meant to stay as it is, as the read-only attribute
        // keeps it on Windows. A file that no one may write (mode 444) is
        // refused to root too, who could write it anyway.
        if ((checked.old.st_mode & 0222) == 0
            || (::faccessat(AT_FDCWD, QFile::encodeName(checked.target).constData(), W_OK, AT_EACCESS) != 0
                && errno == EACCES))
            throw fail(readOnlyReason());
        checked.hadFile = true;
    } else if (errno != ENOENT) {
        throw fail(systemReason(errno));
    }
    const QString folder = QFileInfo(checked.target).absolutePath();
    const QByteArray nativeFolder = QFile::encodeName(folder);
    struct stat st;
    if (::stat(nativeFolder.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        throw fail(Phrase(texts::NoFolder, displayPath(folder)));
    if (::access(nativeFolder.constData(), W_OK | X_OK) != 0)
        throw fail(systemReason(errno));
    return checked;
}

} // namespace

void checkWritable(const QString &path)
{
    (void)checkTarget(path);
}

namespace {

// The temporary file a new version of a file is written to, in the target's
// folder. Where the system can, it has no name until its bytes are on the
// disk (O_TMPFILE): flushing a file that has just been named also writes its
// folder on some file systems, and a file without a name is never left behind.
// Elsewhere it is a hidden file named after the target. The destructor
// removes whatever was not committed.
class Temporary
{
public:
    explicit Temporary(const QString &target)
        : m_target(target), m_folder(QFile::encodeName(QFileInfo(target).absolutePath()))
    {}
    ~Temporary() { discard(); }
    Temporary(const Temporary &) = delete;
    Temporary &operator=(const Temporary &) = delete;

    // Makes the file; false with errno set on failure.
    bool open()
    {
#if defined(O_TMPFILE)
        if (unnamedCanBeLinked()) {
            m_fd = faults::fail() ? -1 : ::open(m_folder.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
            if (m_fd >= 0)
                return true;
            // A file system without unnamed files takes a named one.
            if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL && errno != ENOSYS)
                return false;
        }
#endif
        m_name = QFile::encodeName(temporaryName(m_target, QString(kSuffixLength, QLatin1Char('X'))));
        m_fd = faults::fail() ? -1 : ::mkostemp(m_name.data(), O_CLOEXEC);
        if (m_fd < 0)
            m_name.clear();
        return m_fd >= 0;
    }

    int fd() const
    {
        return m_fd;
    }

    // Closes and removes the file; nothing when it is gone already.
    void discard()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
        if (!m_name.isEmpty())
            ::unlink(m_name.constData());
        m_name.clear();
    }

    // Gives the written file the old file's owner and group where the program
    // may set them and its mode (a new file the mode any new file would),
    // flushes it to the disk, names it, closes it and renames it over the
    // target. Any failure removes it and throws the error `fail` makes of the
    // reason.
    void commit(const QByteArray &nativeTarget, bool hadFile, const struct stat &old, const WriteFailure &fail)
    {
        const auto abandon = [&](int error) {
            discard();
            return fail(systemReason(error));
        };
        if (hadFile) {
            if (old.st_uid != ::geteuid() || old.st_gid != ::getegid())
                (void)::fchown(m_fd, old.st_uid, old.st_gid);
            if (faults::fail() || ::fchmod(m_fd, old.st_mode & 07777) != 0)
                throw abandon(errno);
        } else if (faults::fail() || ::fchmod(m_fd, 0666 & ~currentUmask()) != 0) {
            throw abandon(errno);
        }
        if (faults::fail() || (::fdatasync(m_fd) != 0 && errno != EINVAL && errno != ENOTSUP))
            throw abandon(errno);
        if (m_name.isEmpty() && !linkUnnamed())
            throw abandon(errno);
        const int fd = m_fd;
        m_fd = -1;
        if (faults::fail()) {
            ::close(fd);
            throw abandon(errno);
        }
        if (::close(fd) != 0)
            throw abandon(errno);
        if (faults::fail() || ::rename(m_name.constData(), nativeTarget.constData()) != 0)
            throw abandon(errno);
        m_name.clear();
    }

private:
#if defined(O_TMPFILE)
    // An unnamed file is named through /proc; without it there is no way to
    // name one as an ordinary user.
    static bool unnamedCanBeLinked()
    {
        static const bool can = ::access("/proc/self/fd", X_OK) == 0;
        return can;
    }
#endif

    // Gives the unnamed file a hidden name beside the target; false with
    // errno set on failure.
    bool linkUnnamed()
    {
        if (faults::fail())
            return false;
#if defined(O_TMPFILE)
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(m_fd);
        for (int attempt = 0; attempt < 100; ++attempt) {
            const QByteArray name = QFile::encodeName(temporaryName(m_target, randomSuffix()));
            if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) == 0) {
                m_name = name;
                return true;
            }
            if (errno != EEXIST)
                return false;
        }
        errno = EEXIST;
#else
        errno = ENOTSUP;
#endif
        return false;
    }

    QString m_target;
    QByteArray m_folder;
    QByteArray m_name; // empty while the file has no name
    int m_fd = -1;
};

// True when the file written to `fd` holds exactly the bytes of `target`;
// false too when either cannot be read.
bool sameAsTarget(int fd, const QString &target)
{
    off_t offset = 0;
    return sameAsFile(
        target,
        [&](char *data, qint64 max) -> qint64 {
            const ssize_t n = uninterrupted([&] { return ::pread(fd, data, size_t(max), offset); });
            if (n > 0)
                offset += n;
            return n;
        },
        nullptr);
}

// The temporary file of the plain pieces' writer.
class StreamedFile : public NewFile
{
public:
    StreamedFile(const QString &target, bool hadFile, const struct stat &old, const WriteFailure &fail)
        : m_temp(target), m_nativeTarget(QFile::encodeName(target)), m_hadFile(hadFile), m_old(old), m_fail(fail)
    {}
    void open() override
    {
        if (!m_temp.open())
            throw m_fail(systemReason(errno));
    }
    void write(const char *data, qsizetype size) override
    {
        if (!writeAll(m_temp.fd(), data, size))
            throw m_fail(systemReason(errno));
        m_behind.wrote(m_temp.fd(), size);
    }
    void commit() override { m_temp.commit(m_nativeTarget, m_hadFile, m_old, m_fail); }

private:
    Temporary m_temp;
    QByteArray m_nativeTarget;
    bool m_hadFile;
    const struct stat &m_old;
    const WriteFailure &m_fail;
    WriteBehind m_behind;
};

// Writes one piece of a spliced file to `fd`: its own bytes and its spans of
// the source, in order. Returns its size; throws the write's FileError.
qint64 writePiece(int fd, const SplicedSource::Piece &piece, InputFile &source, bool &kernelCopies,
                  const WriteFailure &fail)
{
    qint64 size = 0;
    qsizetype from = 0;
    for (const SplicedSource::Part &part : piece.parts) {
        if (part.sourceOffset < 0) {
            if (!writeAll(fd, piece.bytes.constData() + from, qsizetype(part.length)))
                throw fail(systemReason(errno));
            from += qsizetype(part.length);
        } else if (!copySpan(fd, source, part.sourceOffset, part.length, kernelCopies)) {
            throw fail(systemReason(errno));
        }
        size += part.length;
    }
    return size;
}

// Writes every piece of `spliced` to `fd`, those of a large source made on a
// second thread meanwhile. Returns how many bytes it wrote; throws the
// write's FileError.
qint64 writePieces(int fd, SplicedSource &spliced, const WriteFailure &fail)
{
    WriteBehind behind;
    bool kernelCopies = true;
    SplicedSource::Piece made;
    std::optional<PieceMaker> maker;
    if (spliced.source().size() >= kMadeAlongside)
        maker.emplace(spliced);
    qint64 written = 0;
    for (bool last = false; !last;) {
        if (maker) {
            last = maker->take(made);
        } else {
            made.bytes.resize(0);
            made.parts.clear();
            last = spliced.next(made);
        }
        const qint64 size = writePiece(fd, made, spliced.source(), kernelCopies, fail);
        behind.wrote(fd, size);
        written += size;
    }
    return written;
}

// Whether the spliced file written to `fd` holds exactly the bytes of the
// file it replaces. When its source is that file, the source's own outcome
// says so where it knows; otherwise the new bytes are compared with the old.
bool holdsOldBytes(int fd, SplicedSource &spliced, const CheckedTarget &checked)
{
    struct stat source;
    const bool sourceIsTarget = ::fstat(int(spliced.source().descriptor()), &source) == 0
        && source.st_dev == checked.old.st_dev && source.st_ino == checked.old.st_ino;
    const SplicedSource::Outcome outcome = sourceIsTarget ? spliced.outcome() : SplicedSource::Outcome::Unknown;
    if (outcome == SplicedSource::Outcome::Unknown)
        return sameAsTarget(fd, checked.target);
    return outcome == SplicedSource::Outcome::Same;
}

// Writes a spliced file to a temporary file, its blocks reserved first, and
// puts it in the target's place unless it holds exactly the old file's bytes
// (then false, the old file untouched). Throws the write's FileError.
bool writeSpliced(const CheckedTarget &checked, SplicedSource &spliced, const WriteFailure &fail)
{
    // Every failure from here on removes the temporary file (in `temp`'s
    // destructor) and leaves the target as it was.
    Temporary temp(checked.target);
    if (!temp.open())
        throw fail(systemReason(errno));
    const int fd = temp.fd();
    // The new file is about as large as its source.
    const qint64 reserved = reserveBlocks(fd, spliced.source().size());
    const qint64 written = writePieces(fd, spliced, fail);
    if (checked.hadFile && holdsOldBytes(fd, spliced, checked))
        return false;
    // Blocks reserved beyond the end of what was written would stay with the
    // file until it is cut.
    if (reserved > written && (faults::fail() || ::ftruncate(fd, off_t(written)) != 0))
        throw fail(systemReason(errno));
    temp.commit(QFile::encodeName(checked.target), checked.hadFile, checked.old, fail);
    return true;
}

} // namespace

bool writeFileAtomically(const QString &path, const Producer &produce, WaitObserver *waits)
{
    const WriteFailure fail = [&](const Phrase &reason) { return FileError::cannotCreate(displayPath(path), reason); };
    const CheckedTarget checked = checkTarget(path);
    if (SplicedSource *const spliced = produce.spliced())
        return writeSpliced(checked, *spliced, fail);
    StreamedFile file(checked.target, checked.hadFile, checked.old, fail);
    return writeWhenDifferent(checked.target, produce, checked.hadFile, file, fail, waits);
}

} // namespace ocm::files
