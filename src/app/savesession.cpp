#include "app/savesession.h"

#include <QDir>
#include <QFileInfo>

#include <optional>
#include <variant>

#include "app/actionlock.h"
#include "app/texts.h"
#include "files/errors.h"
#include "files/install/installation.h"
#include "files/io/fileio.h"
#include "files/io/holders.h"
#include "files/io/pathcase.h"
#include "files/timing.h"
#include "files/undo/snapshots.h"
#include "model/installaccess.h"
#include "model/texts.h"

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
const files::Text<0> &partlySwitchedMessage(const QString &action)
{
    if (action == QLatin1String("import"))
        return model::texts::ImportedButNotSwitched;
    if (action == QLatin1String("restore"))
        return model::texts::RestoredButNotSwitched;
    return model::texts::SavedButNotSwitched;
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
    return m_context.installation->managerFolder();
}

files::SnapshotStore SaveSession::snapshots() const
{
    return files::SnapshotStore(m_context.installation->folder(),
                                files::resolvePath(managerFolder(), QStringLiteral("backups/")));
}

std::unique_ptr<ActionLock> SaveSession::lock(int waitMs) const
{
    auto lock = std::make_unique<ActionLock>(managerFolder(), waitMs);
    switch (lock->state()) {
    case ActionLock::State::Held:
        break;
    case ActionLock::State::Busy:
        throw Error(m_context.state->messages.text(model::texts::OtherCopySaving));
    case ActionLock::State::Failed: {
        // The lock file is the program's own: the error names the folder the
        // user knows. An installation that became protected since the start
        // is refused from now on as one found so at the start.
        const widgets::AppState &state = *m_context.state;
        m_context.installation->judgeAccessAgain();
        checkMayChange();
        throw Error(notChanged(state.messages.text(
            texts::FolderCannotChange, files::displayPath(QDir::cleanPath(lock->folder())), lock->reason())));
    }
    }
    return lock;
}

void SaveSession::checkMayChange() const
{
    model::checkMayChange(m_context.installation->access(), m_context.state->messages);
}

QString SaveSession::notChanged(const QString &reason) const
{
    return m_context.state->messages.text(texts::ActionNotChanged) + QLatin1Char('\n') + reason;
}

QString SaveSession::explained(const Error &error) const
{
    const model::MessageTable &messages = m_context.state->messages;
    const auto *file = dynamic_cast<const FileError *>(&error);
    if (!file || file->heldPath().isEmpty())
        return error.message(messages);
    const QStringList simulator = m_context.installation->simulatorPrograms();
    if (!files::heldByOneOf(*file, simulator))
        return error.message(messages);
    return file->withReason(files::Phrase(texts::SimulatorRunning)).message(messages);
}

void SaveSession::applyAndReport(const files::SavePlan &plan, const files::Text<0> &success, bool askFirst)
{
    const Doing doing = doingOf(plan.action);
    if (askFirst && !plan.changes.isEmpty()) {
        const QStringList changed = m_runner.run(doing, [&](files::WaitObserver *waits) {
            return files::timing::timed("outside-change check", [&] { return plan.changes.changedSinceLoad(waits); });
        });
        if (!changed.isEmpty()) {
            const model::MessageTable &messages = m_context.state->messages;
            const QString question = messages.text(model::texts::ChangedOutside) + QLatin1Char('\n')
                + changed.join(QLatin1Char('\n')) + QStringLiteral("\n\n") + messages.text(model::texts::SaveAnyway);
            if (!m_context.showBox(BoxKind::Question, question)) {
                if (plan.reload)
                    plan.reload();
                return;
            }
        }
    }

    files::ApplyResult result;
    bool storeHeldMoves = false;
    if (!plan.changes.isEmpty()) {
        checkMayChange();
        // Every file is written where the simulator reads it; the add-on
        // folders its VirtualStore cannot move are not switched, as any other
        // move that fails. (Sending a write there may compare files: off the
        // window's thread.)
        const files::Installation &installation = *m_context.installation;
        files::ChangeSet changes = plan.changes;
        std::vector<files::ChangeSet::FolderMove> heldBack;
        // One copy of the program changes the installation at a time; the
        // wait for another copy runs off the window's thread too.
        const std::unique_ptr<ActionLock> held = m_runner.run(doing, [&](files::WaitObserver *) {
            heldBack = installation.takeOutMovesHeldInStore(changes);
            installation.redirectWrites(changes);
            return files::timing::timed("lock", [&] { return lock(kLockWaitMs); });
        });
        const Changed changed{this};
        result = runJournalled(snapshots(), changes, plan.action, files::apply, Journal::KeptForUndo, plan.restamp);
        for (const files::ChangeSet::FolderMove &move : heldBack)
            result.failedMoves.push_back({move.name, model::storeMoveReason(move.from, m_context.state->messages)});
        storeHeldMoves = !heldBack.empty();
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
        const model::MessageTable &messages = m_context.state->messages;
        QString text = messages.text(partlySwitchedMessage(plan.action));
        for (const files::FailedMove &move : result.failedMoves)
            text += QLatin1Char('\n') + move.name + QStringLiteral(": ") + move.reason.in(messages);
        if (storeHeldMoves)
            text += QStringLiteral("\n\n")
                + model::switchingRemedy(m_context.installation->access(), m_context.state->messages);
        m_context.showBox(BoxKind::Warning, text);
        return;
    }
    if (plan.complete)
        m_context.showMessage(BoxKind::Information, success);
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
    // Only when this user may change the installation at all, and when no
    // other copy is in the middle of an action of its own. The lock is taken
    // only when there is something to put back, or the lock file a copy that
    // was ended left behind (which taking it tidies away): otherwise a start
    // changes nothing.
    if (!m_context.installation->access().mayChange())
        return {};
    const files::SnapshotStore store = snapshots();
    if (!store.interrupted() && !ActionLock::fileIn(managerFolder()))
        return {};
    ActionLock held(managerFolder(), 0);
    if (held.state() != ActionLock::State::Held)
        return {};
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
        throw Error(notChanged(e.message(m_context.state->messages)));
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
            text = partly.message(m_context.state->messages);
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
        const model::MessageTable &messages = m_context.state->messages;
        const QString why =
            reason.isEmpty() ? back.message(messages) : reason + QStringLiteral("\n\n") + back.message(messages);
        throw Error(why + QStringLiteral("\n\n") + messages.text(texts::ActionPartlyBack) + QLatin1Char('\n')
                    + left.join(QLatin1Char('\n')));
    }
}

} // namespace ocm::app
