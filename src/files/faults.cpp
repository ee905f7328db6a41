#include "files/faults.h"

#include <atomic>
#include <cerrno>

namespace ocm::files::faults {

namespace {

std::atomic<qint64> g_calls{0};
std::atomic<qint64> g_failAt{0};
std::atomic<int> g_error{0};
// Set only while no fault is armed: the calls read it once theirs is the one.
std::exception_ptr g_thrown;

} // namespace

void arm(qint64 n, int error)
{
    g_failAt = 0;
    g_thrown = nullptr;
    g_calls = 0;
    g_error = error;
    g_failAt = n;
}

void armThrow(qint64 n, std::exception_ptr thrown)
{
    g_failAt = 0;
    g_thrown = std::move(thrown);
    g_calls = 0;
    g_error = 0;
    g_failAt = n;
}

void disarm()
{
    arm(0, 0);
}

qint64 calls()
{
    return g_calls;
}

bool fail()
{
    const qint64 call = ++g_calls;
    if (call != g_failAt)
        return false;
    if (g_thrown)
        std::rethrow_exception(g_thrown);
    errno = g_error;
    return true;
}

} // namespace ocm::files::faults
