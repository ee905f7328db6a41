#include "files/undo/snapshots.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSet>

#include <algorithm>

#include "files/errors.h"
#include "files/faults.h"
#include "files/io/fileio_p.h"
#include "files/io/paths.h"
#include "files/timing.h"
#include "files/undo/snapshots_p.h"

namespace ocm::files {

namespace {

const QLatin1String kManifest("manifest.txt");
const QLatin1String kFiles("files/");
const QLatin1String kHeader("Orrerium Config Manager snapshot");
const QLatin1String kStampFormat("yyyyMMdd-HHmmss");

using detail::kChunk;

// Hands the writer the bytes of `source` a piece at a time.
Producer copyOf(const QString &source, WaitObserver *waits)
{
    auto file = std::make_shared<InputFile>(source, waits);
    return [file](QByteArray &piece) {
        if (file->read(piece, kChunk) != 0)
            return false;
        // Closed at once, not when the change set is destroyed: Windows
        // cannot remove a snapshot's folder while one of its files is open.
        file->close();
        return true;
    };
}

Phrase cannotWrite(const QString &folder, const Phrase &reason)
{
    return Phrase(texts::SnapshotCannotWrite, displayPath(folder), reason);
}

QByteArray stateText(const FileState &state)
{
    if (!state.isFile())
        return QByteArrayLiteral("none");
    // The hash in hex; "-" stands for a file too large to be hashed.
    return QByteArray::number(state.size) + ' ' + QByteArray::number(state.modified) + ' '
        + (state.hash.isEmpty() ? QByteArrayLiteral("-") : state.hash.toHex());
}

FileState parseState(const QString &text)
{
    FileState state;
    const QStringList parts = text.split(QLatin1Char(' '));
    if (parts.size() == 3) {
        state.kind = FileState::Kind::File;
        state.size = parts[0].toLongLong();
        state.modified = parts[1].toLongLong();
        if (parts[2] != QLatin1String("-"))
            state.hash = QByteArray::fromHex(parts[2].toLatin1());
    }
    return state;
}

// Removes one of the store's files or (empty) folders; false when it is
// still there. Removing tidies up after what is already decided, as a
// destructor does: whatever stops it, memory running out among them, only
// leaves the name, and the callers sweep what is left.
bool removeName(const QString &path, bool folder)
{
    try {
        if (faults::fail())
            return false;
        return detail::removeEntry(path, folder);
    } catch (...) {
        return false;
    }
}

// A manifest as parsed, shared by the store's cache and its readers: the
// snapshot it describes, or none when it is not a manifest.
using ParsedManifest = std::shared_ptr<const std::optional<Snapshot>>;

// A snapshot of `folder` as its manifest `bytes` describe it; none when they are
// not a manifest.
std::optional<Snapshot> parseManifest(const QString &folder, const QByteArray &bytes)
{
    const QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
    if (lines.isEmpty() || lines.first() != kHeader)
        return std::nullopt;
    Snapshot snapshot;
    snapshot.folder = folder;
    for (const QString &line : lines) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        const QString &kind = fields.first();
        if (kind == QLatin1String("action") && fields.size() == 2) {
            snapshot.action = fields[1];
        } else if (kind == QLatin1String("status") && fields.size() == 2) {
            snapshot.complete = fields[1] != QLatin1String("running");
        } else if (kind == QLatin1String("time") && fields.size() == 2) {
            snapshot.time = QDateTime::fromString(fields[1], Qt::ISODate);
        } else if (kind == QLatin1String("file") && (fields.size() == 4 || fields.size() == 5)) {
            Snapshot::Entry entry;
            entry.path = fields[1];
            entry.before = parseState(fields[2]);
            entry.afterKnown = fields[3] != QLatin1String("pending");
            entry.after = parseState(fields[3]);
            // The oldest snapshots keep each file under its own path in files/.
            entry.kept = fields.size() == 5 ? fields[4] : kFiles + entry.path;
            snapshot.entries.push_back(entry);
        } else if (kind == QLatin1String("move") && fields.size() == 3) {
            Snapshot::Entry entry;
            entry.isFile = false;
            entry.path = fields[1];
            entry.to = fields[2];
            snapshot.entries.push_back(entry);
        }
    }
    return snapshot;
}

// The manifests this process read or wrote, each with the exact look its file
// had then (none on Windows, where nothing is cached). A manifest is only
// ever replaced whole (a new file renamed over it), so one whose file still
// looks the same holds the cached bytes and is not read again: every action
// prunes the store and shows the newest snapshot in the Undo label, which
// would otherwise read all the manifests each time.
class ManifestMemory
{
public:
    // The cached manifest at `path` with this look: the snapshot of
    // `folder` its bytes describe (none when they are not a manifest);
    // null when nothing is cached.
    ParsedManifest recall(const QString &path, const ExactLook &look, const QString &folder)
    {
        const QMutexLocker locker(&m_mutex);
        const auto known = m_known.find(path);
        if (known == m_known.end() || !(known->look == look))
            return nullptr;
        if (!known->parsed)
            known->parsed = std::make_shared<const std::optional<Snapshot>>(parseManifest(folder, known->bytes));
        return known->parsed;
    }
    void remember(const QString &path, const ExactLook &look, const QByteArray &bytes, ParsedManifest parsed = nullptr)
    {
        const QMutexLocker locker(&m_mutex);
        // Only the newest few dozen matter; a store that keeps more than
        // these starts over.
        if (m_known.size() >= 256)
            m_known.clear();
        m_known.insert(path, Known{look, bytes, std::move(parsed)});
    }
    void forget(const QString &path)
    {
        const QMutexLocker locker(&m_mutex);
        m_known.remove(path);
    }

private:
    struct Known
    {
        ExactLook look;
        QByteArray bytes;
        ParsedManifest parsed; // made when first recalled
    };
    QMutex m_mutex;
    QHash<QString, Known> m_known;
};

ManifestMemory &manifestMemory()
{
    static ManifestMemory memory;
    return memory;
}

// Deletes a snapshot folder. The manifest goes first: a folder left half
// deleted (the program ended meanwhile) is then no snapshot at all. The kept
// files lie beside it, so one listing and one removal each is enough;
// anything else in it (snapshots of earlier versions keep their files in
// files/, the oldest nested by path) is removed the general way.
void removeFolder(const QString &folder)
{
    manifestMemory().forget(folder + kManifest);
    removeName(folder + kManifest, false);
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted);
    for (const QString &name : names)
        removeName(folder + name, false);
    if (!removeName(folder, true))
        QDir(folder).removeRecursively();
}

} // namespace

