#include "files/fileio.h"

#include "files/errors.h"
#include "files/faults.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <memory>
#include <optional>

#if defined(Q_OS_WIN)
#include <QSaveFile>
#include <qt_windows.h>
#else
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace ocm::files {

namespace {

#if defined(Q_OS_LINUX)
// How much of a new file is written before the disk is asked to start on it.
constexpr qint64 kWriteBehind = qint64(4) << 20;
// From this size of its source on, a spliced file is made on a second
// thread while the first writes it.
constexpr qint64 kMadeAlongside = qint64(8) << 20;
#endif
// The pieces in which the identical beginning of a file is copied.
constexpr qint64 kCopyChunk = qint64(1) << 20;

QString folderReason()
{
    return QStringLiteral("It is a folder, not a file.");
}

QString specialReason()
{
    return QStringLiteral("It is not a regular file.");
}

QString tooLargeReason(qint64 limit = kMaxFileSize)
{
    return QStringLiteral("The file is larger than %1 MiB.").arg(limit >> 20);
}

#if !defined(Q_OS_WIN)

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The reason why a file of this type cannot be read or replaced as a file.
QString typeReason(mode_t mode)
{
    return S_ISDIR(mode) ? folderReason() : specialReason();
}

// write(2) until every byte is out; false with errno set on failure.
bool writeAll(int fd, const char *data, qsizetype size)
{
    while (size > 0) {
        if (faults::fail())
            return false;
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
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

    // Swaps the next piece into `piece`, whose memory goes back for the
    // pieces after it; true with the last. Raises what making it raised.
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
    std::thread m_thread;   // last: started once everything it uses is there
};

// Copies `length` bytes of `source` from `offset` to where `fd` stands; the
// kernel copies them where the file system lets it (`kernelCopies` turns false
// for the rest of the write where it does not), else they are read and
// written. False with errno set on failure; a source cut short is EIO.
bool copySpan(int fd, InputFile &source, qint64 offset, qint64 length, bool &kernelCopies)
{
#if defined(Q_OS_LINUX)
    while (length > 0 && kernelCopies) {
        if (faults::fail())
            return false;
        loff_t in = loff_t(offset);
        const ssize_t n = ::copy_file_range(source.descriptor(), &in, fd, nullptr, size_t(length), 0);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            if (errno == EXDEV || errno == ENOSYS || errno == EOPNOTSUPP || errno == EINVAL) {
                kernelCopies = false;
                break;
            }
            return false;
        }
        if (n == 0) {
            errno = EIO;
            return false;
        }
        offset += n;
        length -= n;
    }
#else
    kernelCopies = false;
#endif
    QByteArray buffer;
    constexpr qint64 chunk = qint64(1) << 20;
    while (length > 0) {
        buffer.resize(qsizetype(std::min(chunk, length)));
        if (faults::fail())
            return false;
        const ssize_t n = ::pread(source.descriptor(), buffer.data(), size_t(buffer.size()), off_t(offset));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0) {
            errno = EIO;
            return false;
        }
        if (!writeAll(fd, buffer.constData(), qsizetype(n)))
            return false;
        offset += n;
        length -= n;
    }
    return true;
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

#endif

// Where a write to `path` really goes: a link is followed to the file it
// names, so that the link stays.
QString writeTarget(const QString &path)
{
    const QFileInfo info(path);
    if (info.isSymLink()) {
        const QString canonical = info.canonicalFilePath();
        if (!canonical.isEmpty())
            return canonical;
    }
    return path;
}

} // namespace

QString displayPath(const QString &path)
{
    // A doubled separator (a folder ending in "/" joined to one starting
    // with it) names the same file; the user sees it once.
    return QDir::toNativeSeparators(QDir::cleanPath(path));
}

bool isRegularFile(const QString &path)
{
#if defined(Q_OS_WIN)
    return QFileInfo(path).isFile();
#else
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
#endif
}

bool pathOccupied(const QString &path)
{
#if defined(Q_OS_WIN)
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
#else
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
#endif
}

InputFile::InputFile(const QString &path) : m_path(path)
{
    const auto fail = [&](const QString &reason) { return FileError::cannotOpen(displayPath(path), reason); };
#if defined(Q_OS_WIN)
    const QFileInfo info(path);
    if (info.isDir())
        throw fail(folderReason());
    if (info.exists() && !info.isFile())
        throw fail(specialReason());
    const std::wstring native = QDir::toNativeSeparators(path).toStdWString();
    HANDLE handle = ::CreateFileW(native.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        throw fail(qt_error_string(int(::GetLastError())));
    // Only disk files: no pipes, consoles or devices.
    LARGE_INTEGER size;
    if (::GetFileType(handle) != FILE_TYPE_DISK || !::GetFileSizeEx(handle, &size)) {
        ::CloseHandle(handle);
        throw fail(specialReason());
    }
    if (size.QuadPart > kMaxFileSize) {
        ::CloseHandle(handle);
        throw fail(tooLargeReason());
    }
    m_handle = handle;
    m_size = size.QuadPart;
#else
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
    m_fd = fd;
    m_size = st.st_size;
#endif
}

InputFile::~InputFile()
{
#if defined(Q_OS_WIN)
    if (m_handle)
        ::CloseHandle(HANDLE(m_handle));
#else
    if (m_fd >= 0)
        ::close(m_fd);
#endif
}

qint64 InputFile::read(QByteArray &out, qint64 max)
{
    const qsizetype old = out.size();
    out.resize(old + qsizetype(max));
#if defined(Q_OS_WIN)
    DWORD n = 0;
    if (!::ReadFile(HANDLE(m_handle), out.data() + old, DWORD(max), &n, nullptr)) {
        out.resize(old);
        throw FileError::cannotOpen(displayPath(m_path), qt_error_string(int(::GetLastError())));
    }
#else
    ssize_t n = 0;
    do {
        n = faults::fail() ? -1 : ::read(m_fd, out.data() + old, size_t(max));
    } while (n < 0 && errno == EINTR);
    if (n < 0) {
        const int error = errno;
        out.resize(old);
        throw FileError::cannotOpen(displayPath(m_path), systemReason(error));
    }
#endif
    out.resize(old + qsizetype(n));
    return qint64(n);
}

qint64 InputFile::readAt(QByteArray &out, qint64 offset, qint64 max)
{
    const qsizetype old = out.size();
    out.resize(old + qsizetype(max));
#if defined(Q_OS_WIN)
    OVERLAPPED at = {};
    at.Offset = DWORD(quint64(offset));
    at.OffsetHigh = DWORD(quint64(offset) >> 32);
    LARGE_INTEGER place = {}, here = {};
    DWORD n = 0;
    // A positioned read moves the file's place on Windows: it is put back.
    ::SetFilePointerEx(HANDLE(m_handle), place, &here, FILE_CURRENT);
    const bool ok = ::ReadFile(HANDLE(m_handle), out.data() + old, DWORD(max), &n, &at)
        || ::GetLastError() == ERROR_HANDLE_EOF;
    ::SetFilePointerEx(HANDLE(m_handle), here, nullptr, FILE_BEGIN);
    if (!ok) {
        out.resize(old);
        throw FileError::cannotOpen(displayPath(m_path), qt_error_string(int(::GetLastError())));
    }
#else
    ssize_t n = 0;
    do {
        n = faults::fail() ? -1 : ::pread(m_fd, out.data() + old, size_t(max), off_t(offset));
    } while (n < 0 && errno == EINTR);
    if (n < 0) {
        const int error = errno;
        out.resize(old);
        throw FileError::cannotOpen(displayPath(m_path), systemReason(error));
    }
#endif
    out.resize(old + qsizetype(n));
    return qint64(n);
}

Producer::Producer(std::shared_ptr<SplicedSource> spliced) : m_spliced(std::move(spliced))
{
}

Producer Producer::of(QByteArray bytes)
{
    return Producer([bytes = std::move(bytes)](QByteArray &piece) {
        piece = bytes;
        return true;
    });
}

bool Producer::operator()(QByteArray &piece) const
{
    if (!m_spliced)
        return m_fill(piece);
    SplicedSource::Piece made;
    const bool last = m_spliced->next(made);
    qsizetype from = 0;
    for (const SplicedSource::Part &part : made.parts) {
        if (part.sourceOffset < 0) {
            piece.append(made.bytes.constData() + from, qsizetype(part.length));
            from += qsizetype(part.length);
            continue;
        }
        for (qint64 done = 0; done < part.length;) {
            const qint64 n = m_spliced->source().readAt(piece, part.sourceOffset + done, part.length - done);
            if (n == 0)
                throw FileError::cannotOpen(displayPath(m_spliced->source().path()),
                                            QStringLiteral("The file changed while it was read."));
            done += n;
        }
    }
    return last;
}

QByteArray readWholeFile(const QString &path, qint64 limit)
{
    limit = std::min(limit, kMaxFileSize);
    InputFile file(path);
    if (file.size() > limit)
        throw FileError::cannotOpen(displayPath(path), tooLargeReason(limit));
    QByteArray bytes;
    // The size read at opening is only a hint: the file may grow or shrink.
    bytes.reserve(qsizetype(file.size()));
    constexpr qint64 chunk = qint64(1) << 20;
    while (file.read(bytes, chunk) > 0) {
        if (bytes.size() > limit)
            throw FileError::cannotOpen(displayPath(path), tooLargeReason(limit));
    }
    return bytes;
}

QByteArray sha256OfFile(const QString &path)
{
    InputFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QByteArray piece;
    constexpr qint64 chunk = qint64(1) << 20;
    for (;;) {
        piece.resize(0);
        if (file.read(piece, chunk) == 0)
            break;
        hash.addData(piece);
    }
    return hash.result();
}

#if !defined(Q_OS_WIN)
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
    const auto fail = [&](const QString &reason) { return FileError::cannotCreate(displayPath(path), reason); };
    if (::stat(QFile::encodeName(checked.target).constData(), &checked.old) == 0) {
        if (!S_ISREG(checked.old.st_mode))
            throw fail(typeReason(checked.old.st_mode));
        checked.hadFile = true;
    } else if (errno != ENOENT) {
        throw fail(systemReason(errno));
    }
    const QString folder = QFileInfo(checked.target).absolutePath();
    const QByteArray nativeFolder = QFile::encodeName(folder);
    struct stat st;
    if (::stat(nativeFolder.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        throw fail(QStringLiteral("The folder %1 does not exist.").arg(displayPath(folder)));
    if (::access(nativeFolder.constData(), W_OK | X_OK) != 0)
        throw fail(systemReason(errno));
    return checked;
}

} // namespace
#endif

void checkWritable(const QString &path)
{
#if defined(Q_OS_WIN)
    const QString target = writeTarget(path);
    const auto fail = [&](const QString &reason) { return FileError::cannotCreate(displayPath(path), reason); };
    const QFileInfo info(target);
    if (info.isDir())
        throw fail(folderReason());
    if (info.exists() && !info.isFile())
        throw fail(specialReason());
    if (!QFileInfo(info.absolutePath()).isDir())
        throw fail(QStringLiteral("The folder %1 does not exist.").arg(displayPath(info.absolutePath())));
#else
    (void)checkTarget(path);
#endif
}

bool writeFileAtomically(const QString &path, const QByteArray &bytes)
{
    return writeFileAtomically(path, Producer::of(bytes));
}

namespace {

// Compares what is written with the bytes of the file it replaces, a piece
// at a time, while both last.
class SameBytes
{
public:
    explicit SameBytes(const QString &path)
    {
        try {
            if (isRegularFile(path))
                m_old = std::make_unique<InputFile>(path);
        } catch (const FileError &) {
            m_old.reset();   // unreadable: not the same
        }
    }
    // Whether the old file can be compared with at all.
    bool comparing() const { return bool(m_old); }
    // Takes the next piece written: true while every piece so far matches.
    bool take(const QByteArray &piece)
    {
        if (!m_old)
            return false;
        if (piece.isEmpty())
            return true;
        m_buffer.resize(0);
        try {
            while (m_buffer.size() < piece.size() && m_old->read(m_buffer, piece.size() - m_buffer.size()) > 0) {
            }
        } catch (const FileError &) {
            m_old.reset();
            return false;
        }
        if (m_buffer != piece)
            m_old.reset();
        return bool(m_old);
    }
    // True when the old file held exactly the bytes written, no more.
    bool same()
    {
        if (!m_old)
            return false;
        QByteArray rest;
        try {
            return m_old->read(rest, 1) == 0;
        } catch (const FileError &) {
            return false;
        }
    }

private:
    std::unique_ptr<InputFile> m_old;
    QByteArray m_buffer;
};

#if !defined(Q_OS_WIN)
// The temporary file a new version of a file is written to, in the target's
// folder. Where the system can, it has no name until its bytes are on the
// disk (O_TMPFILE): flushing a file that has just been named also writes its
// folder on some file systems, and a file without a name is never left behind.
// Elsewhere it is a hidden file named after the target. Whatever is not
// committed is removed when it goes.
class Temporary
{
public:
    explicit Temporary(const QString &target)
    {
        const QFileInfo info(target);
        m_folder = QFile::encodeName(info.absolutePath());
        m_pattern = QFile::encodeName(info.absolutePath() + QStringLiteral("/.") + info.fileName()
                                      + QStringLiteral(".XXXXXX"));
    }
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
        m_name = m_pattern;
        m_fd = faults::fail() ? -1 : ::mkostemp(m_name.data(), O_CLOEXEC);
        if (m_fd < 0)
            m_name.clear();
        return m_fd >= 0;
    }

    int fd() const { return m_fd; }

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
    // target. Any failure removes it and raises `fail` with the reason.
    void commit(const QByteArray &nativeTarget, bool hadFile, const struct stat &old,
                const std::function<FileError(const QString &)> &fail)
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
        static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
        for (int attempt = 0; attempt < 100; ++attempt) {
            QByteArray name = m_pattern;
            for (qsizetype i = name.size() - 6; i < name.size(); ++i)
                name[i] = kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters - 1))];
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

    QByteArray m_folder;
    QByteArray m_pattern;
    QByteArray m_name;   // empty while the file has no name
    int m_fd = -1;
};
#endif

