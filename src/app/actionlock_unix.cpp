#include "app/actionlock.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ocm::app {

// An advisory lock (flock) on the lock file; the kernel releases it when its
// holder exits, however it exits.
void ActionLock::take(int waitMs)
{
    QElapsedTimer waited;
    waited.start();
    const QByteArray native = QFile::encodeName(m_path);
    for (;;) {
        const int fd = ::open(native.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666);
        if (fd < 0) {
            m_reason = QString::fromLocal8Bit(std::strerror(errno));
            return;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            // The file may have been unlinked by the copy that held it just
            // before: then this locked a file no one else will see.
            struct stat held, named;
            if (::fstat(fd, &held) == 0 && ::stat(native.constData(), &named) == 0 && held.st_dev == named.st_dev
                && held.st_ino == named.st_ino) {
                m_handle = fd;
                m_state = State::Held;
                return;
            }
            ::close(fd);
            continue;
        }
        const int error = errno;
        ::close(fd);
        if (error != EWOULDBLOCK && error != EINTR) {
            m_reason = QString::fromLocal8Bit(std::strerror(error));
            return;
        }
        if (waited.elapsed() >= waitMs) {
            m_state = State::Busy;
            return;
        }
        QThread::msleep(25);
    }
}

void ActionLock::release()
{
    // The file is unlinked while the lock is still held (also one a killed
    // copy left behind); a copy waiting on it then finds it gone and tries
    // again.
    ::unlink(QFile::encodeName(m_path).constData());
    ::close(int(m_handle));
    m_handle = -1;
}

} // namespace ocm::app
