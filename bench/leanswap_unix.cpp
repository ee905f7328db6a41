/*
 * Replaces a word throughout a file with two threads. The calling thread reads windows, rewrites
 * them and queues the pieces in a ring of buffers; the second writes them in order to an unnamed
 * file in the same folder. A full ring holds back the maker, an empty one the writer, and an error
 * on either side stops the other. Once both have finished, the new file gets the old one's
 * permissions, is flushed, named and renamed over the old file, in that order.
 */
#include "leanswap.h"

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace ocm::bench {

namespace {

constexpr size_t kWindow = size_t(256) << 10;
constexpr off_t kWriteBehind = off_t(4) << 20;
constexpr int kSlots = 4;

// The pieces made and not yet written: a ring of buffers, each handed back
// to the maker once written.
struct Ring
{
    // Guards the counters, lengths, done, error and what. Buffer contents are used without it: a
    // slot belongs to the writer while its piece is counted in made but not yet in written, and
    // otherwise to the maker.
    std::mutex mutex;
    std::condition_variable changed;
    std::unique_ptr<char[]> buffers[kSlots];
    size_t lengths[kSlots] = {};
    long made = 0;    // pieces handed to the writer
    long written = 0; // pieces written
    bool done = false;
    int error = 0;
    const char *what = nullptr;
};

void writer(Ring &ring, int fd)
{
    off_t written = 0, sent = 0;
    for (long i = 0;; ++i) {
        std::unique_lock<std::mutex> lock(ring.mutex);
        ring.changed.wait(lock, [&] { return ring.made > i || ring.done || ring.error; });
        // done alone does not end the loop: pieces already made are written first. An error drops
        // them.
        if (ring.made <= i || ring.error)
            return;
        const char *data = ring.buffers[i % kSlots].get();
        size_t left = ring.lengths[i % kSlots];
        lock.unlock();
        while (left > 0) {
            const ssize_t n = ::write(fd, data, left);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                const std::lock_guard<std::mutex> failed(ring.mutex);
                // A write that takes nothing and reports no error is treated as a full disk, so
                // that the loop cannot spin.
                ring.error = n < 0 ? errno : ENOSPC;
                ring.what = "write";
                ring.changed.notify_all();
                return;
            }
            data += n;
            left -= size_t(n);
            written += n;
        }
        if (written - sent >= kWriteBehind) {
            (void)::sync_file_range(fd, sent, written - sent, SYNC_FILE_RANGE_WRITE);
            sent = written;
        }
        lock.lock();
        ring.written = i + 1;
        ring.changed.notify_all();
    }
}

// Reads `in` to its end and hands the rewritten windows to the writer.
int rewrite(Ring &ring, int in, const char *from, const char *to, const char **what)
{
    const size_t n = std::strlen(from), m = std::strlen(to);
    // The part of a window that may start a match completed by the next one
    // stays at the start of the buffer.
    std::unique_ptr<char[]> window(new char[kWindow + n]);
    char *const data = window.get();
    size_t kept = 0;
    for (long piece = 0;; ++piece) {
        ssize_t r;
        do
            r = ::read(in, data + kept, kWindow);
        while (r < 0 && errno == EINTR);
        if (r < 0) {
            *what = "read";
            return errno;
        }
        const bool eof = r == 0;
        const size_t end = kept + size_t(r);

        char *out;
        {
            std::unique_lock<std::mutex> lock(ring.mutex);
            // With pieces 0 to 3 made and none written, piece 4 waits until piece 0 is written, as
            // both use slot 0.
            ring.changed.wait(lock, [&] { return ring.made - ring.written < kSlots || ring.error; });
            if (ring.error) {
                *what = ring.what;
                return ring.error;
            }
            // A window of at most kWindow + n - 1 bytes, every `from` in it
            // become a `to` of at most twice its length (leanSwap checks it).
            std::unique_ptr<char[]> &slot = ring.buffers[piece % kSlots];
            if (!slot)
                slot.reset(new char[2 * (kWindow + n) + m]);
            out = slot.get();
        }
        size_t o = 0, p = 0;
        // The test of end against n keeps the unsigned search length from wrapping; memchr looks
        // only where a whole match still fits.
        for (size_t q = p; end >= n && q + n <= end;) {
            const char *hit = static_cast<const char *>(std::memchr(data + q, from[0], end - n + 1 - q));
            if (!hit)
                break;
            q = size_t(hit - data);
            if (std::memcmp(hit + 1, from + 1, n - 1) != 0) {
                ++q;
                continue;
            }
            std::memcpy(out + o, data + p, q - p);
            o += q - p;
            std::memcpy(out + o, to, m);
            o += m;
            p = q = q + n;
        }
        size_t keepFrom = end;
        // With a five-byte word and 262144 bytes, the last 4 are kept, since a match may start in
        // them; if a match ended at 262142, only the 2 bytes behind it are.
        if (!eof)
            keepFrom = std::max(p, end > n - 1 ? end - (n - 1) : 0);
        std::memcpy(out + o, data + p, keepFrom - p);
        o += keepFrom - p;
        kept = end - keepFrom;
        std::memmove(data, data + keepFrom, kept);
        {
            const std::lock_guard<std::mutex> lock(ring.mutex);
            ring.lengths[piece % kSlots] = o;
            ring.made = piece + 1;
            ring.done = eof;
        }
        ring.changed.notify_all();
        if (eof)
            return 0;
    }
}

} // namespace

