#include "files/faults.h"

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace ocm::files::faults {

namespace {

std::mutex g_lock; // over everything below
std::condition_variable g_delayEnded;
qint64 g_calls = 0;
qint64 g_failAt = 0;
int g_error = 0;
std::exception_ptr g_thrown;
qint64 g_delayAt = 0;
int g_delayMs = 0;
// Changes whenever a waiting call is to go on.
quint64 g_delayRound = 0;

void reset(const std::lock_guard<std::mutex> &)
{
    g_calls = 0;
    g_failAt = 0;
    g_error = 0;
    g_thrown = nullptr;
    g_delayAt = 0;
    g_delayMs = 0;
    ++g_delayRound;
    g_delayEnded.notify_all();
}

} // namespace

void arm(qint64 n, int error)
{
    const std::lock_guard locker(g_lock);
    reset(locker);
    g_error = error;
    g_failAt = n;
}

void armThrow(qint64 n, std::exception_ptr thrown)
{
    const std::lock_guard locker(g_lock);
    reset(locker);
    g_thrown = std::move(thrown);
    g_failAt = n;
}

void armDelay(qint64 n, int ms)
{
    const std::lock_guard locker(g_lock);
    reset(locker);
    g_delayAt = n;
    g_delayMs = ms;
}

void releaseDelay()
{
    const std::lock_guard locker(g_lock);
    ++g_delayRound;
    g_delayEnded.notify_all();
}

void disarm()
{
    arm(0, 0);
}

qint64 calls()
{
    const std::lock_guard locker(g_lock);
    return g_calls;
}

bool fail()
{
    std::unique_lock locker(g_lock);
    const qint64 call = ++g_calls;
    if (call == g_delayAt) {
        // The caller's errno is its own: waiting leaves it as it was.
        const int error = errno;
        const quint64 round = g_delayRound;
        g_delayEnded.wait_for(locker, std::chrono::milliseconds(g_delayMs), [&] { return g_delayRound != round; });
        errno = error;
    }
    if (call != g_failAt)
        return false;
    if (g_thrown)
        std::rethrow_exception(g_thrown);
    errno = g_error;
    return true;
}

} // namespace ocm::files::faults
