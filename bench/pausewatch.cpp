/*
 * Measures how long a clicked action takes to show its first box and how long the event loop stood
 * still meanwhile. The seam calls a hook before it answers a box; clickUntilBox sets that hook,
 * posts the click into a loop of its own and notes the loop's turns until the hook or the timeout
 * ends it. Hook and turn watcher share that function's local variables.
 */
#include "pausewatch.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <stdexcept>

namespace ocm::bench {

bool BoxClockSeam::messageBox(QWidget *owner, widgets::BoxKind kind, const QString &caption, const QString &text)
{
    if (onBox)
        onBox();
    return ScriptedSeam::messageBox(owner, kind, caption, text);
}

void BoxClockSeam::errorBox(QWidget *owner, const QString &caption, const QString &text)
{
    if (onBox)
        onBox();
    ScriptedSeam::errorBox(owner, caption, text);
}

app::Environment saveBenchEnvironment(const QString &exeDir, BoxClockSeam &seam)
{
    app::Environment env;
    env.exeDir = exeDir;
    env.seam = &seam;
    env.languageName = QStringLiteral("English");
    env.runUpdateCheck = false;
    env.requestQuit = [] {};
    return env;
}

ActionTimes clickUntilBox(QAbstractButton *button, BoxClockSeam &seam, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    bool watching = false;
    bool boxUp = false;
    qint64 clickedAt = 0, boxAt = 0, lastTurn = 0, longest = 0;
    // A moment at which the event loop ran.
    const auto turn = [&] {
        if (!watching)
            return;
        const qint64 now = clock.nsecsElapsed();
        // Turns at 5, 6 and 306 ms make the longest pause 300 ms.
        longest = std::max(longest, now - lastTurn);
        lastTurn = now;
    };

    QEventLoop loop;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(1);
    QObject::connect(&tick, &QTimer::timeout, turn);
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    const QMetaObject::Connection awake = QObject::connect(dispatcher, &QAbstractEventDispatcher::awake, turn);
    const QMetaObject::Connection blocking =
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, turn);
    seam.onBox = [&] {
        // Only the first box counts; the call to turn closes the last gap before watching stops.
        if (boxUp)
            return;
        turn();
        boxAt = lastTurn;
        watching = false;
        boxUp = true;
        loop.quit();
    };
    QTimer::singleShot(0, &loop, [&] {
        // Set before the click, so that a handler blocking this thread counts as a pause from its
        // start.
        clickedAt = lastTurn = clock.nsecsElapsed();
        watching = true;
        tick.start();
        QTest::mouseClick(button, Qt::LeftButton);
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();

    // The hook refers to this function's locals and must not outlive them.
    seam.onBox = {};
    QObject::disconnect(awake);
    QObject::disconnect(blocking);
    if (!boxUp)
        throw std::runtime_error("the action showed no message box within " + std::to_string(timeoutMs / 1000) + " s");
    return {double(boxAt - clickedAt) / 1e6, double(longest) / 1e6};
}

} // namespace ocm::bench
