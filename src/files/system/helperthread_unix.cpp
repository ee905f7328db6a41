#include "files/system/helperthread.h"

#include <sched.h>

namespace ocm::files {

int currentProcessor()
{
    return sched_getcpu();
}

// On a busy machine Linux often puts a new thread on its creator's processor
// and moves it only later: for the few milliseconds of a start the two then
// take turns on one processor.
void keepOffProcessor(int processor)
{
    if (processor < 0 || processor >= CPU_SETSIZE)
        return;
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0 || !CPU_ISSET(processor, &allowed))
        return;
    CPU_CLR(processor, &allowed);
    if (CPU_COUNT(&allowed) > 0)
        (void)sched_setaffinity(0, sizeof allowed, &allowed);
}

} // namespace ocm::files
