#include "files/undo/changeset.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "files/errors.h"
#include "files/faults.h"
#include "files/io/fileio_p.h"
#include "files/timing.h"
#include "files/undo/changeset_p.h"

namespace ocm::files {

void ChangeSet::writeFile(const QString &path, QByteArray bytes)
{
    m_changes.push_back(FileWrite{path, Producer::of(std::move(bytes)), std::nullopt, {}});
}

void ChangeSet::writeFile(const QString &path, Producer produce)
{
    m_changes.push_back(FileWrite{path, std::move(produce), std::nullopt, {}});
}

void ChangeSet::writeFile(const QString &path, Producer produce, const FileState &readAs)
{
    m_changes.push_back(FileWrite{path, std::move(produce), readAs, {}});
}

void ChangeSet::moveFolder(const QString &from, const QString &to, const QString &name)
{
    m_changes.push_back(FolderMove{from, to, name});
}

void ChangeSet::removeFile(const QString &path)
{
    m_changes.push_back(FileWrite{path, Producer(), std::nullopt, {}});
}

void ChangeSet::expect(const QString &path, const FileState &seen)
{
    m_expected.push_back(Expectation{path, seen});
}

QStringList ChangeSet::changedSinceLoad(WaitObserver *waits) const
{
    QStringList changed;
    for (const Expectation &e : m_expected) {
        if (e.seen.matches(e.path, waits))
            continue;
        const QString shown = displayPath(e.path);
        if (!changed.contains(shown))
            changed.append(shown);
    }
    return changed;
}

void ChangeSet::append(ChangeSet &&other)
{
    for (Change &change : other.m_changes)
        m_changes.push_back(std::move(change));
    for (Expectation &e : other.m_expected)
        m_expected.push_back(std::move(e));
    other.m_changes.clear();
    other.m_expected.clear();
}

void ChangeSet::rewriteWrites(const std::function<bool(FileWrite &write)> &rewrite)
{
    std::erase_if(m_changes, [&](Change &change) {
        auto *write = std::get_if<FileWrite>(&change);
        return write && write->produce && !rewrite(*write);
    });
}

std::vector<ChangeSet::FolderMove> ChangeSet::takeOutMoves(const std::function<bool(const FolderMove &move)> &which)
{
    std::vector<FolderMove> taken;
    std::erase_if(m_changes, [&](Change &change) {
        auto *move = std::get_if<FolderMove>(&change);
        if (!move || !which(*move))
            return false;
        taken.push_back(std::move(*move));
        return true;
    });
    return taken;
}

void SavePlan::append(SavePlan &&next)
{
    changes.append(std::move(next.changes));
    complete = complete && next.complete;
    if (!failure)
        failure = next.failure;
    const auto chain = []<typename... Args>(std::function<void(Args...)> &first, std::function<void(Args...)> second) {
        if (!second)
            return;
        if (!first) {
            first = std::move(second);
            return;
        }
        first = [a = std::move(first), b = std::move(second)](Args... args) {
            a(args...);
            b(args...);
        };
    };
    chain(applied, std::move(next.applied));
    chain(restamp, std::move(next.restamp));
    chain(reload, std::move(next.reload));
}

void SeenFiles::see(const QString &path, WaitObserver *waits)
{
    m_seen.push_back(ChangeSet::Expectation{path, FileState::of(path, true, waits)});
}

QByteArray SeenFiles::read(const QString &path, FileState *stamp, WaitObserver *waits)
{
    QByteArray bytes;
    m_seen.push_back(ChangeSet::Expectation{path, FileState::read(path, bytes, waits)});
    if (stamp)
        *stamp = m_seen.back().seen;
    return bytes;
}

void SeenFiles::attachTo(SavePlan &plan, std::function<void()> reload)
{
    for (const ChangeSet::Expectation &e : m_seen)
        plan.changes.expect(e.path, e.seen);
    // The program's own writes are not read back to be hashed.
    plan.restamp = [this] {
        for (ChangeSet::Expectation &e : m_seen)
            e.seen = FileState::of(e.path, false);
    };
    // A file the action wrote is what the write left: it is not looked at again.
    plan.applied = [this](const ApplyResult &result) {
        for (ChangeSet::Expectation &e : m_seen) {
            const auto written = result.written.constFind(e.path);
            e.seen = written != result.written.cend() ? *written : FileState::of(e.path, false);
        }
    };
    plan.reload = std::move(reload);
}

namespace {

// The reason a move failed, in words a user can act on.
Phrase moveFailure(const QString &to, int error)
{
    const QFileInfo target(to);
    const QString folder = target.dir().dirName();
    if (pathOccupied(to))
        return Phrase(texts::FolderNameTaken, folder);
    if (!QFileInfo(target.absolutePath()).isDir())
        return Phrase(texts::NoParkingFolder, folder);
    return detail::systemReason(error);
}

// moveFolder(), and whether another program held the folder when it did not
// move, with the programs the system names as holding it.
bool tryMove(const QString &from, const QString &to, Phrase *reason, WaitObserver *waits = nullptr,
             bool *held = nullptr, QStringList *holders = nullptr)
{
    int error = 0;
    if (detail::renameNoReplace(from, to, error, waits))
        return true;
    if (held) {
        QStringList named;
        *held = detail::heldError(from, error, named);
        if (holders)
            *holders = named;
    }
    if (reason)
        *reason = moveFailure(to, error);
    return false;
}

} // namespace

bool moveFolder(const QString &from, const QString &to, Phrase *reason)
{
    return tryMove(from, to, reason);
}

namespace {

// The pieces of a write that makes the first copy of `original`, compared
// with the original's bytes as they come, a piece at a time: nothing when
// they are exactly those bytes (the copy would change nothing), otherwise a
// producer that gives the identical beginning again, read from the original,
// then the rest. A file that cannot be compared with gets its copy.
std::optional<Producer> firstCopy(const Producer &produce, const QString &original, WaitObserver *waits)
{
    if (produce.differs() || !isRegularFile(original))
        return produce;
    struct Rest
    {
        Producer produce;
        std::optional<InputFile> old;
        qint64 same = 0;  // the beginning the new bytes share with the original
        qint64 given = 0; // how much of it was given again
        QByteArray first; // the piece that differs
        bool done = false;
    };
    auto rest = std::make_shared<Rest>();
    rest->produce = produce;
    try {
        rest->old.emplace(original, waits);
    } catch (const FileError &) {
        return produce;
    }
    QByteArray old;
    for (bool differs = false; !differs;) {
        rest->done = rest->produce(rest->first);
        old.resize(0);
        try {
            while (old.size() < rest->first.size() && rest->old->read(old, rest->first.size() - old.size()) > 0) {}
            differs = old != rest->first || (rest->done && rest->old->read(old, 1) > 0);
        } catch (const FileError &) {
            return produce;
        }
        if (!differs && rest->done)
            return std::nullopt;
        if (!differs) {
            rest->same += rest->first.size();
            rest->first.resize(0);
        }
    }
    return Producer([rest](QByteArray &piece) {
               if (rest->given < rest->same) {
                   const qint64 n =
                       rest->old->readAt(piece, rest->given, std::min(detail::kChunk, rest->same - rest->given));
                   if (n <= 0)
                       throw FileError::cannotOpen(displayPath(rest->old->path()), Phrase(texts::ChangedWhileRead));
                   rest->given += n;
                   return false;
               }
               if (rest->old) {
                   rest->old.reset();
                   piece.append(rest->first);
                   rest->first = QByteArray();
                   return rest->done;
               }
               return rest->produce(piece);
           })
        .markDiffers();
}

// Makes the folders a first copy needs, as it is written.
void makeFolderOf(const QString &path)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (faults::fail() || !QDir().mkpath(folder))
        throw FileError::cannotCreate(displayPath(path), Phrase(texts::NoFolder, displayPath(folder)));
}

} // namespace