FileState fileState(const QString &path, WaitObserver *waits)
{
    FileState state = FileState::of(path, false);
    if (!state.isFile())
        return {};
    if (state.size <= kLargestHashedFile)
        state.hash = sha256OfFile(path, waits);
    return state;
}

int Snapshot::fileCount() const
{
    return int(std::count_if(entries.begin(), entries.end(), [](const Entry &e) { return e.isFile; }));
}

int Snapshot::moveCount() const
{
    return int(entries.size()) - fileCount();
}

SnapshotStore::SnapshotStore(QString installation, QString root, SnapshotLimits limits)
    : m_installation(std::move(installation)), m_root(withTrailingSlash(std::move(root))), m_limits(limits)
{}

SnapshotStore SnapshotStore::observed(WaitObserver *waits) const
{
    SnapshotStore store = *this;
    store.m_waits = waits;
    return store;
}

QStringList SnapshotStore::folders() const
{
    // Only the program's own folders: "yyyyMMdd-HHmmss", perhaps followed by
    // "-" and a number.
    const auto isStamp = [](const QString &name) {
        if (name.size() < 15 || (name.size() > 15 && name[15] != QLatin1Char('-')))
            return false;
        for (qsizetype i = 0; i < 15; ++i) {
            const QChar c = name[i];
            if (i == 8 ? c != QLatin1Char('-') : (c < QLatin1Char('0') || c > QLatin1Char('9')))
                return false;
        }
        return true;
    };
    QStringList names = detail::folderNames(m_root, isStamp);
    std::sort(names.begin(), names.end());
    return names;
}

