#include "files/io/fileio.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>
#include <qt_windows.h>

#include <optional>
#include <string>

#include "files/errors.h"
#include "files/io/fileio_p.h"
#include "files/io/holders.h"
#include "files/io/syscall_win_p.h"
#include "files/system/wine.h"

namespace ocm::files {

using namespace detail;

QString detail::systemReason(int error)
{
    return qt_error_string(error);
}

namespace {

// How long a replace or a read waits for another program (a virus scanner,
// an indexer, a backup tool) that has the file open for a moment, as Windows
// programs do.
constexpr int kSharingWaitMs = 1000;
constexpr int kSharingRetryMs = 50;

QString lastReason()
{
    return systemReason(int(::GetLastError()));
}

Phrase inUseReason()
{
    return Phrase(texts::InUse);
}

// The attributes of what is at `path`; INVALID_FILE_ATTRIBUTES when nothing is.
DWORD attributesOf(const QString &path)
{
    return ::GetFileAttributesW(longPath(path).c_str());
}

// Whether ReplaceFileW puts the new file in the old one's place in one step,
// as Windows does. Wine's moves the old file aside (through a file of its
// own), then moves the new one in: a program killed between the two leaves
// no file and Wine's behind, and one held open leaves Wine's file too. Under
// Wine the move, which is one step there, is used instead.
bool replacesInOneStep()
{
    return !runningUnderWine();
}

// The attributes a file keeps when it is replaced (but read-only): the
// temporary file is made with them, so that a move keeps them too where the
// replace is not used.
DWORD keptAttributes(const QString &target)
{
    constexpr DWORD kKept =
        FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    const DWORD attributes = attributesOf(target);
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) || !(attributes & kKept))
        return FILE_ATTRIBUTE_NORMAL;
    return attributes & kKept;
}

// The temporary file a new version of a file is written to: a hidden name
// beside the target, never shared with another program while it is written.
// It is flushed, closed and put in the target's place; whatever is not committed
// is removed by the destructor. `waits` hears of a wait for another program
// that holds the target.
class Temporary : public NewFile
{
public:
    Temporary(const QString &target, const WriteFailure &fail, WaitObserver *waits)
        : m_target(target), m_fail(fail), m_waits(waits)
    {}
    ~Temporary() override
    {
        if (m_handle != INVALID_HANDLE_VALUE)
            ::CloseHandle(m_handle);
        if (!m_name.empty())
            ::DeleteFileW(m_name.c_str());
        // The old file, moved aside by a replace that then failed and not
        // yet back: it goes back where nothing took its place, else it stays
        // beside it rather than be lost.
        if (!m_oldKept.empty())
            ::MoveFileExW(m_oldKept.c_str(), longPath(m_target).c_str(), MOVEFILE_WRITE_THROUGH);
    }
    Temporary(const Temporary &) = delete;
    Temporary &operator=(const Temporary &) = delete;

    // A file that must be closed before the target can be replaced: the
    // source of a spliced file is the target itself.
    void closeBeforeReplace(InputFile *file) { m_closeFirst = file; }

    void open() override
    {
        const DWORD attributes = keptAttributes(m_target);
        for (int attempt = 0; attempt < 100; ++attempt) {
            const std::wstring name = longPath(temporaryName(m_target, randomSuffix()));
            if (failed())
                throw m_fail(lastReason());
            m_handle =
                ::CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW, attributes, nullptr);
            if (m_handle != INVALID_HANDLE_VALUE) {
                m_name = name;
                return;
            }
            if (::GetLastError() != ERROR_FILE_EXISTS && ::GetLastError() != ERROR_ALREADY_EXISTS)
                throw m_fail(lastReason());
        }
        throw m_fail(systemReason(ERROR_FILE_EXISTS));
    }

    void write(const char *data, qsizetype size) override
    {
        while (size > 0) {
            const DWORD piece = DWORD(std::min<qsizetype>(size, qsizetype(1) << 30));
            DWORD n = 0;
            if (failed() || !::WriteFile(m_handle, data, piece, &n, nullptr))
                throw m_fail(lastReason());
            if (n == 0)
                throw m_fail(systemReason(ERROR_DISK_FULL));
            data += n;
            size -= qsizetype(n);
        }
    }

    // True when the bytes written so far are exactly those of `target`;
    // false too when either cannot be read.
    bool sameAs(const QString &target)
    {
        LARGE_INTEGER start = {};
        if (failed() || !::SetFilePointerEx(m_handle, start, nullptr, FILE_BEGIN))
            return false;
        return sameAsFile(
            target,
            [&](char *data, qint64 max) -> qint64 {
                DWORD n = 0;
                if (failed() || !::ReadFile(m_handle, data, DWORD(max), &n, nullptr))
                    return -1;
                return qint64(n);
            },
            m_waits);
    }

    void commit() override
    {
        if (failed() || !::FlushFileBuffers(m_handle))
            throw m_fail(lastReason());
        // A close that is to fail is left to the destructor, which closes
        // the file and removes it, however the fault point ends.
        if (failed())
            throw m_fail(lastReason());
        const HANDLE handle = m_handle;
        m_handle = INVALID_HANDLE_VALUE;
        if (!::CloseHandle(handle))
            throw m_fail(lastReason());
        if (m_closeFirst)
            m_closeFirst->close();
        const std::wstring target = longPath(m_target);
        QElapsedTimer waited;
        waited.start();
        HeldWait wait(m_waits);
        // Whether access denied came from another program holding the file,
        // asked once and only for whoever is to hear of the wait.
        std::optional<bool> deniedByHolder;
        for (;;) {
            const DWORD error = replace(target);
            if (error == ERROR_SUCCESS) {
                m_name.clear();
                if (!m_oldKept.empty())
                    ::DeleteFileW(m_oldKept.c_str());
                m_oldKept.clear();
                return;
            }
            if (!passingError(error) || waited.elapsed() >= kSharingWaitMs) {
                // Only another program that holds the file is said to; a
                // permission refused keeps the system's reason.
                QStringList holders;
                if (!heldOpen(m_target, error, holders))
                    throw m_fail(systemReason(error));
                FileError held = m_fail(inUseReason());
                held.setHeld(m_target, holders);
                throw held;
            }
            if (m_waits && !sharingError(error) && !deniedByHolder) {
                QStringList holders;
                deniedByHolder = heldOpen(m_target, error, holders);
            }
            if (sharingError(error) || deniedByHolder.value_or(false))
                wait.held(m_target);
            QThread::msleep(kSharingRetryMs);
        }
    }

