#pragma once

#include <functional>

#include "app/startup.h"
#include "support/scriptedseam.h"

class QAbstractButton;

// How long the window went without answering while an action ran, measured
// from outside the code under test: the window's event loop is watched, not
// the call, so that the figure stays true for an action that runs on another
// thread while the window shows its progress.
namespace ocm::bench {

// The scripted seam of the tests, noting when the action's first box comes
// up: a message box or the standard error box.
class BoxClockSeam : public testsupport::ScriptedSeam
{
public:
    std::function<void()> onBox;

    bool messageBox(QWidget *owner, widgets::BoxKind kind, const QString &caption, const QString &text) override;
    void errorBox(QWidget *owner, const QString &caption, const QString &text) override;
};

// The window's start for a save's measure: in the installation `exeDir`,
// English, its boxes through `seam`, no update check, no quitting.
app::Environment saveBenchEnvironment(const QString &exeDir, BoxClockSeam &seam);

struct ActionTimes
{
    double toBoxMs = 0;        // from the click to the action's box
    double longestPauseMs = 0; // the longest stretch meanwhile in which the event loop did not run
};

// Clicks `button` from the event loop, as a user's click is delivered, and
// runs the loop until `seam` shows a box. Meanwhile every turn of this
// thread's event loop is noted: a timer at 1 ms and the event dispatcher's
// wake-ups, both of which come only while a loop runs (a modal dialog's own
// loop too). The longest pause is the longest gap between two of those
// moments, the click and the box included. Throws std::runtime_error when no
// box came within `timeoutMs`.
ActionTimes clickUntilBox(QAbstractButton *button, BoxClockSeam &seam, int timeoutMs = 120000);

} // namespace ocm::bench
