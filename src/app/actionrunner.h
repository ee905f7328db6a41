#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include "files/io/waits.h"
#include "widgets/tabcontext.h"

class QEventLoop;
class QThread;

namespace ocm::app {

class ProgressDialog;

// What an action does, as its progress dialog says it.
enum class Doing {
    Saving,
    Importing,
    Restoring,
    Undoing,
    Exporting,
    PuttingBack, // at start-up: the action that was cut off
};

// Runs the file work of the user's actions off the window's thread, so that
// the window keeps answering: it paints, and a busy cursor, then a progress
// dialog, say that it works. Meanwhile the window takes no input, so that no
// second action can start, and nothing cuts the work short: a window closed
// meanwhile is closed once the action has ended (its owner sees to that;
// see closeRequested()).
//
// The work runs on the runner's worker thread (made at the first action and
// kept, so that the stretches of an action do not each start a thread) while
// the window's thread waits for it in an event loop of its own, so that a
// handler keeps its shape: it calls run() and goes on with what the work
// returned. Everything the work
// touches is either the file layer's or not touched by the window's thread
// until the work has ended: it must touch no widget, and no callback of a
// tab's. Nor may it match a regular expression (a QDir name filter is one):
// on Windows the MinGW runtime frees the matcher's per-thread stack wrongly
// when the worker thread ends, which corrupts the heap.
class ActionRunner : public QObject
{
    Q_OBJECT

public:
    // How long work runs before the progress dialog shows: shorter work
    // shows only the busy cursor.
    static constexpr int kProgressDelayMs = 500;

    explicit ActionRunner(const widgets::TabContext &context);
    ~ActionRunner() override;

    // Runs `work(waits)` on the worker thread and returns what it
    // returned, or throws what it threw, once it has ended. `waits` hears of
    // every wait for another program that holds a file or folder, which the
    // progress dialog then names. `doing` is what the dialog says the
    // action does. Called on the window's thread; work started while other
    // work runs (by nothing the window lets through) runs at once, in place.
    template<class Work> auto run(Doing doing, Work &&work);
    // The same, for work of the action under way: the dialog goes on saying
    // what its last work did.
    void run(const std::function<void(files::WaitObserver *)> &work) { runWork(m_doing, work); }

    // Whether work runs now.
    bool running() const { return m_running; }

signals:
    // The user asked the progress dialog to close (Alt+F4): nothing cuts an
    // action, so the window is to close once the action has ended.
    void closeRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class Waits;
    class Busy;
    void runWork(Doing doing, const std::function<void(files::WaitObserver *)> &work);
    // The worker thread, started when first needed; false when the system
    // would not make it.
    bool workerReady();
    void showProgress();
    // Shows what the work waits for; an empty path: it no longer waits.
    void showWaiting(const QString &path);
    void closeAsked();
    QString doingText() const;
    QString waitingText() const;

    const widgets::TabContext &m_context;
    bool m_running = false;
    Doing m_doing = Doing::Saving;
    QString m_waitingFor;
    QTimer m_progressDelay;
    QPointer<ProgressDialog> m_dialog;
    std::unique_ptr<QThread> m_worker;
    std::unique_ptr<QObject> m_there; // lives on m_worker: work is posted to it
    QEventLoop *m_waiting = nullptr;  // the loop that waits for the work numbered m_waitingRun
    quint64 m_waitingRun = 0;
    quint64 m_runs = 0;
};

template<class Work> auto ActionRunner::run(Doing doing, Work &&work)
{
    using Result = std::invoke_result_t<Work &, files::WaitObserver *>;
    if constexpr (std::is_void_v<Result>) {
        runWork(doing, [&](files::WaitObserver *waits) { work(waits); });
    } else {
        std::optional<Result> result;
        runWork(doing, [&](files::WaitObserver *waits) { result.emplace(work(waits)); });
        return Result(std::move(*result));
    }
}

} // namespace ocm::app