namespace {

// The entry of a file the action writes, at `path` below the installation,
// its old bytes kept in the snapshot's `folder` as the `number`-th file: by a
// hard link where one can be made, else by a copy.
Snapshot::Entry keepFile(const QString &folder, const ChangeSet::FileWrite &write, const QString &path, int number,
                         WaitObserver *waits)
{
    Snapshot::Entry entry;
    entry.path = path;
    entry.target = write.path;
    {
        // The bytes the planner read are known: they are not read again
        // while the file keeps its size and time.
        const timing::Stretch t("snapshot taken: states before");
        entry.before = write.readAs ? write.readAs->refreshed(write.path, waits) : fileState(write.path, waits);
    }
    if (entry.before.isFile()) {
        const timing::Stretch t("snapshot taken: kept");
        // Beside the manifest, numbered: "3 Hubble.ssc".
        entry.kept = QString::number(number) + QLatin1Char(' ') + QFileInfo(entry.path).fileName();
        const QString kept = folder + entry.kept;
        if (faults::fail() || !detail::hardLink(write.path, kept))
            writeFileAtomically(kept, copyOf(write.path, waits), waits);
    }
    return entry;
}

// The entry of a folder move that can happen: its folder is there (or is
// brought there by an earlier move of the action, in `arriving`) and its
// place is free. The applier never replaces, so a folder already at the
// place is not the one moved. None for any other move.
std::optional<Snapshot::Entry> possibleMove(const QDir &installation, const ChangeSet::FolderMove &move,
                                            QSet<QString> &arriving)
{
    const bool there = pathOccupied(move.from) || arriving.contains(move.from);
    if (!there || pathOccupied(move.to))
        return std::nullopt;
    arriving.insert(move.to);
    Snapshot::Entry entry;
    entry.isFile = false;
    entry.path = installation.relativeFilePath(move.from);
    entry.to = installation.relativeFilePath(move.to);
    return entry;
}

} // namespace

QString SnapshotStore::freshFolderName(const QDateTime &time) const
{
    // After every snapshot there is, even when the clock was set back or two
    // actions fall in one second.
    const QStringList existing = folders();
    QString base = time.toString(kStampFormat);
    if (!existing.isEmpty() && existing.last().left(15) >= base)
        base = existing.last().left(15);
    QString name = base;
    for (int n = 2; (!existing.isEmpty() && name <= existing.last()) || pathOccupied(m_root + name); ++n)
        name = base + QStringLiteral("-%1").arg(n, 2, 10, QLatin1Char('0'));
    return name;
}

void SnapshotStore::makeFolder(Snapshot &snapshot) const
{
    // The store's own folders (manager/, manager/backups/) are made as
    // needed and removed again with a snapshot that keeps nothing.
    for (QString folder = QFileInfo(QDir::cleanPath(m_root)).absoluteFilePath();
         !pathOccupied(folder) && folder.size() > QDir::cleanPath(m_installation).size();
         folder = QFileInfo(folder).absolutePath())
        snapshot.madeFolders.append(folder);
    const Phrase cannotCreate(texts::SnapshotNoFolder);
    if (faults::fail() || !QDir().mkpath(snapshot.folder)) {
        drop(snapshot);
        throw FileError(cannotWrite(snapshot.folder, cannotCreate), cannotCreate);
    }
}