#if !defined(Q_OS_WIN)
// True when the file written to `fd` holds exactly the bytes of `target`;
// false too when either cannot be read.
bool sameAsTarget(int fd, const QString &target)
{
    SameBytes compare(target);
    QByteArray chunk;
    for (off_t offset = 0;;) {
        chunk.resize(qsizetype(kCopyChunk));
        if (faults::fail())
            return false;
        const ssize_t n = ::pread(fd, chunk.data(), size_t(chunk.size()), offset);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        chunk.resize(qsizetype(n));
        if (n == 0)
            return compare.same();
        if (!compare.take(chunk))
            return false;
        offset += n;
    }
}
#endif

#if !defined(Q_OS_WIN)
// The writer for plain pieces. The temporary file is made only once the new
// bytes differ from the old ones: a file that already holds exactly them is
// left as it is, and its folder too.
bool writeStreamed(const QString &path, const QString &target, const Producer &produce, bool hadFile,
                   const struct stat &old)
{
    const auto fail = [&](const QString &reason) { return FileError::cannotCreate(displayPath(path), reason); };
    const QByteArray nativeTarget = QFile::encodeName(target);
    // Every failure once the temporary file exists removes it (when `temp`
    // goes) and leaves the target as it was.
    Temporary temp(target);
#if defined(Q_OS_LINUX)
    qint64 written = 0;
    qint64 sent = 0;
#endif
    const auto put = [&](const QByteArray &piece) {
        if (!writeAll(temp.fd(), piece.constData(), piece.size()))
            throw fail(systemReason(errno));
#if defined(Q_OS_LINUX)
        // A large file goes to the disk while the rest is still being made,
        // so that the flush at the end has little left to wait for.
        written += piece.size();
        if (written - sent >= kWriteBehind) {
            (void)::sync_file_range(temp.fd(), sent, written - sent, SYNC_FILE_RANGE_WRITE);
            sent = written;
        }
#endif
    };
    // The temporary file is made only once the new bytes differ from the old
    // ones: a file that already holds exactly them is left as it is, and its
    // folder too. The identical beginning is then copied from the old file.
    std::optional<SameBytes> same;
    if (hadFile && !produce.differs())
        same.emplace(target);
    bool differs = !same || !same->comparing();
    qint64 identical = 0;
    const auto begin = [&] {
        if (!temp.open())
            throw fail(systemReason(errno));
        if (identical == 0)
            return;
        try {
            InputFile oldFile(target);
            QByteArray piece;
            for (qint64 left = identical; left > 0;) {
                piece.resize(0);
                const qint64 n = oldFile.read(piece, std::min(left, kCopyChunk));
                if (n <= 0)
                    throw FileError::cannotOpen(displayPath(target), QStringLiteral("The file changed while it was being replaced."));
                put(piece);
                left -= n;
            }
        } catch (const FileError &e) {
            throw fail(e.reason().isEmpty() ? e.message() : e.reason());
        }
    };
    if (differs)
        begin();
    QByteArray piece;
    bool last = false;
    while (!last) {
        piece.resize(0);
        last = produce(piece);
        if (!differs) {
            if (same->take(piece)) {
                identical += piece.size();
                continue;
            }
            differs = true;
            begin();
        }
        put(piece);
    }
    if (!differs) {
        if (same->same())
            return false;
        // The old file is longer: the new one is its beginning.
        begin();
    }
    temp.commit(nativeTarget, hadFile, old, fail);
    return true;
}
#endif

} // namespace

