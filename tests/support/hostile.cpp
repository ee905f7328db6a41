/*
 * Narrows what this process can write for as long as an object lives, and offers helpers to create
 * a named pipe and to list dot files.
 */
#include "support/hostile.h"

#include <QDir>
#include <QFile>

#include <csignal>
#include <sys/stat.h>

namespace ocm::testsupport {

FileSizeLimit::FileSizeLimit(rlim_t bytes)
{
    getrlimit(RLIMIT_FSIZE, &m_old);
    // Without this the kernel ends the process at the first write past the limit.
    m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit = m_old;
    // Only the soft limit changes. The hard one stays, so the destructor can raise the soft limit
    // again without privileges.
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit()
{
    // The limit goes back before the signal handler, so no write can meet the lowered limit with
    // SIGXFSZ active again.
    setrlimit(RLIMIT_FSIZE, &m_old);
    std::signal(SIGXFSZ, m_oldHandler);
}

bool makeFifo(const QString &path)
{
    return ::mkfifo(QFile::encodeName(path).constData(), 0644) == 0;
}

QStringList hiddenEntries(const QString &dir)
{
    QStringList out;
    for (const QString &name : QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (name.startsWith(QLatin1Char('.')))
            out.append(name);
    }
    return out;
}

} // namespace ocm::testsupport
