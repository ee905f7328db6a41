#include "app/savesession.h"

#include <QDir>
#include <QFileInfo>

#include <optional>
#include <variant>

#include "app/actionlock.h"
#include "app/elevation.h"
#include "files/errors.h"
#include "files/install/virtualstore.h"
#include "files/io/fileio.h"
#include "files/io/holders.h"
#include "files/io/pathcase.h"
#include "files/timing.h"
#include "files/undo/snapshots.h"

namespace ocm::app {

using widgets::BoxKind;

namespace {

// How long an action waits for another copy of the program to finish its own.
constexpr int kLockWaitMs = 1500;

// Its destructor emits filesChanged, however the action ends.
struct Changed
{
    SaveSession *session;
    ~Changed() { emit session->filesChanged(); }
};

// The warning that takes the confirmation's place when add-on folders could
// not be moved: it says what the action did.
model::Message partlySwitchedMessage(const QString &action)
{
    if (action == QLatin1String("import"))
        return model::Message::ImportedButNotSwitched;
    if (action == QLatin1String("restore"))
        return model::Message::RestoredButNotSwitched;
    return model::Message::SavedButNotSwitched;
}

// What the progress dialog says an action does.
Doing doingOf(const QString &action)
{
    if (action == QLatin1String("import"))
        return Doing::Importing;
    if (action == QLatin1String("restore"))
        return Doing::Restoring;
    if (action == QLatin1String("undo"))
        return Doing::Undoing;
    return Doing::Saving;
}

} // namespace

SaveSession::SaveSession(const widgets::TabContext &context) : m_context(context), m_runner(context) {}

SaveSession::~SaveSession() = default;

QString SaveSession::managerFolder() const
{
    // Where the simulator's own writes go, the program's go too: a folder
    // that takes no new file has its counterpart in VirtualStore.
    return files::VirtualStore::current().writeFolder(m_context.path(QStringLiteral("manager/")));
}

files::SnapshotStore SaveSession::snapshots() const
{
    return files::SnapshotStore(m_context.state->exeDir,
                                files::resolvePath(managerFolder(), QStringLiteral("backups/")));
}

std::unique_ptr<ActionLock> SaveSession::lock(int waitMs) const
{
    auto lock = std::make_unique<ActionLock>(managerFolder(), waitMs);
    switch (lock->state()) {
    case ActionLock::State::Held:
        break;
    case ActionLock::State::Busy:
        throw Error(m_context.state->messages.message(model::Message::OtherCopySaving));
    case ActionLock::State::Failed: {
        // The lock file is the program's own: the error names the folder the
        // user knows. An installation that became protected since the start
        // is refused from now on as one found so at the start.
        widgets::AppState &state = *m_context.state;
        if (model::InstallationAccess access = probeInstallation(state.exeDir); access.refusesFiles()) {
            state.access = access;
            checkMayChange();
        }
        throw Error(notChanged(state.messages.str("FolderCannotChange")
                                   .arg(files::displayPath(QDir::cleanPath(lock->folder())), lock->reason())));
    }
    }
    return lock;
}

void SaveSession::checkMayChange() const
{
    m_context.state->access.checkFiles(m_context.state->messages);
}

QString SaveSession::notChanged(const QString &reason) const
{
    return m_context.state->messages.str("ActionNotChanged") + QLatin1Char('\n') + reason;
}

QString SaveSession::explained(const Error &error) const
{
    const auto *file = dynamic_cast<const FileError *>(&error);
    if (!file || file->heldPath().isEmpty())
        return error.message();
    const QStringList simulator{m_context.path(QStringLiteral("orrerium.exe")),
                                m_context.path(QStringLiteral("orrerium161-ED.exe"))};
    if (!files::heldByOneOf(*file, simulator))
        return error.message();
    return file->withReason(m_context.state->messages.str("SimulatorRunning")).message();
}

void SaveSession::applyAndReport(const files::SavePlan &plan, model::Message success, bool askFirst)
{
    const Doing doing = doingOf(plan.action);
    if (askFirst && !plan.changes.isEmpty()) {
        const QStringList changed = m_runner.run(doing, [&](files::WaitObserver *waits) {
            return files::timing::timed("outside-change check", [&] { return plan.changes.changedSinceLoad(waits); });
        });
        if (!changed.isEmpty()) {
            const model::MessageTable &messages = m_context.state->messages;
            const QString question = messages.message(model::Message::ChangedOutside) + QLatin1Char('\n')
                + changed.join(QLatin1Char('\n')) + QStringLiteral("\n\n")
                + messages.message(model::Message::SaveAnyway);
            if (!m_context.showBox(BoxKind::Question, question)) {
                if (plan.reload)
                    plan.reload();
                return;
            }
        }
    }

    files::ApplyResult result;
    if (!plan.changes.isEmpty()) {
        checkMayChange();
        refuseUnredirectedMoves(plan.changes);
        // One copy of the program changes the installation at a time; the
        // wait for another copy runs off the window's thread too.
        const std::unique_ptr<ActionLock> held = m_runner.run(doing, [&](files::WaitObserver *) {
            return files::timing::timed("lock", [&] { return lock(kLockWaitMs); });
        });
        const Changed changed{this};
        const files::ChangeSet changes =
            m_runner.run(doing, [&](files::WaitObserver *) { return redirected(plan.changes); });
        result = runJournalled(snapshots(), changes, plan.action, files::apply, Journal::KeptForUndo, plan.restamp);
        // The tabs record what is on disk now, before everything that
        // shows the disk is notified that it changed.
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
    if (plan.complete)
        m_context.showMessage(BoxKind::Information, success);
}

void SaveSession::refuseUnredirectedMoves(const files::ChangeSet &changes) const
{
    const files::VirtualStore &store = files::VirtualStore::current();
    for (const files::ChangeSet::Change &change : changes.changes()) {
        const auto *move = std::get_if<files::ChangeSet::FolderMove>(&change);
        // A move whose folder is not there is skipped when applied.
        if (move && store.refusesMoves() && QFileInfo::exists(move->from))
            throw Error(notChanged(m_context.state->messages.str("VirtualStoreMoveRefused")
                                       .arg(move->name, files::displayPath(store.folder()))));
    }
}

files::ChangeSet SaveSession::redirected(const files::ChangeSet &changes) const
{
    files::ChangeSet sent = changes;
    try {
        files::VirtualStore::current().redirectWrites(sent);
    } catch (const Error &e) {
        throw Error(notChanged(e.message()));
    }
    return sent;
}

void SaveSession::undo(const files::Snapshot &snapshot)
{
    checkMayChange();
    const std::unique_ptr<ActionLock> held =
        m_runner.run(Doing::Undoing, [&](files::WaitObserver *) { return lock(kLockWaitMs); });
    const Changed changed{this};
    const files::SnapshotStore store = snapshots();
    // Undo is an action like any other, with a journal of its own. Once it is
    // done, that journal is deleted first, then the snapshot it took back.
    const files::ChangeSet changes = m_runner.run(
        Doing::Undoing, [&](files::WaitObserver *waits) { return store.observed(waits).undoChanges(snapshot); });
    runJournalled(store, changes, QStringLiteral("undo"), files::applyUndo, Journal::Discarded);
    m_runner.run(Doing::Undoing, [&](files::WaitObserver *) { store.discard(snapshot); });
}

QStringList SaveSession::recoverCutOffAction()
{
    // Only when no other copy is in the middle of an action of its own, and
    // when this user may change the installation at all.
    if (m_context.state->access.refusesFiles())
        return {};
    ActionLock held(managerFolder(), 0);
    if (held.state() != ActionLock::State::Held)
        return {};
    const files::SnapshotStore store = snapshots();
    const std::optional<files::Snapshot> cut = store.interrupted();
    if (!cut)
        return {};
    // Putting back may rewrite a large catalogue, or wait for a held folder.
    return m_runner.run(Doing::PuttingBack, [&](files::WaitObserver *waits) {
        const files::SnapshotStore observed = store.observed(waits);
        const QStringList changed = observed.stillChanged(*cut);
        putBack(observed, *cut);
        return changed;
    });
}

files::ApplyResult SaveSession::runJournalled(const files::SnapshotStore &store, const files::ChangeSet &changes,
                                              const QString &action, Applier applier, Journal whenDone,
                                              const std::function<void()> &restamp)
{
    bool stopped = false;
    try {
        return m_runner.run(doingOf(action), [&](files::WaitObserver *waits) {
            return journalled(store.observed(waits), changes, action, applier, whenDone, waits, stopped);
        });
    } catch (...) {
        // The files are what the program itself left: the next save asks
        // only about changes made by someone else.
        if (stopped && restamp)
            restamp();
        throw;
    }
}

files::ApplyResult SaveSession::journalled(const files::SnapshotStore &store, const files::ChangeSet &changes,
                                           const QString &action, Applier applier, Journal whenDone,
                                           files::WaitObserver *waits, bool &stopped) const
{
    // What the action is about to change is kept first: it is the action's
    // journal, marked complete only after the last change. A journal that
    // cannot be written stops the action here.
    files::Snapshot journal;
    try {
        const files::timing::Stretch t("snapshot taken");
        journal = store.take(changes, action);
    } catch (const Error &e) {
        throw Error(notChanged(e.message()));
    }
    files::ApplyResult result;
    try {
        result = files::timing::timed("changes applied", [&] { return applier(changes, waits); });
        if (whenDone == Journal::KeptForUndo) {
            const files::timing::Stretch t("snapshot finished");
            store.finish(journal, &result);
        }
    } catch (const Error &e) {
        // Whatever was changed before the error goes back, so that the
        // installation is as before the action.
        stopped = true;
        const QString why = explained(e);
        QString text = notChanged(why);
        try {
            putBack(store, journal, why);
        } catch (const Error &partly) {
            text = partly.message();
        }
        throw Error(text);
    } catch (...) {
        // Anything else that stops the action (memory running out) stops it
        // as an error does: what it changed goes back at once, not at the
        // next start, and what stopped it is thrown on as it was, unless
        // putting back failed too, which the user must hear of.
        stopped = true;
        const std::exception_ptr thrown = std::current_exception();
        QString why;
        try {
            std::rethrow_exception(thrown);
        } catch (const std::exception &e) {
            why = QString::fromLocal8Bit(e.what());
        } catch (...) {}
        std::optional<Error> partly;
        try {
            putBack(store, journal, why);
        } catch (const Error &back) {
            partly = back;
        }
        if (partly)
            throw *partly;
        std::rethrow_exception(thrown);
    }
    if (whenDone == Journal::Discarded)
        store.discard(journal);
    return result;
}

void SaveSession::putBack(const files::SnapshotStore &store, files::Snapshot journal, const QString &reason) const
{
    try {
        store.rollBack(journal);
    } catch (const Error &back) {
        const QStringList left = store.stillChanged(journal);
        try {
            store.finish(journal); // kept complete, for Undo
        } catch (const Error &) {}
        const QString why = reason.isEmpty() ? back.message() : reason + QStringLiteral("\n\n") + back.message();
        throw Error(why + QStringLiteral("\n\n") + m_context.state->messages.str("ActionPartlyBack") + QLatin1Char('\n')
                    + left.join(QLatin1Char('\n')));
    }
}

} // namespace ocm::app
