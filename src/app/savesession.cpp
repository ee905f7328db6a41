#include "app/savesession.h"

#include "files/errors.h"
#include "files/fileio.h"
#include "files/snapshots.h"
#include "files/timing.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <optional>

#if defined(Q_OS_WIN)
#include <QLockFile>
#else
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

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
model::Message partlySwitchedMessage(const QString &action)
{
    if (action == QLatin1String("import"))
        return model::Message::ImportedButNotSwitched;
    if (action == QLatin1String("restore"))
        return model::Message::RestoredButNotSwitched;
    return model::Message::SavedButNotSwitched;
}

} // namespace

// The advisory lock that one copy of the program holds in the installation's
// manager folder while it changes files. Taking it writes no byte, so a full
// disk does not keep an action from starting; the lock file goes again with
// it, and so does a manager folder made for it.
class SaveSession::ActionLock
{
public:
    enum class State { Held, Busy, Failed };

    ActionLock(const QString &managerFolder, int waitMs) : m_folder(managerFolder), m_path(managerFolder + kLockName)
    {
        m_madeFolder = !QFileInfo::exists(m_folder) && QDir().mkpath(m_folder);
#if defined(Q_OS_WIN)
        m_lock = std::make_unique<QLockFile>(m_path);
        m_lock->setStaleLockTime(0);
        if (m_lock->tryLock(waitMs))
            m_state = State::Held;
        else if (m_lock->error() == QLockFile::LockFailedError)
            m_state = State::Busy;
        else
            m_reason = QStringLiteral("The lock file cannot be created.");
#else
        QElapsedTimer waited;
        waited.start();
        const QByteArray native = QFile::encodeName(m_path);
        for (;;) {
            const int fd = ::open(native.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666);
            if (fd < 0) {
                m_reason = QString::fromLocal8Bit(std::strerror(errno));
                break;
            }
            if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
                // The name may have been taken away by the copy that held it
                // just before: then it locked a file no one else will see.
                struct stat held, named;
                if (::fstat(fd, &held) == 0 && ::stat(native.constData(), &named) == 0 && held.st_dev == named.st_dev
                    && held.st_ino == named.st_ino) {
                    m_fd = fd;
                    m_state = State::Held;
                    break;
                }
                ::close(fd);
                continue;
            }
            const int error = errno;
            ::close(fd);
            if (error != EWOULDBLOCK && error != EINTR) {
                m_reason = QString::fromLocal8Bit(std::strerror(error));
                break;
            }
            if (waited.elapsed() >= waitMs) {
                m_state = State::Busy;
                break;
            }
            QThread::msleep(25);
        }
#endif
        if (m_state != State::Held && m_madeFolder)
            QDir().rmdir(m_folder);
    }
    ~ActionLock()
    {
#if defined(Q_OS_WIN)
        if (m_state == State::Held)
            m_lock->unlock();
        m_lock.reset();
#else
        // The name goes while the lock is held (also one a killed copy left
        // behind); a copy waiting on it then finds it gone and tries again.
        if (m_state == State::Held) {
            ::unlink(QFile::encodeName(m_path).constData());
            ::close(m_fd);
        }
#endif
        if (m_madeFolder)
            QDir().rmdir(m_folder);
    }
    State state() const { return m_state; }
    QString path() const { return m_path; }
    QString reason() const { return m_reason; }

private:
    static constexpr const char *kLockName = "saving.lock";
    QString m_folder;
    QString m_path;
    QString m_reason;
    bool m_madeFolder = false;
    State m_state = State::Failed;
#if defined(Q_OS_WIN)
    std::unique_ptr<QLockFile> m_lock;
#else
    int m_fd = -1;
#endif
};

SaveSession::SaveSession(const widgets::TabContext &context) : m_context(context) {}

SaveSession::~SaveSession() = default;

files::SnapshotStore SaveSession::snapshots() const
{
    return files::SnapshotStore(m_context.state->exeDir, m_context.path(QStringLiteral("manager/backups/")));
}

std::unique_ptr<SaveSession::ActionLock> SaveSession::lock(int waitMs) const
{
    auto lock = std::make_unique<ActionLock>(m_context.path(QStringLiteral("manager/")), waitMs);
    switch (lock->state()) {
    case ActionLock::State::Held:
        break;
    case ActionLock::State::Busy:
        throw Error(m_context.state->messages.message(model::Message::OtherCopySaving));
    case ActionLock::State::Failed:
        throw Error(notChanged(FileError::cannotCreate(files::displayPath(lock->path()), lock->reason()).message()));
    }
    return lock;
}

QString SaveSession::notChanged(const QString &reason) const
{
    return m_context.state->messages.str("ActionNotChanged") + QLatin1Char('\n') + reason;
}

void SaveSession::applyAndReport(const files::SavePlan &plan, model::Message success, bool askFirst)
{
    if (askFirst && !plan.changes.isEmpty()) {
        const QStringList changed = [&] {
            const files::timing::Stretch t("outside-change check");
            return plan.changes.changedSinceLoad();
        }();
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
        // One copy of the program changes the installation at a time.
        std::optional<files::timing::Stretch> lockTime(std::in_place, "lock");
        const std::unique_ptr<ActionLock> held = lock(kLockWaitMs);
        lockTime.reset();
        const Changed changed{this};
        result = runJournalled(snapshots(), plan.changes, plan.action, files::apply, Journal::KeptForUndo,
                               plan.restamp);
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
    if (plan.complete)
        m_context.showMessage(BoxKind::Information, success);
}

void SaveSession::undo(const files::Snapshot &snapshot)
{
    const std::unique_ptr<ActionLock> held = lock(kLockWaitMs);
    const Changed changed{this};
    const files::SnapshotStore store = snapshots();
    // Undo is an action like any other, with a journal of its own. Once it is
    // done, first that journal goes, then the snapshot it took back.
    runJournalled(store, store.undoChanges(snapshot), QStringLiteral("undo"), files::applyUndo, Journal::Discarded);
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
    putBack(store, *cut);
    return changed;
}

files::ApplyResult SaveSession::runJournalled(const files::SnapshotStore &store, const files::ChangeSet &changes,
                                              const QString &action, Applier applier, Journal whenDone,
                                              const std::function<void()> &restamp) const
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
        {
            const files::timing::Stretch t("changes applied");
            result = applier(changes);
        }
        if (whenDone == Journal::KeptForUndo) {
            const files::timing::Stretch t("snapshot finished");
            store.finish(journal, &result);
        }
    } catch (const Error &e) {
        // Whatever was changed before the error goes back, so that the
        // installation is as before the action.
        QString text = notChanged(e.message());
        try {
            putBack(store, journal, e.message());
        } catch (const Error &partly) {
            text = partly.message();
        }
        // The files are what the program itself left: the next save asks
        // only about changes made by someone else.
        if (restamp)
            restamp();
        throw Error(text);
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
            store.finish(journal);   // kept complete, for Undo
        } catch (const Error &) {
        }
        const QString why = reason.isEmpty() ? back.message() : reason + QStringLiteral("\n\n") + back.message();
        throw Error(why + QStringLiteral("\n\n") + m_context.state->messages.str("ActionPartlyBack")
                    + QLatin1Char('\n') + left.join(QLatin1Char('\n')));
    }
}

} // namespace ocm::app