private:
    // Puts the temporary file in the target's place; the error, or
    // ERROR_SUCCESS. An existing target is replaced by ReplaceFileW, which
    // gives the new file the old one's creation time, attributes, security
    // and alternate streams, as a save in place would keep them; a move
    // would give it the temporary's. A new file, and a target that
    // ReplaceFileW cannot replace (a file system without the call, or a
    // target gone meanwhile), is moved into place, as is every file under
    // Wine.
    //
    // ReplaceFileW is given a name of the temporary's to keep the old file
    // under while the new one takes its place. Without one, a replace that
    // cannot move the new file in has already deleted the old one (or left
    // it under a name of the system's), and the target would be missing
    // until the journal puts it back; with one, the old file is where it was,
    // or under that name, from where it goes back at once.
    DWORD replace(const std::wstring &target)
    {
        if (failed())
            return ::GetLastError();
        // While the old file is aside, its name is not given again.
        if (replacesInOneStep() && m_oldKept.empty() && attributesOf(m_target) != INVALID_FILE_ATTRIBUTES) {
            const std::wstring old = m_name + L"-old";
            if (::ReplaceFileW(target.c_str(), m_name.c_str(), old.c_str(),
                               REPLACEFILE_IGNORE_MERGE_ERRORS | REPLACEFILE_IGNORE_ACL_ERRORS, nullptr, nullptr)) {
                m_oldKept = old;
                return ERROR_SUCCESS;
            }
            const DWORD error = ::GetLastError();
            switch (error) {
            case ERROR_UNABLE_TO_REMOVE_REPLACED:
                // Both files are as they were: the old one could not be moved
                // aside, because another program holds it or because this
                // user may not.
                return ERROR_ACCESS_DENIED;
            case ERROR_UNABLE_TO_MOVE_REPLACEMENT_2:
                // The old file is under the name it was given, the new one
                // not in place: the old one goes back first.
                if (!::MoveFileExW(old.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH))
                    m_oldKept = old;
                break;
            case ERROR_UNABLE_TO_MOVE_REPLACEMENT: // both files as they were, a name for the old one being given
            case ERROR_FILE_NOT_FOUND:
            case ERROR_NOT_SUPPORTED:
            case ERROR_INVALID_FUNCTION:
            case ERROR_INVALID_PARAMETER:
                break;
            default:
                return error;
            }
        }
        if (::MoveFileExW(m_name.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return ERROR_SUCCESS;
        return ::GetLastError();
    }

    QString m_target;
    const WriteFailure &m_fail;
    WaitObserver *m_waits;
    std::wstring m_name;    // empty until made, and again once committed
    std::wstring m_oldKept; // where the old file is while a replace has it aside
    HANDLE m_handle = INVALID_HANDLE_VALUE;
    InputFile *m_closeFirst = nullptr;
};

} // namespace

bool isRegularFile(const QString &path)
{
    return QFileInfo(path).isFile();
}

