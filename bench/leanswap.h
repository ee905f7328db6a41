#pragma once

// The floor of the asteroid belt swap: the same edit written as lean as a
// line rewrite of one file can be, in plain C++ and POSIX, without Qt and
// without anything of the program. One thread reads the file a window at a
// time and rewrites it in one memchr-driven pass; a second writes what it
// made to an unnamed temporary file beside it, asking the disk to start on
// every 4 MiB; then the file is flushed, named and renamed over the old one.
// It trusts the catalogue to be what the benchmark generates (ASCII, CR LF):
// it neither looks at line breaks nor decodes anything. With `reserve`, the
// temporary file's blocks are reserved for the old file's size before it is
// written (and the rest cut off at the end), as the program's writer does.
namespace ocm::bench {

// Replaces every `from` in the file at `path` by `to` and replaces the file
// atomically. Returns 0, or an errno value with `what` naming the call that
// failed.
int leanSwap(const char *path, const char *from, const char *to, bool reserve, const char **what);

} // namespace ocm::bench
