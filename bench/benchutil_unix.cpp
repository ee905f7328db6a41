/*
 * Runs a benchmark child through the peak memory helper and gathers its time, output, exit code
 * and memory. The helper gets a report file's name, the program and its arguments. Standard output
 * goes to a file or through a pipe that is read to its end; only then is the process waited for
 * and the report read. The environment has to be prepared before the children are spawned, because
 * they inherit it.
 */
#include "benchutil.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace ocm::bench {

ChildRun runChild(const QString &program, const QStringList &args, const QString &stdoutFile, const QByteArray &marker)
{
    // The child is started through the small helper, which reports the
    // child's own peak memory; wait4 here would report at least this
    // process's peak, which Linux carries over into every child it starts.
    QByteArray report = QDir::tempPath().toLocal8Bit() + "/ocm-bench-peak-XXXXXX";
    // mkstemp writes the final name into report in place; only that name is needed, so the
    // descriptor is closed at once.
    const int reportFd = mkstemp(report.data());
    if (reportFd < 0)
        throw std::runtime_error("cannot create the peak memory report file");
    close(reportFd);
    std::vector<QByteArray> storage;
    storage.push_back(QByteArrayLiteral(OCM_PEAK_HELPER));
    storage.push_back(report);
    storage.push_back(QFile::encodeName(program));
    for (const QString &a : args)
        storage.push_back(a.toLocal8Bit());
    // The pointers lead into storage, which must therefore stay unchanged until the spawn.
    std::vector<char *> argv;
    for (QByteArray &s : storage)
        argv.push_back(s.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    int pipeFds[2] = {-1, -1};
    const QByteArray outName = QFile::encodeName(stdoutFile);
    if (!stdoutFile.isEmpty()) {
        posix_spawn_file_actions_addopen(&actions, 1, outName.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    } else {
        if (pipe(pipeFds) != 0)
            throw std::runtime_error("pipe failed");
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
        posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
        posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
    }

    ChildRun run;
    const auto start = std::chrono::steady_clock::now();
    auto elapsedMs = [&] {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    };
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        unlink(report.constData());
        throw std::runtime_error(std::string("cannot start ") + argv[0] + ": " + std::strerror(rc));
    }

    bool marked = false;
    if (pipeFds[0] >= 0) {
        // If this process kept its write end open, read would never report the end of the pipe.
        close(pipeFds[1]);
        char buffer[4096];
        for (;;) {
            const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            run.output.append(buffer, n);
            // All output so far is searched, so a marker split over two reads is still found.
            // Reading goes on after it, so that the child cannot block on a full pipe.
            if (!marked && hasMarkerLine(run.output, marker)) {
                run.wallMs = elapsedMs();
                marked = true;
            }
        }
        close(pipeFds[0]);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    if (!marked)
        run.wallMs = elapsedMs();
    // A process ended by a signal has no exit code and gives -1.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    QFile reportFile(QFile::decodeName(report));
    // A report of 20480 becomes 20 MiB; without a readable number the figure is 0.
    if (reportFile.open(QIODevice::ReadOnly))
        run.maxRssMiB = reportFile.readAll().trimmed().toDouble() / 1024.0; // Linux reports KiB
    reportFile.close();
    unlink(report.constData());
    return run;
}

QString selfPath()
{
    return QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
}

void prepareQtChildren()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "qt.qpa.*=false");
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        // Static, because the exit handler captures nothing and runs after this function has
        // returned; mkdtemp fills in the name in place.
        static QByteArray runtimeDir = QDir::tempPath().toLocal8Bit() + "/ocm-bench-XXXXXX";
        if (mkdtemp(runtimeDir.data())) {
            qputenv("XDG_RUNTIME_DIR", runtimeDir);
            std::atexit([] { QDir(QString::fromLocal8Bit(runtimeDir)).removeRecursively(); });
        }
    }
}

} // namespace ocm::bench
