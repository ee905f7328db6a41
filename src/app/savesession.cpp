#include "app/savesession.h"

#include "app/actionlock.h"
#include "files/errors.h"
#include "files/fileio.h"
#include "files/snapshots.h"
#include "files/timing.h"

#include <optional>

namespace ocm::app {

using widgets::BoxKind;

namespace {

// How long an action waits for another copy of the program to finish its own.
constexpr int kLockWaitMs = 1500;

// Emits filesChanged when it goes, however the action ends.
struct Changed
{
    SaveSession *session;
    ~Changed() { emit session->filesChanged(); }
};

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

SaveSession::SaveSession(const widgets::TabContext &context) : m_context(context) {}

SaveSession::~SaveSession() = default;

files::SnapshotStore SaveSession::snapshots() const
{
    return files::SnapshotStore(m_context.state->exeDir, m_context.path(QStringLiteral("manager/backups/")));
}

std::unique_ptr<ActionLock> SaveSession::lock(int waitMs) const
{
    auto lock = std::make_unique<ActionLock>(m_context.path(QStringLiteral("manager/")), waitMs);
    switch (lock->state()) {
    case ActionLock::State::Held:
        break;
    case ActionLock::State::Busy:
        throw Error(m_context.state->messages.message(21));
    case ActionLock::State::Failed:
        throw Error(notChanged(FileError::cannotCreate(files::displayPath(lock->path()), lock->reason()).message()));
    }
    return lock;
}

QString SaveSession::notChanged(const QString &reason) const
{
    return m_context.state->messages.str("ActionNotChanged") + QLatin1Char('\n') + reason;
}

void SaveSession::applyAndReport(const files::SavePlan &plan, int success, bool askFirst)
{
    if (askFirst && !plan.changes.isEmpty()) {
        const QStringList changed = [&] {
            const files::timing::Stretch t("outside-change check");
            return plan.changes.changedSinceLoad();
        }();
        if (!changed.isEmpty()) {
            const QString question = m_context.state->messages.message(14) + QLatin1Char('\n')
                + changed.join(QLatin1Char('\n')) + QStringLiteral("\n\n") + m_context.state->messages.message(15);
            if (!m_context.showBox(BoxKind::Question, question)) {
                if (plan.reload)
                    plan.reload();
                return;
            }
        }
    }

    files::ApplyResult result;
    if (!plan.changes.isEmpty()) {
        // One copy of the program changes the installation at a time.
        std::optional<files::timing::Stretch> lockTime(std::in_place, "lock");
        const std::unique_ptr<ActionLock> held = lock(kLockWaitMs);
        lockTime.reset();
        const Changed changed{this};
        const files::SnapshotStore store = snapshots();
        // What the action is about to change is kept first: it is the
        // action's journal, marked complete only after the last change. A
        // snapshot that cannot be written stops the action here.
        files::Snapshot snapshot;
        try {
            const files::timing::Stretch t("snapshot taken");
            snapshot = store.take(plan.changes, plan.action);
        } catch (const Error &e) {
            throw Error(notChanged(e.message()));
        }
        try {
            {
                const files::timing::Stretch t("changes applied");
                result = files::apply(plan.changes);
            }
            const files::timing::Stretch t("snapshot finished");
            store.finish(snapshot, &result);
        } catch (const Error &e) {
            // Whatever was changed before the error goes back, so that the
            // installation is as before the action.
            QString text;
            try {
                store.rollBack(snapshot);
                text = notChanged(e.message());
            } catch (const Error &back) {
                const QStringList left = store.stillChanged(snapshot);
                try {
                    store.finish(snapshot);   // kept complete, for Undo
                } catch (const Error &) {
                }
                text = e.message() + QStringLiteral("\n\n") + back.message() + QStringLiteral("\n\n")
                    + m_context.state->messages.str("ActionPartlyBack") + QLatin1Char('\n')
                    + left.join(QLatin1Char('\n'));
            }
            // The files are what the program itself left: the next save asks
            // only about changes made by someone else.
            if (plan.restamp)
                plan.restamp();
            throw Error(text);
        }
        // The tabs remember what is on disk now, before everything that
        // shows the disk is told that it changed.
        if (plan.applied) {
            const files::timing::Stretch t("tabs told");
            plan.applied(result);
        }
    } else if (plan.applied) {
        plan.applied(result);
    }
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
    const std::unique_ptr<ActionLock> held = lock(kLockWaitMs);
    const Changed changed{this};
    const files::SnapshotStore store = snapshots();
    // Undo is an action like any other: its own journal keeps what it is
    // about to change, so that it too happens wholly or not at all.
    const files::ChangeSet changes = store.undoChanges(snapshot);
    files::Snapshot journal;
    try {
        journal = store.take(changes, QStringLiteral("undo"));
    } catch (const Error &e) {
        throw Error(notChanged(e.message()));
    }
    try {
        const files::ApplyResult result = files::apply(changes);
        if (!result.failedMoves.empty()) {
            const files::FailedMove &move = result.failedMoves.front();
            throw FileError(QStringLiteral("Cannot move the folder back to \"%1\": %2").arg(move.name, move.reason),
                            move.reason);
        }
    } catch (const Error &e) {
        QString text;
        try {
            store.rollBack(journal);
            text = notChanged(e.message());
        } catch (const Error &back) {
            try {
                store.finish(journal);
            } catch (const Error &) {
            }
            text = e.message() + QStringLiteral("\n\n") + back.message() + QStringLiteral("\n\n")
                + m_context.state->messages.str("ActionPartlyBack") + QLatin1Char('\n')
                + store.stillChanged(journal).join(QLatin1Char('\n'));
        }
        throw Error(text);
    }
    // Done: first the undo's own journal goes, then the snapshot it took back.
    store.discard(journal);
    store.discard(snapshot);
}

QStringList SaveSession::recoverCutOffAction()
{
    // Only when no other copy is in the middle of an action of its own.
    ActionLock held(m_context.path(QStringLiteral("manager/")), 0);
    if (held.state() != ActionLock::State::Held)
        return {};
    const files::SnapshotStore store = snapshots();
    const std::optional<files::Snapshot> cut = store.interrupted();
    if (!cut)
        return {};
    const QStringList changed = store.stillChanged(*cut);
    try {
        store.rollBack(*cut);
    } catch (const Error &e) {
        files::Snapshot kept = *cut;
        try {
            store.finish(kept);   // kept complete, for Undo
        } catch (const Error &) {
        }
        throw Error(e.message() + QStringLiteral("\n\n") + m_context.state->messages.str("ActionPartlyBack")
                    + QLatin1Char('\n') + store.stillChanged(*cut).join(QLatin1Char('\n')));
    }
    return changed;
}

} // namespace ocm::app
