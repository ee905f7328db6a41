#pragma once

// The floor of the asteroid belt swap: the same edit written as lean as a
// line rewrite of one file can be, in C++ and Linux's own calls, without Qt
// and without anything of the program. Linux only, for all its file name:
// the temporary file is an O_TMPFILE one named through /proc/self/fd with
// linkat, the disk is asked to start with sync_file_range, and blocks are
// reserved with fallocate, as the program's writer does on Linux. One thread
// reads the file a window at a time and rewrites it in one memchr-driven
// pass; a second writes what it made to the unnamed temporary file beside
// it, asking the disk to start on every 4 MiB; then the file is flushed,
// named and renamed over the old one. It trusts the catalogue to be what the
// benchmark generates (ASCII, CR LF): it neither looks at line breaks nor
// decodes anything. With `reserve`, the temporary file's blocks are reserved
// for the old file's size before it is written (and the rest cut off at the
// end).
namespace ocm::bench {

// Replaces every `from` in the file at `path` by `to` and replaces the file
// atomically. `from` is not empty and `to` at most twice as long: a window
// rewritten grows by at most that much, and the buffers the writer is handed
// hold twice a window. Returns 0, or an errno value with `what` naming the
// call that failed (EINVAL, naming leanSwap, for words outside that bound).
int leanSwap(const char *path, const char *from, const char *to, bool reserve, const char **what);

} // namespace ocm::bench
