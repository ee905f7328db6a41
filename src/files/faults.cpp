/*
 * Counts calls in atomics shared by all threads, and fails the one whose number matches the armed
 * one.
 */
#include "files/faults.h"

#include <atomic>
#include <cerrno>

namespace ocm::files::faults {

namespace {

std::atomic<qint64> g_calls{0};
std::atomic<qint64> g_failAt{0};
std::atomic<int> g_error{0};

} // namespace

void arm(qint64 n, int error)
{
    g_calls = 0;
    g_error = error;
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
    // The count is raised first, so it starts at 1 and an armed 0 matches nothing.
    if (call != g_failAt)
        return false;
    errno = g_error;
    return true;
}

} // namespace ocm::files::faults
