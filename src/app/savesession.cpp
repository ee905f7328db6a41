#include "app/savesession.h"

#include "files/errors.h"
#include "files/snapshots.h"

namespace ocm::app {

using namespace ocm::files;
using namespace ocm::model;
using namespace ocm::widgets;

using widgets::BoxKind;

namespace {

// The warning that takes the confirmation's place when add-on folders could
// not be moved: it says what the action did.
int partlySwitchedMessage(const QString &action)
{
    if (action == QLatin1String("import"))
        return 17;
    if (action == QLatin1String("restore"))
        return 18;
    return 13;
}

} // namespace

files::SnapshotStore SaveSession::snapshots() const
{
    return files::SnapshotStore(m_context.state->exeDir, m_context.path(QStringLiteral("manager/backups/")));
}

void SaveSession::applyAndReport(const files::SavePlan &plan, int success, bool askFirst)
{
    if (askFirst && !plan.changes.isEmpty()) {
        const QStringList changed = plan.changes.changedSinceLoad();
        if (!changed.isEmpty()) {
            const QString question = m_context.state->messages.message(14) + QLatin1Char('\n') + changed.join(QLatin1Char('\n'))
                + QStringLiteral("\n\n") + m_context.state->messages.message(15);
            if (!m_context.showBox(BoxKind::Question, question)) {
                if (plan.reload)
                    plan.reload();
                return;
            }
        }
    }
    // Whatever happens from here, what is on disk is shown again afterwards.
    struct Changed
    {
        SaveSession *session;
        ~Changed() { emit session->filesChanged(); }
    } changed{this};
    // What the action is about to change is kept first, so that it can be
    // taken back; a snapshot that cannot be written stops the action here.
    std::optional<files::Snapshot> snapshot;
    const files::SnapshotStore store = snapshots();
    if (!plan.changes.isEmpty())
        snapshot = store.take(plan.changes, plan.action);
    files::ApplyResult result;
    try {
        result = files::apply(plan.changes);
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
        QString text = m_context.state->messages.message(partlySwitchedMessage(plan.action));
        for (const files::FailedMove &move : result.failedMoves)
            text += QLatin1Char('\n') + move.name + QStringLiteral(": ") + move.reason;
        m_context.showBox(BoxKind::Warning, text);
        return;
    }
    if (plan.complete && success > 0 && !m_context.state->silentSave)
        m_context.showMessage(BoxKind::Information, success);
}

void SaveSession::undo(const files::Snapshot &snapshot)
{
    struct Changed
    {
        SaveSession *session;
        ~Changed() { emit session->filesChanged(); }
    } changed{this};
    snapshots().undo(snapshot);
}

} // namespace ocm::app
