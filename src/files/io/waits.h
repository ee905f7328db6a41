#pragma once

#include <QString>

// Who hears that the file layer waits for another program.
namespace ocm::files {

// Told when the file layer starts to wait for another program to let go of a
// file or folder it must read, replace or move (a virus scanner that has just
// opened it, an Explorer window, the simulator), and when that wait is over,
// however it ended: for whoever shows the user what an action waits for. The
// file layer shows nothing itself. Called on the thread that waits, which is
// seldom the window's; neither call may throw.
class WaitObserver
{
public:
    virtual void waitingFor(const QString &path) = 0;
    virtual void waitOver() = 0;

protected:
    ~WaitObserver() = default;
};

// One wait as its observer hears of it (none: nobody does): from the first
// attempt that found the path held to the end of this scope.
class HeldWait
{
public:
    explicit HeldWait(WaitObserver *observer) : m_observer(observer) {}
    ~HeldWait()
    {
        if (m_told)
            m_observer->waitOver();
    }
    HeldWait(const HeldWait &) = delete;
    HeldWait &operator=(const HeldWait &) = delete;

    // `path` was found held; the observer hears of it the first time.
    void held(const QString &path)
    {
        if (m_observer && !m_told) {
            m_told = true;
            m_observer->waitingFor(path);
        }
    }

private:
    WaitObserver *m_observer;
    bool m_told = false;
};

} // namespace ocm::files
