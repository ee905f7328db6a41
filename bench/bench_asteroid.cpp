// The asteroid belt switch at 1, 16, 64, 128 and 512 MiB: the program's text
// swap (read, swap every "Visible false", save) against its floor, the same
// edit written as lean as a rewrite of one file can be (leanswap.h: one
// memchr pass, a writer thread, the same flush and rename), checked to write
// the same bytes; beside them the same floor with its blocks reserved before
// it writes, as the program's writer does, and cp followed by sync of the
// copy, the floor for moving the bytes without any line work; at 64 MiB also
// GNU sed and a plain cp. The four are run in turn, in an order that changes
// from run to run, each as a child process of this same executable (so that
// they pay the same start, Qt's libraries included), and each child times its
// own work from opening the file to the old one freed. The figures are
// medians and minimums of the runs; a ratio against a floor is the median of
// each run's ratio (the swap against the floor run next to it), and the
// swap's peak resident memory is given at every size.
//   bench_asteroid [runs]                    (runs at 1, 16 and 64 MiB; fewer at 128 and 512)
//   bench_asteroid --swap <file> on|off      (the child: the program's swap)
//   bench_asteroid --lean <file> on|off      (the child: the floor)
//   bench_asteroid --lean-reserved <file> on|off
#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>
#include <functional>

#include "benchutil.h"
#include "files/errors.h"
#include "leanswap.h"
#include "support/sample_lua.h"

using namespace ocm::bench;

namespace {

int leanChild(const char *path, bool on, bool reserve)
{
    QElapsedTimer timer;
    timer.start();
    const char *what = nullptr;
    const int error =
        leanSwap(path, on ? "Visible false" : "Visible true", on ? "Visible true" : "Visible false", reserve, &what);
    if (error) {
        std::fprintf(stderr, "%s: %s: %s\n", path, what, std::strerror(error));
        return 1;
    }
    std::printf("swap-ms %.3f\n", double(timer.nsecsElapsed()) / 1e6);
    return 0;
}

int child(const QString &path, bool on)
{
    try {
        // Its own time for the swap, without the process's start and exit.
        QElapsedTimer timer;
        timer.start();
        ocm::testsupport::writeAsteroidBelt(path, on);
        std::printf("swap-ms %.3f\n", double(timer.nsecsElapsed()) / 1e6);
    } catch (const ocm::Error &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Whether two files hold the same bytes, read a MiB at a time: the
// catalogues go up to 512 MiB.
bool sameBytes(const QString &a, const QString &b)
{
    QFile fa(a), fb(b);
    if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly) || fa.size() != fb.size())
        return false;
    while (!fa.atEnd()) {
        if (fa.read(1 << 20) != fb.read(1 << 20))
            return false;
    }
    return true;
}

// Medians and minimums of one program's runs.
struct Runs
{
    std::vector<double> wall, work, rss;
    double medianWork() const { return median(work); }
    double minWork() const { return *std::min_element(work.begin(), work.end()); }
    double medianWall() const { return median(wall); }
};

// Runs one child and keeps its figures; false when it failed.
bool measure(Runs &runs, const QString &program, const QStringList &args, const QString &stdoutFile = {})
{
    const ChildRun run = runChild(program, args, stdoutFile);
    if (run.exitCode != 0)
        return false;
    runs.wall.push_back(run.wallMs);
    const qsizetype at = run.output.indexOf("swap-ms ");
    runs.work.push_back(at >= 0 ? run.output.mid(at + 8).trimmed().toDouble() : run.wallMs);
    runs.rss.push_back(run.maxRssMiB);
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc == 4 && qstrcmp(argv[1], "--swap") == 0)
        return child(QFile::decodeName(argv[2]), qstrcmp(argv[3], "on") == 0);
    if (argc == 4 && (qstrcmp(argv[1], "--lean") == 0 || qstrcmp(argv[1], "--lean-reserved") == 0))
        return leanChild(argv[2], qstrcmp(argv[3], "on") == 0, qstrcmp(argv[1], "--lean-reserved") == 0);
    const int runs = argc > 1 ? qMax(1, atoi(argv[1])) : 21;

