#include "files/faults.h"

#include <QDeadlineTimer>
#include <QMutex>
#include <QWaitCondition>

#include <cerrno>

namespace ocm::files::faults {

namespace {

QMutex g_lock; // over everything below
QWaitCondition g_delayEnded;
qint64 g_calls = 0;
qint64 g_failAt = 0;
int g_error = 0;
std::exception_ptr g_thrown;
qint64 g_delayAt = 0;
int g_delayMs = 0;
// Changes whenever a waiting call is to go on.
quint64 g_delayRound = 0;

// Fails none, waits in none; the lock is held.
void reset()
{
    g_calls = 0;
    g_failAt = 0;
    g_error = 0;
    g_thrown = nullptr;
    g_delayAt = 0;
    g_delayMs = 0;
    ++g_delayRound;
    g_delayEnded.wakeAll();
}

} // namespace

void arm(qint64 n, int error)
{
    const QMutexLocker locker(&g_lock);
    reset();
    g_error = error;
    g_failAt = n;
}

void armThrow(qint64 n, std::exception_ptr thrown)
{
    const QMutexLocker locker(&g_lock);
    reset();
    g_thrown = std::move(thrown);
    g_failAt = n;
}

void armDelay(qint64 n, int ms)
{
    const QMutexLocker locker(&g_lock);
    reset();
    g_delayAt = n;
    g_delayMs = ms;
}

void releaseDelay()
{
    const QMutexLocker locker(&g_lock);
    ++g_delayRound;
    g_delayEnded.wakeAll();
}

void disarm()
{
    arm(0, 0);
}

qint64 calls()
{
    const QMutexLocker locker(&g_lock);
    return g_calls;
}

bool fail()
{
    QMutexLocker locker(&g_lock);
    const qint64 call = ++g_calls;
    if (call == g_delayAt) {
        // The caller's errno is its own: waiting leaves it as it was.
        const int error = errno;
        const quint64 round = g_delayRound;
        const QDeadlineTimer deadline(g_delayMs);
        while (g_delayRound == round && !deadline.hasExpired())
            g_delayEnded.wait(&g_lock, deadline);
        errno = error;
    }
    if (call != g_failAt)
        return false;
    if (g_thrown) {
        const std::exception_ptr thrown = g_thrown;
        locker.unlock();
        std::rethrow_exception(thrown);
    }
    errno = g_error;
    return true;
}

} // namespace ocm::files::faults
