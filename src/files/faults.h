#pragma once

#include <QtGlobal>

#include <exception>

// A fault point in every call the file layer makes to the file system that
// reads, writes, syncs, renames, links or removes: tests arm it to make one
// of those calls fail with a chosen error, or wait, and count the calls an
// action makes. Unarmed it only counts. The calls may come from any thread
// (an action's file work runs off the window's); a test may arm it from its
// own thread meanwhile.
namespace ocm::files::faults {

// The `n`-th call from now on (1 the next one) fails with `error` (an errno
// value such as EIO or ENOSPC); 0 fails none. Resets the count.
void arm(qint64 n, int error);
// The `n`-th call from now on throws `thrown` instead of being made (a
// std::bad_alloc: memory running out part-way). Resets the count.
void armThrow(qint64 n, std::exception_ptr thrown);
// The `n`-th call from now on waits `ms` milliseconds, or until
// releaseDelay(), before it is made as usual: a slow disk, or a file system
// call that blocks. Resets the count.
void armDelay(qint64 n, int ms);
// Lets a call that armDelay() holds go on at once.
void releaseDelay();
// Fails none, lets a waiting call go on and resets the count.
void disarm();
// The calls counted since the last arm or disarm.
qint64 calls();

// Counts one call; true, with errno set, when it is the one that must fail,
// or throws when it is the one that must throw. The one that must wait
// returns only after its wait.
bool fail();

} // namespace ocm::files::faults