bool pathOccupied(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

InputFile::InputFile(const QString &path, WaitObserver *waits) : m_path(path)
{
    const auto fail = [&](const Phrase &reason) { return FileError::cannotOpen(displayPath(path), reason); };
    const QFileInfo info(path);
    if (info.isDir())
        throw fail(folderReason());
    if (info.exists() && !info.isFile())
        throw fail(specialReason());
    // Others may go on reading, writing, renaming and replacing the file
    // while it is read here, as they may on other systems. A program that
    // has it open without letting others read it is waited for a moment, as
    // a replace waits.
    const std::wstring name = longPath(path);
    HANDLE handle = INVALID_HANDLE_VALUE;
    QElapsedTimer waited;
    waited.start();
    HeldWait wait(waits);
    for (;;) {
        if (failed())
            throw fail(lastReason());
        handle = ::CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                               nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle != INVALID_HANDLE_VALUE)
            break;
        const DWORD error = ::GetLastError();
        if (!sharingError(error))
            throw fail(systemReason(error));
        if (waited.elapsed() >= kSharingWaitMs) {
            FileError held = fail(inUseReason());
            held.setHeld(path, holdersOf(path));
            throw held;
        }
        wait.held(path);
        QThread::msleep(kSharingRetryMs);
    }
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
    m_descriptor = qintptr(handle);
    m_size = size.QuadPart;
}

InputFile::~InputFile()
{
    close();
}

void InputFile::close()
{
    if (m_descriptor != -1)
        ::CloseHandle(HANDLE(m_descriptor));
    m_descriptor = -1;
}

qint64 InputFile::read(QByteArray &out, qint64 max)
{
    const auto fail = [&] { return FileError::cannotOpen(displayPath(m_path), lastReason()); };
    if (m_descriptor == -1) {
        ::SetLastError(ERROR_INVALID_HANDLE);
        throw fail();
    }
    const qsizetype old = out.size();
    out.resize(old + qsizetype(max));
    DWORD n = 0;
    if (failed() || !::ReadFile(HANDLE(m_descriptor), out.data() + old, DWORD(max), &n, nullptr)) {
        out.resize(old);
        throw fail();
    }
    out.resize(old + qsizetype(n));
    return qint64(n);
}

qint64 InputFile::readAt(QByteArray &out, qint64 offset, qint64 max)
{
    const auto fail = [&] { return FileError::cannotOpen(displayPath(m_path), lastReason()); };
    if (m_descriptor == -1) {
        ::SetLastError(ERROR_INVALID_HANDLE);
        throw fail();
    }
    const qsizetype old = out.size();
    out.resize(old + qsizetype(max));
    OVERLAPPED at = {};
    at.Offset = DWORD(quint64(offset));
    at.OffsetHigh = DWORD(quint64(offset) >> 32);
    LARGE_INTEGER place = {}, here = {};
    DWORD n = 0;
    // A positioned read moves the file's place on Windows: it is put back.
    ::SetFilePointerEx(HANDLE(m_descriptor), place, &here, FILE_CURRENT);
    const bool ok = !failed()
        && (::ReadFile(HANDLE(m_descriptor), out.data() + old, DWORD(max), &n, &at)
            || ::GetLastError() == ERROR_HANDLE_EOF);
    const DWORD error = ::GetLastError();
    ::SetFilePointerEx(HANDLE(m_descriptor), here, nullptr, FILE_BEGIN);
    if (!ok) {
        out.resize(old);
        ::SetLastError(error);
        throw fail();
    }
    out.resize(old + qsizetype(n));
    return qint64(n);
}

void checkWritable(const QString &path)
{
    const QString target = writeTarget(path);
    const auto fail = [&](const Phrase &reason) { return FileError::cannotCreate(displayPath(path), reason); };
    const QFileInfo info(target);
    if (info.isDir())
        throw fail(folderReason());
    if (info.exists() && !info.isFile())
        throw fail(specialReason());
    if (!QFileInfo(info.absolutePath()).isDir())
        throw fail(Phrase(texts::NoFolder, displayPath(info.absolutePath())));
    // Replacing would drop the attribute the user set to keep the file as it is.
    const DWORD attributes = attributesOf(target);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
        throw fail(readOnlyReason());
}

bool writeFileAtomically(const QString &path, const Producer &produce, WaitObserver *waits)
{
    const WriteFailure fail = [&](const Phrase &reason) { return FileError::cannotCreate(displayPath(path), reason); };
    checkWritable(path);
    const QString target = writeTarget(path);
    const bool hadFile = isRegularFile(target);
    Temporary file(target, fail, waits);
    SplicedSource *const spliced = produce.spliced();
    if (!spliced)
        return writeWhenDifferent(target, produce, hadFile, file, fail, waits);
    // A spliced file's source is read through the plain pieces. It is often
    // the target itself, and Windows cannot replace a file that is open.
    file.closeBeforeReplace(&spliced->source());
    if (!hadFile || QFileInfo(spliced->source().path()).canonicalFilePath() != QFileInfo(target).canonicalFilePath())
        return writeWhenDifferent(target, produce, hadFile, file, fail, waits);
    // The file made from the target itself knows whether it holds other
    // bytes: the target is not read a second time while it is made.
    file.open();
    QByteArray piece;
    for (bool last = false; !last;) {
        piece.resize(0);
        last = produce(piece);
        file.write(piece.constData(), piece.size());
    }
    const SplicedSource::Outcome outcome = spliced->outcome();
    if (outcome == SplicedSource::Outcome::Same || (outcome == SplicedSource::Outcome::Unknown && file.sameAs(target)))
        return false;
    file.commit();
    return true;
}

} // namespace ocm::files
