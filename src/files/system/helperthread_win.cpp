#include "files/system/helperthread.h"

namespace ocm::files {

// Windows gives each new thread of a process the next processor in turn as
// its ideal one, so a helper rarely starts on the window's thread's.
int currentProcessor()
{
    return -1;
}

void keepOffProcessor(int) {}

} // namespace ocm::files
