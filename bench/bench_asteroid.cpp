// The asteroid belt switch on a 64 MiB catalogue (and then at 1, 16, 128 and
// 512 MiB, for time and peak memory per MiB, the flushed copy beside it at
// every size, and what each further MiB costs): the program's text swap
// (load, swap every "Visible false", save) against GNU sed writing the same
// result to a new file, and against cp copying the file, the floor for any
// program that reads and writes it, once as it is and once followed by sync
// of the copy, the floor for one that also flushes what it wrote to the disk
// (as every save of the program does). All run as child processes; the figures
// are median wall times of a few runs, and the swap's peak resident memory
// as a multiple of the file size.
//   bench_asteroid [runs]
//   bench_asteroid --swap <file> on|off     (the child)
#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <exception>

#include "benchutil.h"
#include "files/errors.h"
#include "model/luarules.h"

using namespace ocm::bench;

namespace {

int child(const QString &path, bool on)
{
    try {
        // Its own time for the swap, without the process's start and exit.
        QElapsedTimer timer;
        timer.start();
        ocm::model::writeAsteroidBelt(path, on);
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

QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc == 4 && qstrcmp(argv[1], "--swap") == 0)
        return child(QFile::decodeName(argv[2]), qstrcmp(argv[3], "on") == 0);
    const int runs = argc > 1 ? qMax(1, atoi(argv[1])) : 5;

    try {
        // The main figure at 64 MiB against its references, then the same
        // swap at other sizes to show how time and memory grow with the file.
        struct Size
        {
            int mib;
            int runs;
            bool references;
        };
        const Size sizes[] = {
            {64, runs, true}, {1, runs, false}, {16, runs, false}, {128, qMax(1, runs / 2), false}, {512, 1, false}};
        struct Grown
        {
            int mib;
            double swap;
            double inner;
            double cpSync;
        };
        std::vector<Grown> grown;
        for (const Size &size : sizes) {
            QTemporaryDir dir;
            const QString catalogue = dir.filePath(QStringLiteral("Asteroid_Belt.ssc"));
            const QString sedIn = dir.filePath(QStringLiteral("in.ssc"));
            const QString sedOut = dir.filePath(QStringLiteral("out.ssc"));
            const QString cpOut = dir.filePath(QStringLiteral("copy.ssc"));
            QByteArray original = asteroidBeltCatalogue(size.mib);
            if (!writeBytes(catalogue, original) || !writeBytes(sedIn, original)) {
                std::fprintf(stderr, "cannot write the catalogue in %s\n", qPrintable(dir.path()));
                return 1;
            }
            original = QByteArray();

            std::vector<double> swapMs, innerMs, sedMs, cpMs, cpSyncMs, swapRss;
            for (int i = 0; i < size.runs; ++i) {
                // Alternate the direction so every run swaps every object.
                const ChildRun swap = runChild(
                    selfPath(),
                    {QStringLiteral("--swap"), catalogue, i % 2 == 0 ? QStringLiteral("on") : QStringLiteral("off")});
                if (swap.exitCode != 0) {
                    std::fprintf(stderr, "the swap failed (%d)\n", swap.exitCode);
                    return 1;
                }
                swapMs.push_back(swap.wallMs);
                innerMs.push_back(swap.output.mid(swap.output.indexOf("swap-ms ") + 8).trimmed().toDouble());
                swapRss.push_back(swap.maxRssMiB);
                // GNU sed at the main size only; the flushed copy at every size.
                const ChildRun sed = size.references
                    ? runChild(QStringLiteral("/usr/bin/sed"),
                               {QStringLiteral("s/Visible false/Visible true/g"), sedIn}, sedOut)
                    : ChildRun{};
                const ChildRun cp = runChild(QStringLiteral("/bin/cp"), {sedIn, cpOut});
                // The same copy again, then flushed to the disk as the program's saves are.
                const ChildRun cpCopy = runChild(QStringLiteral("/bin/cp"), {sedIn, cpOut});
                const ChildRun cpSync = runChild(QStringLiteral("/bin/sync"), {cpOut});
                if ((size.references && sed.exitCode != 0) || cp.exitCode != 0 || cpCopy.exitCode != 0
                    || cpSync.exitCode != 0) {
                    std::fprintf(stderr, "a child failed (sed %d, cp %d, cp and sync %d %d)\n", sed.exitCode,
                                 cp.exitCode, cpCopy.exitCode, cpSync.exitCode);
                    return 1;
                }
                if (size.references && i == 0 && readBytes(catalogue) != readBytes(sedOut)) {
                    std::fprintf(stderr, "the swap and sed wrote different bytes\n");
                    return 1;
                }
                sedMs.push_back(sed.wallMs);
                cpMs.push_back(cp.wallMs);
                cpSyncMs.push_back(cpCopy.wallMs + cpSync.wallMs);
            }
            const double swap = median(swapMs), rss = median(swapRss), inner = median(innerMs);
            const double cp = median(cpMs), cpSync = median(cpSyncMs);
            grown.push_back({size.mib, swap, inner, cpSync});
            if (size.references) {
                const double sed = median(sedMs);
                std::printf(
                    "asteroid belt swap, 64 MiB catalogue: %.0f ms (median of %d), GNU sed %.0f ms, ratio %.2f; "
                    "cp %.0f ms, ratio %.2f; cp then sync of the copy %.0f ms, ratio %.2f; "
                    "peak memory %.1f MiB = %.2f x file size; the swap alone, without process start: %.0f ms\n",
                    swap, size.runs, sed, swap / sed, cp, swap / cp, cpSync, swap / cpSync, rss, rss / 64.0, inner);
            } else {
                std::printf("asteroid belt swap, %d MiB catalogue: %.0f ms (median of %d) = %.2f ms per MiB; "
                            "the swap alone %.1f ms = %.2f ms per MiB; cp then sync of the copy %.0f ms = %.2f ms "
                            "per MiB, ratio %.2f; peak memory %.1f MiB\n",
                            size.mib, swap, size.runs, swap / size.mib, inner, inner / size.mib, cpSync,
                            cpSync / size.mib, swap / cpSync, rss);
            }
            std::fflush(stdout);
        }
        // What each further MiB costs between one size and the next: the
        // time per MiB of a small file is mostly what any flushed write of
        // one file costs once, as the flushed copy's own figures show.
        std::sort(grown.begin(), grown.end(), [](const Grown &a, const Grown &b) { return a.mib < b.mib; });
        std::printf("asteroid belt swap, each further MiB:");
        for (size_t i = 1; i < grown.size(); ++i) {
            const double mib = grown[i].mib - grown[i - 1].mib;
            std::printf("%s from %d to %d MiB %.2f ms (the swap alone %.2f ms, cp then sync %.2f ms)", i > 1 ? ";" : "",
                        grown[i - 1].mib, grown[i].mib, (grown[i].swap - grown[i - 1].swap) / mib,
                        (grown[i].inner - grown[i - 1].inner) / mib, (grown[i].cpSync - grown[i - 1].cpSync) / mib);
        }
        std::printf("\n");
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