void SnapshotStore::keepChanges(Snapshot &snapshot, const ChangeSet &changes) const
{
    const QDir installation(m_installation);
    QSet<QString> seen;
    QSet<QString> arriving;
    for (const ChangeSet::Change &change : changes.changes()) {
        if (const auto *write = std::get_if<ChangeSet::FileWrite>(&change)) {
            const QString path = installation.relativeFilePath(write->path);
            // Written twice in one action: what was there before the first write counts.
            if (seen.contains(path))
                continue;
            seen.insert(path);
            snapshot.entries.push_back(keepFile(snapshot.folder, *write, path, int(seen.size()), m_waits));
        } else if (std::optional<Snapshot::Entry> move =
                       possibleMove(installation, std::get<ChangeSet::FolderMove>(change), arriving)) {
            snapshot.entries.push_back(std::move(*move));
        }
    }
}

Snapshot SnapshotStore::take(const ChangeSet &changes, const QString &action) const
{
    Snapshot snapshot;
    snapshot.action = action;
    snapshot.time = QDateTime::currentDateTime();
    snapshot.folder = m_root + freshFolderName(snapshot.time) + QLatin1Char('/');
    makeFolder(snapshot);
    try {
        keepChanges(snapshot, changes);
        // Nothing the action does can change anything: no snapshot.
        if (snapshot.entries.empty()) {
            drop(snapshot);
            snapshot.folder.clear();
            return snapshot;
        }
        snapshot.complete = false;
        const timing::Stretch t("snapshot taken: manifest");
        writeManifest(snapshot);
    } catch (const FileError &e) {
        drop(snapshot);
        const Phrase reason = e.reasonPhrase().isEmpty() ? e.phrase() : e.reasonPhrase();
        throw FileError(cannotWrite(snapshot.folder, reason), reason);
    }
    return snapshot;
}

void SnapshotStore::drop(const Snapshot &snapshot) const
{
    if (!snapshot.folder.isEmpty())
        removeFolder(snapshot.folder);
    // The store's own folders are removed only while they are empty.
    for (const QString &folder : snapshot.madeFolders)
        removeName(folder, true);
}

void SnapshotStore::finish(Snapshot &snapshot, const ApplyResult *applied) const
{
    if (snapshot.folder.isEmpty())
        return; // nothing was kept: the action could change nothing
    bool changed = false;
    std::vector<Snapshot::Entry> done;
    for (Snapshot::Entry &entry : snapshot.entries) {
        if (entry.isFile) {
            {
                // A file the action wrote is known as the write left it.
                const timing::Stretch t("snapshot finished: states after");
                const FileState *written = nullptr;
                if (applied) {
                    const auto known = applied->written.constFind(entry.target);
                    written = known != applied->written.cend() ? &*known : nullptr;
                }
                const QString path = absolute(entry.path);
                entry.after = written ? written->refreshed(path, m_waits) : fileState(path, m_waits);
            }
            entry.afterKnown = true;
            // Only the files whose bytes changed are the action's.
            if (!entry.after.sameAs(entry.before)) {
                changed = true;
                done.push_back(entry);
            }
        } else if (pathOccupied(absolute(entry.to)) && !pathOccupied(absolute(entry.path))) {
            // Only the moves that happened: an add-on already in its place
            // is not moved, and a move may fail.
            changed = true;
            done.push_back(entry);
        }
    }
    snapshot.entries = std::move(done);
    if (!changed) {
        drop(snapshot);
        snapshot.folder.clear();
        return;
    }
    snapshot.complete = true;
    {
        const timing::Stretch t("snapshot finished: manifest");
        writeManifest(snapshot);
    }
    const timing::Stretch t("snapshot finished: pruned");
    prune();
}

bool SnapshotStore::rollBack(const Snapshot &snapshot) const
{
    if (snapshot.folder.isEmpty())
        return false;
    // A write cut off with the program leaves its temporary file beside the
    // file it was to replace (detail::temporaryName): it is removed too.
    // The names are compared here rather than by a name filter, which would
    // match them through a regular expression: its matcher keeps a stack per
    // thread, which the MinGW runtime frees wrongly when a thread other than
    // the window's ends, and this runs on an action's worker thread.
    for (const Snapshot::Entry &entry : snapshot.entries) {
        if (!entry.isFile)
            continue;
        const QFileInfo file(absolute(entry.path));
        const QString start = QFileInfo(detail::temporaryName(file.filePath(), QString())).fileName();
        for (const QString &name : QDir(file.absolutePath()).entryList(QDir::Files | QDir::Hidden)) {
            if (name.size() == start.size() + detail::kSuffixLength && name.startsWith(start, detail::nameCase()))
                removeName(file.absolutePath() + QLatin1Char('/') + name, false);
        }
    }
    // Only what really changed is put back (undoChanges).
    const bool putBack = undo(snapshot);
    drop(snapshot);
    return putBack;
}

