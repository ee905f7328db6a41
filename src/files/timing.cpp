/*
 * Sums wall time per named stretch in one table for the whole process. A Stretch notes the clock
 * when made and adds the difference when destroyed, under the lock that report() and reset() also
 * take. The switch is atomic and read without that lock.
 */
#include "files/timing.h"

#include <QElapsedTimer>
#include <QMutex>

#include <atomic>
#include <cstring>
#include <vector>

namespace ocm::files::timing {

namespace {

struct Figure
{
    const char *name;
    qint64 nanoseconds = 0;
    int count = 0;
};

struct Figures
{
    std::atomic<bool> on = !qEnvironmentVariableIsEmpty("OCM_TIMING");
    QElapsedTimer clock; // started once, then only read
    QMutex lock;         // over the figures
    std::vector<Figure> figures;

    Figures() { clock.start(); }
};

Figures &figures()
{
    static Figures f;
    return f;
}

} // namespace

bool enabled()
{
    return figures().on;
}

void setEnabled(bool on)
{
    figures().on = on;
}

void reset()
{
    Figures &f = figures();
    const QMutexLocker locker(&f.lock);
    f.figures.clear();
}

QString report()
{
    Figures &all = figures();
    const QMutexLocker locker(&all.lock);
    QString text;
    for (const Figure &f : all.figures)
        text += QStringLiteral("%1 %2 ms in %3\n")
                    .arg(QLatin1String(f.name))
                    .arg(double(f.nanoseconds) / 1e6, 0, 'f', 3)
                    .arg(f.count);
    return text;
}

Stretch::Stretch(const char *name) : m_name(name)
{
    Figures &f = figures();
    if (f.on)
        m_start = f.clock.nsecsElapsed();
}

Stretch::~Stretch()
{
    // Still -1 if timing was off at construction; a stretch begun while it was on counts even when
    // switched off meanwhile.
    if (m_start < 0)
        return;
    Figures &f = figures();
    // Taken before the lock, so that waiting for other threads is not counted.
    const qint64 spent = f.clock.nsecsElapsed() - m_start;
    const QMutexLocker locker(&f.lock);
    for (Figure &figure : f.figures) {
        // Equal literals can have different addresses, so the text decides when the pointers
        // differ.
        if (figure.name == m_name || std::strcmp(figure.name, m_name) == 0) {
            figure.nanoseconds += spent;
            ++figure.count;
            return;
        }
    }
    f.figures.push_back(Figure{m_name, spent, 1});
}

} // namespace ocm::files::timing
