#include "platform/tabcontext.h"

#include "platform/errors.h"
#include "platform/snapshots.h"

namespace ocm {

platform::SnapshotStore TabContext::snapshots() const
{
    return platform::SnapshotStore(state->exeDir, path(QStringLiteral("manager/backups/")));
}

void TabContext::applyAndReport(const platform::SavePlan &plan, int success, bool askFirst) const
{
    if (askFirst && !plan.changes.isEmpty()) {
        const QStringList changed = plan.changes.changedSinceLoad();
        if (!changed.isEmpty()) {
            const QString question = state->messages.message(14) + QLatin1Char('\n') + changed.join(QLatin1Char('\n'))
                + QStringLiteral("\n\n") + state->messages.message(15);
            if (!showBox(BoxKind::Question, question)) {
                if (plan.reload)
                    plan.reload();
                return;
            }
        }
    }
    // What the action is about to change is kept first, so that it can be
    // taken back; a snapshot that cannot be written stops the action here.
    std::optional<platform::Snapshot> snapshot;
    const platform::SnapshotStore store = snapshots();
    if (!plan.changes.isEmpty())
        snapshot = store.take(plan.changes, plan.action);
    platform::ApplyResult result;
    try {
        result = platform::apply(plan.changes);
    } catch (...) {
        // The snapshot keeps what the action changed before it stopped; the
        // action's own error is the one reported.
        if (snapshot) {
            try {
                store.finish(*snapshot);
            } catch (const Error &) {
            }
        }
        throw;
    }
    if (snapshot)
        store.finish(*snapshot);
    if (plan.applied)
        plan.applied();
    if (plan.failure)
        std::rethrow_exception(plan.failure);
    if (!result.failedMoves.empty()) {
        QString text = state->messages.message(13);
        for (const platform::FailedMove &move : result.failedMoves)
            text += QLatin1Char('\n') + move.name + QStringLiteral(": ") + move.reason;
        showBox(BoxKind::Warning, text);
        return;
    }
    if (plan.complete && success > 0 && !state->silentSave)
        showMessage(BoxKind::Information, success);
}

} // namespace ocm
