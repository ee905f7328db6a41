#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

// Shared by the benchmarks: running a child process and timing it.
namespace ocm::bench {

struct ChildRun
{
    double wallMs = 0;    // from spawning to the marker line (or to the exit)
    double maxRssMiB = 0; // peak resident memory of the child itself, not inherited from this process
    int exitCode = -1;
    QByteArray output; // what the child wrote to its standard output
};

// Spawns `program` with `args` and waits for it. With `stdoutFile`, the child's
// standard output goes to that file. With `marker`, the time is taken
// when the child first writes a line starting with it; the child is still
// waited for. Throws std::runtime_error when the child cannot be started.
ChildRun runChild(const QString &program, const QStringList &args, const QString &stdoutFile = {},
                  const QByteArray &marker = {});

// Whether `output` holds a line starting with `marker` (never for an empty marker).
bool hasMarkerLine(const QByteArray &output, const QByteArray &marker);

double median(std::vector<double> values);

// An asteroid belt catalogue of small asteroids, CR LF, short lines as the
// simulator's catalogues have them, every object with a "Visible false" line;
// padded with a comment to exactly `mebibytes` MiB.
QByteArray asteroidBeltCatalogue(int mebibytes = 64);

// This executable's own path.
QString selfPath();

// Runs the Qt children on the offscreen platform, quietly: without a display
// and without the platform's notes on standard error.
void prepareQtChildren();

} // namespace ocm::bench
