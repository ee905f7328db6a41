#include "support/hostile.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <qt_windows.h>

#include "files/system/wine.h"

namespace ocm::testsupport {

FileSizeLimit::FileSizeLimit(qint64) {}

FileSizeLimit::~FileSizeLimit() = default;

bool FileSizeLimit::supported()
{
    return false;
}

bool makeDeviceLink(const QString &)
{
    return false;
}

QByteArray fileIdentity(const QString &path)
{
    // The long form, so that paths past 260 characters are reached too.
    const std::wstring native =
        (QStringLiteral("\\\\?\\") + QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath())).toStdWString();
    // Opened for nothing but its attributes, so that no other open is in the way.
    const HANDLE handle = ::CreateFileW(native.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return {};
    BY_HANDLE_FILE_INFORMATION info;
    const bool ok = ::GetFileInformationByHandle(handle, &info);
    ::CloseHandle(handle);
    if (!ok)
        return {};
    return QByteArray::number(quint64(info.dwVolumeSerialNumber)) + ':'
        + QByteArray::number((quint64(info.nFileIndexHigh) << 32) | info.nFileIndexLow);
}

QString missingFileReason()
{
    return qt_error_string(ERROR_FILE_NOT_FOUND);
}

QString refusedReason()
{
    return qt_error_string(ERROR_ACCESS_DENIED);
}

namespace {

// Hands folders to root (`on`) or back, through the requests that
// as_ordinary_user.sh answers.
bool askForFolders(const QStringList &folders, bool on)
{
    const QString requests = qEnvironmentVariable("OCM_TEST_FOLDER_REQUESTS");
    QFile request(requests + QStringLiteral("\\request.tmp"));
    if (!request.open(QIODevice::WriteOnly))
        return false;
    request.write(on ? "protect\n" : "release\n");
    for (const QString &folder : folders)
        request.write(QDir::toNativeSeparators(QFileInfo(folder).absoluteFilePath()).toUtf8() + '\n');
    request.close();
    const QString done = requests + QStringLiteral("\\done");
    QFile::remove(done);
    if (!request.rename(requests + QStringLiteral("\\request")))
        return false;
    for (int waited = 0; waited < 10000; waited += 20) {
        if (QFile::remove(done))
            return true;
        ::Sleep(20);
    }
    return false;
}

} // namespace

bool setReadOnly(const QStringList &paths, bool on)
{
    // Under the script the folders go to root as well (and come back before
    // their attribute is changed again); elsewhere the attribute is all there
    // is.
    QStringList folders;
    if (!qEnvironmentVariableIsEmpty("OCM_TEST_FOLDER_REQUESTS")) {
        for (const QString &path : paths) {
            if (QFileInfo(path).isDir())
                folders << path;
        }
    }
    if (!on && !folders.isEmpty() && !askForFolders(folders, false))
        return false;
    for (const QString &path : paths) {
        const std::wstring native = QDir::toNativeSeparators(path).toStdWString();
        const DWORD attributes = ::GetFileAttributesW(native.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES)
            return false;
        const DWORD wanted = on ? attributes | FILE_ATTRIBUTE_READONLY : attributes & ~DWORD(FILE_ATTRIBUTE_READONLY);
        if (!::SetFileAttributesW(native.c_str(), wanted))
            return false;
    }
    return !on || folders.isEmpty() || askForFolders(folders, true);
}

bool makeFifo(const QString &)
{
    return false;
}

namespace {

// The Linux name Wine gives `path`; empty where there is none.
QString unixNameOf(const QString &path)
{
    using UnixName = char *(__cdecl *)(const wchar_t *);
    const auto unixName = reinterpret_cast<UnixName>(
        reinterpret_cast<void (*)()>(::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (!unixName)
        return {};
    const std::wstring native = QDir::toNativeSeparators(path).toStdWString();
    char *name = unixName(native.c_str());
    if (!name)
        return {};
    const QString unix = QString::fromLocal8Bit(name);
    ::HeapFree(::GetProcessHeap(), 0, name);
    return unix;
}

// Runs a Linux program on the Linux file or folder Wine maps `path` to and
// waits for it to end; false where that cannot be done or the program failed.
bool onWinePath(const QString &path, const QString &program, const QString &change)
{
    if (!files::runningUnderWine())
        return false;
    const QString target = unixNameOf(path);
    // start.exe /wait does not wait for a Linux program: it returns as soon
    // as the program is started. The program's exit code goes to a file of
    // its own, written once it has ended, which is waited for instead.
    QTemporaryDir marks;
    const QString done = marks.filePath(QStringLiteral("done"));
    const QString doneUnix = unixNameOf(marks.path());
    if (target.isEmpty() || doneUnix.isEmpty() || !marks.isValid())
        return false;
    const QStringList command{QStringLiteral("/wait"),
                              QStringLiteral("/unix"),
                              QStringLiteral("/bin/sh"),
                              QStringLiteral("-c"),
                              QStringLiteral("\"$1\" \"$2\" \"$3\"; echo $? > \"$4/code\"; mv \"$4/code\" \"$4/done\""),
                              QStringLiteral("sh"),
                              program,
                              change,
                              target,
                              doneUnix};
    if (QProcess::execute(QStringLiteral("start.exe"), command) != 0)
        return false;
    QDeadlineTimer deadline(10000);
    while (!QFileInfo::exists(done)) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(10);
    }
    QFile code(done);
    return code.open(QIODevice::ReadOnly) && code.readAll().trimmed() == "0";
}

} // namespace

// Wine's access list of a folder is made of its Unix owner and mode, and
// the program reads that list rather than try a write: the folder loses its
// write permission first, which Wine run by root shows without refusing,
// then becomes immutable, which refuses root's writes.
UnwritableFolder::UnwritableFolder(const QString &dir) : m_dir(dir)
{
    const QString chmod = QStringLiteral("/bin/chmod");
    const QString chattr = QStringLiteral("/usr/bin/chattr");
    if (!onWinePath(dir, chmod, QStringLiteral("a-w")))
        return;
    m_made = onWinePath(dir, chattr, QStringLiteral("+i"));
    if (!m_made)
        onWinePath(dir, chmod, QStringLiteral("u+w"));
}

UnwritableFolder::~UnwritableFolder()
{
    if (m_made && onWinePath(m_dir, QStringLiteral("/usr/bin/chattr"), QStringLiteral("-i")))
        onWinePath(m_dir, QStringLiteral("/bin/chmod"), QStringLiteral("u+w"));
}

UnchangeableFile::UnchangeableFile(const QString &path) : m_path(path)
{
    m_made = onWinePath(path, QStringLiteral("/usr/bin/chattr"), QStringLiteral("+i"));
}

UnchangeableFile::~UnchangeableFile()
{
    if (m_made)
        onWinePath(m_path, QStringLiteral("/usr/bin/chattr"), QStringLiteral("-i"));
}

} // namespace ocm::testsupport
