// Starts a program and reports its peak resident memory.
//   bench_peak_helper <report file> <program> [args...]
// Linux carries a process's peak over from the process that started it (the
// peak before exec counts), so a benchmark that holds a large catalogue would
// see every child it starts as at least as large. This helper is small: the
// program it starts begins from the helper's peak, a megabyte or two, and its
// own peak shows. Writes the peak in KiB to the report file and exits with the
// program's exit status. Plain C library only, to stay small.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

extern char **environ;

int main(int argc, char *argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <report file> <program> [args...]\n", argv[0]);
        return 127;
    }
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[2], nullptr, nullptr, argv + 2, environ);
    if (rc != 0) {
        std::fprintf(stderr, "cannot start %s: %s\n", argv[2], std::strerror(rc));
        return 127;
    }
    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {}
    if (FILE *report = std::fopen(argv[1], "w")) {
        std::fprintf(report, "%ld\n", usage.ru_maxrss);
        std::fclose(report);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}
