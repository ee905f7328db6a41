#pragma once

// Where a helper thread runs that works beside the window's thread while the
// window is built (the update request, the start's reads). The window's
// thread is what the user waits for: a helper that shares its processor
// takes that time from it, however many other processors are idle or merely
// busy with other programs.
namespace ocm::files {

// The processor the calling thread runs on now; -1 where the system does not
// say.
int currentProcessor();

// Asks the system to run the calling thread on any processor of the process
// but `processor`, where it has another one; nothing otherwise, or for -1.
void keepOffProcessor(int processor);

} // namespace ocm::files