    try {
        struct Size
        {
            int mib;
            int runs;
        };
        const Size sizes[] = {{1, runs}, {16, runs}, {64, runs}, {128, qMax(3, runs / 2)}, {512, qMax(3, runs / 2)}};
        struct Grown
        {
            int mib;
            double swap, lean, cpSync;
        };
        std::vector<Grown> grown;
        for (const Size &size : sizes) {
            const bool references = size.mib == 64;
            QTemporaryDir dir;
            const QString catalogue = dir.filePath(QStringLiteral("Asteroid_Belt.ssc"));
            const QString leanFile = dir.filePath(QStringLiteral("lean.ssc"));
            const QString reservedFile = dir.filePath(QStringLiteral("reserved.ssc"));
            const QString sedIn = dir.filePath(QStringLiteral("in.ssc"));
            const QString sedOut = dir.filePath(QStringLiteral("out.ssc"));
            const QString cpOut = dir.filePath(QStringLiteral("copy.ssc"));
            QByteArray original = asteroidBeltCatalogue(size.mib);
            if (!writeBytes(catalogue, original) || !writeBytes(leanFile, original)
                || !writeBytes(reservedFile, original) || !writeBytes(sedIn, original)) {
                std::fprintf(stderr, "cannot write the catalogue in %s\n", qPrintable(dir.path()));
                return 1;
            }
            original = QByteArray();

            Runs swap, lean, reserved, cpSync, sed, cp;
            for (int i = 0; i < size.runs; ++i) {
                // Alternate the direction so every run swaps every object.
                const QString direction = i % 2 == 0 ? QStringLiteral("on") : QStringLiteral("off");
                const auto runSwap = [&] {
                    return measure(swap, selfPath(), {QStringLiteral("--swap"), catalogue, direction});
                };
                const auto runLean = [&] {
                    return measure(lean, selfPath(), {QStringLiteral("--lean"), leanFile, direction});
                };
                const auto runReserved = [&] {
                    return measure(reserved, selfPath(), {QStringLiteral("--lean-reserved"), reservedFile, direction});
                };
                const auto runCopy = [&] {
                    // A copy made and then flushed to the disk, as every save is.
                    Runs copy, flush;
                    if (!measure(copy, QStringLiteral("/bin/cp"), {sedIn, cpOut})
                        || !measure(flush, QStringLiteral("/bin/sync"), {cpOut}))
                        return false;
                    cpSync.wall.push_back(copy.wall.back() + flush.wall.back());
                    cpSync.work.push_back(cpSync.wall.back());
                    return true;
                };
                // Each takes every place in the order in turn, so that none
                // always follows the same one.
                const std::function<bool()> order[] = {runSwap, runLean, runReserved, runCopy};
                for (int k = 0; k < 4; ++k) {
                    if (!order[(i + k) % 4]()) {
                        std::fprintf(stderr, "a child failed at %d MiB\n", size.mib);
                        return 1;
                    }
                }
                if (references
                    && (!measure(sed, QStringLiteral("/usr/bin/sed"),
                                 {QStringLiteral("s/Visible false/Visible true/g"), sedIn}, sedOut)
                        || !measure(cp, QStringLiteral("/bin/cp"), {sedIn, cpOut}))) {
                    std::fprintf(stderr, "sed or cp failed\n");
                    return 1;
                }
                if (i < 2 && (!sameBytes(catalogue, leanFile) || !sameBytes(leanFile, reservedFile))) {
                    std::fprintf(stderr, "the swap and its floor wrote different bytes at %d MiB\n", size.mib);
                    return 1;
                }
                if (references && i == 0 && !sameBytes(catalogue, sedOut)) {
                    std::fprintf(stderr, "the swap and sed wrote different bytes\n");
                    return 1;
                }
            }
            // The ratio of each run's swap to the floor run beside it, so
            // that a disk slower for a while slows both.
            std::vector<double> ratios, reservedRatios;
            for (size_t i = 0; i < swap.work.size(); ++i) {
                ratios.push_back(swap.work[i] / lean.work[i]);
                reservedRatios.push_back(swap.work[i] / reserved.work[i]);
            }
            grown.push_back({size.mib, swap.medianWork(), lean.medianWork(), cpSync.medianWork()});
            std::printf("asteroid belt swap, %d MiB catalogue, %d runs: %.1f ms (minimum %.1f); its floor, the lean "
                        "rewrite, %.1f ms (minimum %.1f); ratio %.2f (of the minimums %.2f); the floor with its "
                        "blocks reserved first, as the swap does, %.1f ms (minimum %.1f), ratio %.2f; cp then sync "
                        "of the copy %.1f ms (minimum %.1f), ratio %.2f; as whole processes %.1f and %.1f ms; peak "
                        "memory %.1f MiB\n",
                        size.mib, size.runs, swap.medianWork(), swap.minWork(), lean.medianWork(), lean.minWork(),
                        median(ratios), swap.minWork() / lean.minWork(), reserved.medianWork(), reserved.minWork(),
                        median(reservedRatios), cpSync.medianWork(), cpSync.minWork(),
                        swap.medianWork() / cpSync.medianWork(), swap.medianWall(), lean.medianWall(),
                        median(swap.rss));
            if (references)
                std::printf("asteroid belt swap, 64 MiB catalogue against programs that do not flush: GNU sed "
                            "%.0f ms, ratio %.2f; cp %.0f ms, ratio %.2f; peak memory %.2f x file size\n",
                            sed.medianWall(), swap.medianWall() / sed.medianWall(), cp.medianWall(),
                            swap.medianWall() / cp.medianWall(), median(swap.rss) / 64.0);
            std::fflush(stdout);
        }
        // What each further MiB costs between one size and the next: the
        // time per MiB of a small file is mostly what any flushed write of
        // one file costs once, as the flushed copy's own figures show.
        std::printf("asteroid belt swap, each further MiB:");
        for (size_t i = 1; i < grown.size(); ++i) {
            const double mib = grown[i].mib - grown[i - 1].mib;
            std::printf("%s from %d to %d MiB %.2f ms (its floor %.2f ms, cp then sync %.2f ms)", i > 1 ? ";" : "",
                        grown[i - 1].mib, grown[i].mib, (grown[i].swap - grown[i - 1].swap) / mib,
                        (grown[i].lean - grown[i - 1].lean) / mib, (grown[i].cpSync - grown[i - 1].cpSync) / mib);
        }
        std::printf("\n");
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