int leanSwap(const char *path, const char *from, const char *to, bool reserve, const char **what)
{
    const auto fail = [&](const char *call, int fd1 = -1, int fd2 = -1) {
        // Saved first, since close may change errno.
        const int error = errno;
        *what = call;
        if (fd1 >= 0)
            ::close(fd1);
        if (fd2 >= 0)
            ::close(fd2);
        return error;
    };
    // The bound the writer's buffers are sized for (leanswap.h).
    if (std::strlen(from) == 0 || std::strlen(to) > 2 * std::strlen(from)) {
        *what = "leanSwap";
        return EINVAL;
    }
    const int in = ::open(path, O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return fail("open");
    struct stat st;
    if (::fstat(in, &st) != 0)
        return fail("fstat", in);
    std::string folder = path;
    const size_t slash = folder.rfind('/');
    // rename needs both files on one file system, so the new one is made beside the old: "a/b"
    // gives "a/", a bare name gives ".".
    folder = slash == std::string::npos ? "." : folder.substr(0, slash + 1);
    const int out = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (out < 0)
        return fail("open O_TMPFILE", in);
    if (reserve)
        (void)::fallocate(out, FALLOC_FL_KEEP_SIZE, 0, st.st_size);

    Ring ring;
    std::thread writing([&] { writer(ring, out); });
    const int error = rewrite(ring, in, from, to, what);
    // After a failed read the writer may still be waiting for a piece; without this wake-up the
    // join would not return.
    if (error) {
        const std::lock_guard<std::mutex> lock(ring.mutex);
        if (!ring.error)
            ring.error = error;
        ring.changed.notify_all();
    }
    writing.join();
    // The writer may fail after the last piece was queued, so its error counts even when rewrite
    // returned 0.
    if (error || ring.error) {
        if (!error)
            *what = ring.what;
        ::close(in);
        ::close(out);
        return error ? error : ring.error;
    }
    // The write position is the new content's length; reserved blocks beyond it are given back.
    if (reserve && ::ftruncate(out, ::lseek(out, 0, SEEK_CUR)) != 0)
        return fail("ftruncate", in, out);
    if (::fchmod(out, st.st_mode & 07777) != 0)
        return fail("fchmod", in, out);
    // Done before the rename, so that a crash cannot leave the old name on data that never reached
    // the disk.
    if (::fdatasync(out) != 0)
        return fail("fdatasync", in, out);
    char self[64];
    std::snprintf(self, sizeof self, "/proc/self/fd/%d", out);
    const std::string temporary = std::string(path) + ".lean-tmp";
    // linkat cannot replace an existing name, hence the step through a temporary one; a file
    // already there makes it fail with EEXIST.
    if (::linkat(AT_FDCWD, self, AT_FDCWD, temporary.c_str(), AT_SYMLINK_FOLLOW) != 0)
        return fail("linkat", in, out);
    if (::close(out) != 0)
        return fail("close", in);
    if (::rename(temporary.c_str(), path) != 0) {
        const int e = fail("rename", in);
        ::unlink(temporary.c_str());
        return e;
    }
    // Closing the old file frees it, as it does for every program replacing one.
    if (::close(in) != 0)
        return fail("close");
    return 0;
}

} // namespace ocm::bench