ChangeSet SnapshotStore::undoChanges(const Snapshot &snapshot) const
{
    ChangeSet changes;
    for (auto it = snapshot.entries.rbegin(); it != snapshot.entries.rend(); ++it) {
        const Snapshot::Entry &entry = *it;
        const QString path = absolute(entry.path);
        if (!entry.isFile) {
            // A folder that is where the action put it goes back; one in
            // its old place stops the undo rather than being merged into.
            const QString to = absolute(entry.to);
            if (pathOccupied(to))
                changes.moveFolder(to, path, displayPath(path));
            continue;
        }
        if (fileState(path, m_waits).sameAs(entry.before))
            continue;
        if (entry.before.isFile())
            changes.writeFile(path, copyOf(snapshot.folder + entry.kept, m_waits));
        else
            changes.removeFile(path);
    }
    return changes;
}

QStringList SnapshotStore::stillChanged(const Snapshot &snapshot) const
{
    QStringList lines;
    for (const Snapshot::Entry &entry : snapshot.entries) {
        const QString path = absolute(entry.path);
        if (entry.isFile) {
            FileState now;
            try {
                now = fileState(path, m_waits);
            } catch (const FileError &) {
                now.kind = FileState::Kind::Other; // unreadable: not what it was
            }
            if (!now.sameAs(entry.before))
                lines << displayPath(path);
        } else if (pathOccupied(absolute(entry.to)) && !pathOccupied(path)) {
            lines << displayPath(path) + QStringLiteral(" -> ") + displayPath(absolute(entry.to));
        }
    }
    return lines;
}

std::optional<Snapshot> SnapshotStore::interrupted() const
{
    const QStringList names = folders();
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        std::optional<Snapshot> found = readManifest(m_root + *it + QLatin1Char('/'));
        if (found && !found->complete)
            return found;
    }
    return std::nullopt;
}

void SnapshotStore::writeManifest(const Snapshot &snapshot) const
{
    // Made as bytes, line by line: it is written twice in every action.
    QByteArray text;
    text.reserve(512 + qsizetype(snapshot.entries.size()) * 224);
    text += QByteArray(kHeader.data(), kHeader.size()) + '\n';
    text += "action\t" + snapshot.action.toUtf8() + '\n';
    text += "time\t" + snapshot.time.toString(Qt::ISODate).toUtf8() + '\n';
    text += "folder\t" + QDir::cleanPath(m_installation).toUtf8() + '\n';
    // "running" until the action's last change is made: a snapshot still
    // running at the next start belongs to an action that was cut off.
    text += snapshot.complete ? "status\tcomplete\n" : "status\trunning\n";
    text += "# file <path> | <before: none, or size, time (ms), SHA-256 or - when too large> | <after> | <kept as>\n"
            "# move <from> | <to>\n";
    for (const Snapshot::Entry &entry : snapshot.entries) {
        if (entry.isFile) {
            text += "file\t" + entry.path.toUtf8() + '\t' + stateText(entry.before) + '\t'
                + (entry.afterKnown ? stateText(entry.after) : QByteArrayLiteral("pending")) + '\t'
                + entry.kept.toUtf8() + '\n';
        } else {
            text += "move\t" + entry.path.toUtf8() + '\t' + entry.to.toUtf8() + '\n';
        }
    }
    const QString path = snapshot.folder + kManifest;
    writeFileAtomically(path, text, m_waits);
    // Remembered as the program will read it back.
    bool regular = false;
    if (const std::optional<ExactLook> look = ExactLook::of(path, &regular))
        manifestMemory().remember(path, *look, text);
}

