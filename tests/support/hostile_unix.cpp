/*
 * Sets up hostile file system conditions on Unix with plain system calls and the chattr program: a
 * cap on file size, paths that refuse writes, a device link and a fifo. The three classes make
 * their condition in the constructor and undo it in the destructor, so it lasts as long as the
 * object. The free functions undo nothing themselves; setReadOnly has to be called again with
 * false.
 */
#include "support/hostile.h"

#include <QFile>
#include <QProcess>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ocm::testsupport {

FileSizeLimit::FileSizeLimit(qint64 bytes)
{
    struct rlimit old;
    getrlimit(RLIMIT_FSIZE, &old);
    m_old[0] = old.rlim_cur;
    m_old[1] = old.rlim_max;
    // Without this the kernel ends the process at the first write past the limit.
    m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit changes. The hard limit stays as it was, because a process without
    // privileges could not raise it again in the destructor.
    struct rlimit limit = old;
    limit.rlim_cur = rlim_t(bytes);
    setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit()
{
    struct rlimit old;
    old.rlim_cur = rlim_t(m_old[0]);
    old.rlim_max = rlim_t(m_old[1]);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, m_oldHandler);
}

bool FileSizeLimit::supported()
{
    return true;
}

bool makeDeviceLink(const QString &path)
{
    return QFile::link(QStringLiteral("/dev/zero"), path);
}

QByteArray fileIdentity(const QString &path)
{
    struct stat st;
    // stat follows symbolic links, so a link and its target give the same identity.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return QByteArray::number(quint64(st.st_dev)) + ':' + QByteArray::number(quint64(st.st_ino));
}

QString missingFileReason()
{
    return QString::fromLocal8Bit(std::strerror(ENOENT));
}

QString refusedReason()
{
    return QString::fromLocal8Bit(std::strerror(EACCES));
}

bool setReadOnly(const QStringList &paths, bool on)
{
    for (const QString &path : paths) {
        const QByteArray native = QFile::encodeName(path);
        struct stat st;
        if (::stat(native.constData(), &st) != 0)
            return false;
        // Folders keep their execute bits (0555 or 0755), without which the files inside could not
        // be reached.
        const mode_t mode = S_ISDIR(st.st_mode) ? (on ? 0555 : 0755) : (on ? 0444 : 0644);
        if (::chmod(native.constData(), mode) != 0)
            return false;
    }
    return true;
}

bool makeFifo(const QString &path)
{
    return ::mkfifo(QFile::encodeName(path).constData(), 0644) == 0;
}

UnwritableFolder::UnwritableFolder(const QString &dir) : m_dir(dir)
{
    // Mode bits do not stop root from writing, but the immutable flag does.
    if (geteuid() == 0)
        m_made = QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), dir}) == 0;
    else
        m_made = ::chmod(QFile::encodeName(dir).constData(), 0555) == 0;
}

UnwritableFolder::~UnwritableFolder()
{
    if (!m_made)
        return;
    if (geteuid() == 0)
        QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), m_dir});
    else
        ::chmod(QFile::encodeName(m_dir).constData(), 0755);
}

UnchangeableFile::UnchangeableFile(const QString &path) : m_path(path)
{
    m_made = geteuid() == 0 && QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), path}) == 0;
}

UnchangeableFile::~UnchangeableFile()
{
    if (m_made)
        QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), m_path});
}

} // namespace ocm::testsupport