bool writeFileAtomically(const QString &path, const Producer &produce)
{
    const auto fail = [&](const QString &reason) { return FileError::cannotCreate(displayPath(path), reason); };

#if defined(Q_OS_WIN)
    checkWritable(path);
    const QString target = writeTarget(path);
    // QSaveFile writes a temporary file and renames it over the target. Its
    // buffer is flushed and checked here, before commit, so that a write that
    // fails late (a full disk) is seen. The new file takes the folder's
    // inherited permissions.
    QSaveFile file(target);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        throw fail(file.errorString());
    QByteArray piece;
    bool last = false;
    while (!last) {
        piece.resize(0);
        last = produce(piece);
        if (file.write(piece) != piece.size()) {
            const QString reason = file.errorString();
            file.cancelWriting();
            throw fail(reason);
        }
    }
    if (!file.flush()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        throw fail(reason);
    }
    if (!file.commit())
        throw fail(file.errorString());
    return true;
#else
    const CheckedTarget checked = checkTarget(path);
    const QString &target = checked.target;
    const QByteArray nativeTarget = QFile::encodeName(target);
    const bool hadFile = checked.hadFile;
    const struct stat &old = checked.old;
    SplicedSource *const spliced = produce.spliced();
    if (!spliced)
        return writeStreamed(path, target, produce, hadFile, old);

    // Every failure from here on removes the temporary file (when `temp`
    // goes) and leaves the target as it was.
    Temporary temp(target);
    if (!temp.open())
        throw fail(systemReason(errno));
    const int fd = temp.fd();
    {
#if defined(Q_OS_LINUX)
        qint64 written = 0;
        qint64 sent = 0;
#endif
        bool kernelCopies = true;
        SplicedSource::Piece made;
        std::optional<PieceMaker> maker;
        if (spliced->source().size() >= kMadeAlongside)
            maker.emplace(*spliced);
        for (bool last = false; !last;) {
            if (maker) {
                last = maker->take(made);
            } else {
                made.bytes.resize(0);
                made.parts.clear();
                last = spliced->next(made);
            }
            qint64 size = 0;
            qsizetype from = 0;
            for (const SplicedSource::Part &part : made.parts) {
                if (part.sourceOffset < 0) {
                    if (!writeAll(fd, made.bytes.constData() + from, qsizetype(part.length)))
                        throw fail(systemReason(errno));
                    from += qsizetype(part.length);
                } else if (!copySpan(fd, spliced->source(), part.sourceOffset, part.length, kernelCopies)) {
                    throw fail(systemReason(errno));
                }
                size += part.length;
            }
#if defined(Q_OS_LINUX)
            // A large file goes to the disk while the rest is still being
            // made, so that the flush at the end has little left to wait for.
            written += size;
            if (written - sent >= kWriteBehind) {
                (void)::sync_file_range(fd, sent, written - sent, SYNC_FILE_RANGE_WRITE);
                sent = written;
            }
#endif
        }
    }

    // A file that already holds exactly the new bytes is left as it is. The
    // source's own answer holds when the source is the old file; otherwise
    // the new bytes are compared with the old file's.
    bool unchanged = false;
    if (hadFile) {
        struct stat source;
        const bool sourceIsTarget = ::fstat(spliced->source().descriptor(), &source) == 0
            && source.st_dev == old.st_dev && source.st_ino == old.st_ino;
        const SplicedSource::Outcome outcome =
            sourceIsTarget ? spliced->outcome() : SplicedSource::Outcome::Unknown;
        if (outcome == SplicedSource::Outcome::Unknown)
            unchanged = sameAsTarget(fd, target);
        else
            unchanged = outcome == SplicedSource::Outcome::Same;
    }
    if (unchanged)
        return false;
    temp.commit(nativeTarget, hadFile, old, fail);
    return true;
#endif
}

} // namespace ocm::files
