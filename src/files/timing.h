#pragma once

#include <QString>

#include <utility>

// Where the time of an action goes, for whoever measures the program: named
// stretches of code add up their wall time while timing is on. It is off
// unless the environment variable OCM_TIMING is set or a benchmark switches
// it on; off, a stretch costs one test of a flag. Nothing is printed:
// whoever switched it on asks for the figures. Stretches may run on any
// thread (an action's file work runs off the window's); they add up alike.
namespace ocm::files::timing {

bool enabled();
void setEnabled(bool on);

// Forgets every figure.
void reset();

// The figures so far, one line per stretch in the order first seen:
// "<name> <total ms> ms in <count>".
QString report();

// Adds the time from its construction to its destruction to the stretch
// `name` (a literal: it is kept, not copied).
class Stretch
{
public:
    explicit Stretch(const char *name);
    ~Stretch();
    Stretch(const Stretch &) = delete;
    Stretch &operator=(const Stretch &) = delete;

private:
    const char *m_name;
    qint64 m_start = -1;
};

// Runs `work` as the stretch `name` and returns what it returns, so that a
// timed call stays one line.
template<class Work> auto timed(const char *name, Work &&work)
{
    const Stretch stretch(name);
    return std::forward<Work>(work)();
}

} // namespace ocm::files::timing