ApplyResult apply(const ChangeSet &changes, WaitObserver *waits)
{
    for (const ChangeSet::Change &change : changes.changes()) {
        const auto *write = std::get_if<ChangeSet::FileWrite>(&change);
        // A first copy's folders are made with it.
        if (write && write->produce
            && (write->firstCopyOf.isEmpty() || QFileInfo(QFileInfo(write->path).absolutePath()).isDir()))
            checkWritable(write->path);
    }
    ApplyResult result;
    for (const ChangeSet::Change &change : changes.changes()) {
        if (const auto *write = std::get_if<ChangeSet::FileWrite>(&change)) {
            const timing::Stretch t("changes applied: files written");
            if (!write->produce) {
                if (pathOccupied(write->path) && (faults::fail() || !QFile::remove(write->path)))
                    throw FileError(Phrase(texts::CannotDelete, displayPath(write->path)));
                result.written.insert(write->path, FileState::of(write->path, false));
                continue;
            }
            std::optional<Producer> copied;
            if (!write->firstCopyOf.isEmpty()) {
                copied = firstCopy(write->produce, write->firstCopyOf, waits);
                if (!copied) {
                    result.written.insert(write->path, FileState::of(write->path, false));
                    continue;
                }
                makeFolderOf(write->path);
            }
            const Producer &produce = copied ? *copied : write->produce;
            if (produce.spliced()) {
                writeFileAtomically(write->path, produce, waits);
                result.written.insert(write->path, FileState::of(write->path, false));
                continue;
            }
            // The pieces are hashed on their way to the writer, so that what
            // the write left is known without reading the file back.
            QCryptographicHash hash(QCryptographicHash::Sha256);
            qint64 size = 0;
            writeFileAtomically(write->path, Producer([&](QByteArray &piece) {
                                                 const qsizetype from = piece.size();
                                                 const bool last = produce(piece);
                                                 size += piece.size() - from;
                                                 if (size <= kLargestHashedFile)
                                                     hash.addData(QByteArrayView(piece).sliced(from));
                                                 return last;
                                             }).markDiffers(produce.differs()),
                                waits);
            FileState after = FileState::of(write->path, false);
            if (after.isFile() && after.size == size && size <= kLargestHashedFile)
                after.hash = hash.result();
            result.written.insert(write->path, after);
            continue;
        }
        const auto &move = std::get<ChangeSet::FolderMove>(change);
        const timing::Stretch t("changes applied: folders moved");
        // Nothing to move is the usual case: the add-on is already where
        // the switch wants it.
        if (!pathOccupied(move.from))
            continue;
        Phrase reason;
        bool held = false;
        QStringList holders;
        if (tryMove(move.from, move.to, &reason, waits, &held, &holders))
            continue;
        // A folder of that name in the way, or no parking folder: the add-on
        // is not switched, and the rest of the action goes on. Anything else
        // (a failing disk) stops the action.
        if (pathOccupied(move.to) || !QFileInfo(QFileInfo(move.to).absolutePath()).isDir()) {
            result.failedMoves.push_back(FailedMove{move.name, reason});
            continue;
        }
        FileError error(Phrase(texts::CannotMoveFolder, displayPath(move.from), displayPath(move.to), reason), reason);
        if (held)
            error.setHeld(move.from, holders);
        throw error;
    }
    return result;
}

} // namespace ocm::files