std::optional<Snapshot> SnapshotStore::readManifest(const QString &folder) const
{
    return *manifest(folder);
}

ParsedManifest SnapshotStore::manifest(const QString &folder) const
{
    // A folder without a manifest is not a snapshot; one whose manifest cannot
    // be read throws, so that no older snapshot is taken for the newest.
    const QString path = folder + kManifest;
    bool regular = false;
    const std::optional<ExactLook> look = ExactLook::of(path, &regular);
    if (!regular)
        return std::make_shared<const std::optional<Snapshot>>();
    if (look) {
        if (ParsedManifest known = manifestMemory().recall(path, *look, folder))
            return known;
    }
    // The look is taken before the read: a manifest replaced in between is
    // cached under its old look, and read again next time.
    const QByteArray bytes = readWholeFile(path, kMaxFileSize, m_waits);
    auto parsed = std::make_shared<const std::optional<Snapshot>>(parseManifest(folder, bytes));
    if (look)
        manifestMemory().remember(path, *look, bytes, parsed);
    return parsed;
}

std::optional<Snapshot> SnapshotStore::newest() const
{
    const QStringList names = folders();
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        // An action that never finished (the program was ended during it) is
        // put back at the next start; one that could not be put back is
        // completed then, and counts like any other.
        std::optional<Snapshot> found = readManifest(m_root + *it + QLatin1Char('/'));
        if (found && found->complete)
            return found;
    }
    return std::nullopt;
}

QStringList SnapshotStore::changedSince(const Snapshot &snapshot) const
{
    QStringList changed;
    for (const Snapshot::Entry &entry : snapshot.entries) {
        if (!entry.isFile || !entry.afterKnown)
            continue;
        const QString path = absolute(entry.path);
        FileState now;
        try {
            now = fileState(path, m_waits);
        } catch (const FileError &) {
            changed << path;
            continue;
        }
        // A file already back as it was before the action (an undo that
        // stopped part-way put it back) holds no newer change.
        if (!now.sameAs(entry.after) && !now.sameAs(entry.before))
            changed << path;
    }
    return changed;
}

bool SnapshotStore::undo(const Snapshot &snapshot) const
{
    const ChangeSet changes = undoChanges(snapshot);
    applyUndo(changes, m_waits);
    removeFolder(snapshot.folder);
    return !changes.isEmpty();
}

ApplyResult applyUndo(const ChangeSet &changes, WaitObserver *waits)
{
    ApplyResult result = apply(changes, waits);
    if (!result.failedMoves.empty()) {
        const FailedMove &move = result.failedMoves.front();
        throw FileError(Phrase(texts::CannotMoveFolderBack, move.name, move.reason), move.reason);
    }
    return result;
}

void SnapshotStore::prune() const
{
    QStringList names = folders();
    // The saved files of each snapshot, newest first.
    qint64 total = 0;
    int kept = 0;
    bool full = false;
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        const QString folder = m_root + *it + QLatin1Char('/');
        qint64 bytes = 0;
        try {
            const timing::Stretch t("snapshot finished: pruned: manifests read");
            if (const ParsedManifest snapshot = manifest(folder); *snapshot) {
                for (const Snapshot::Entry &entry : (*snapshot)->entries)
                    bytes += entry.isFile && entry.before.isFile() ? entry.before.size : 0;
            }
        } catch (const FileError &) {
            // Unreadable now: counted as keeping no bytes, so that it is not
            // deleted for being unreadable.
        }
        // Once one snapshot is beyond the limits, every older one is deleted
        // too.
        full = full || (kept > 0 && (kept >= m_limits.count || total + bytes > m_limits.bytes));
        if (!full) {
            ++kept;
            total += bytes;
        } else {
            const timing::Stretch t("snapshot finished: pruned: removed");
            removeFolder(folder);
        }
    }
}

} // namespace ocm::files
