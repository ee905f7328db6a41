#include "files/install/installation.h"

#include <QDir>
#include <QFileInfo>

#include "files/io/fileio.h"
#include "files/io/pathcase.h"
#include "files/io/paths.h"
#include "files/system/elevation.h"

namespace ocm::files {

namespace {

// The folders below the installation folder that the actions write in, each
// judged at start when it is there (one that is not yet is made in a folder
// judged before it): the action lock and the undo snapshots, the parking
// folder, and the folders the add-on folders are moved out of, where the
// catalogues and the Lua tools lie too. The folders deeper down (each
// catalogue's, the Lua tools') are not asked at start: they are as many as
// the add-ons, nearly always take their rights from these, and the applier
// checks every file's folder before an action changes anything.
constexpr const char *kJudgedFolders[] = {"manager/", "manager/backups/", "temp/", "extras/", "extras-standard/"};

} // namespace

Installation::Installation(const QString &folder) : m_folder(withTrailingSlash(folder))
{
    m_store = VirtualStore(m_folder, QString(), false, true);
}

Installation Installation::find(const QString &folder)
{
    Installation found(folder);
    // The simulator itself is looked for in the folder alone.
    Simulator &simulator = found.m_simulator;
    const QString educational = found.path(QLatin1String(kEducationalProgram));
    const QString standard = found.path(QLatin1String(kStandardProgram));
    if (isRegularFile(educational)) {
        simulator.edition = Simulator::Edition::Educational;
        simulator.program = educational;
    } else if (isRegularFile(standard)) {
        simulator.edition = Simulator::Edition::Standard;
        simulator.program = standard;
    }
    found.m_found =
        simulator.edition != Simulator::Edition::None && isRegularFile(found.path(QLatin1String(kConfigFile)));
    if (!found.m_found)
        return found; // the program ends: nothing more is asked
    simulator.facts = VirtualStore::programFacts(simulator.program);
    found.m_virtualized = runsVirtualized(simulator.facts);
    found.m_store =
        VirtualStore(found.m_folder, VirtualStore::storeFolderOf(found.m_folder), found.m_virtualized, true);
    found.judgeAccess();
    return found;
}

void Installation::judgeAccess()
{
    m_access = {};
    const bool elevated = runsElevated();
    const FolderAccess root = folderAccess(m_folder);
    m_store = VirtualStore(m_folder, m_store.storeFolder(), m_virtualized, root.writable);
    if (!root.writable) {
        m_access.remedy = remedyFor(root, elevated);
        // The simulator's writes, and the program's, go to its VirtualStore.
        if (m_store.refusesMoves()) {
            m_access.redirected = true;
            return;
        }
        m_access.refusedFolder = QDir::cleanPath(m_folder);
        m_access.reason = root.reason;
        return;
    }
    for (const char *relative : kJudgedFolders) {
        const QString dir = path(QLatin1String(relative));
        if (!QFileInfo(dir).isDir())
            continue;
        const FolderAccess access = folderAccess(dir);
        if (access.writable)
            continue;
        m_access.refusedFolder = QDir::cleanPath(dir);
        m_access.subfolder = true;
        m_access.reason = access.reason;
        m_access.remedy = remedyFor(access, elevated);
        return;
    }
}

QStringList Installation::simulatorPrograms() const
{
    return {path(QLatin1String(kStandardProgram)), path(QLatin1String(kEducationalProgram))};
}

QString Installation::path(const QString &relative) const
{
    return resolvePath(m_folder, relative);
}

QString Installation::readPath(const QString &relative) const
{
    return m_store.readPath(path(relative));
}

QString Installation::managerFolder() const
{
    return m_store.writeFolder(path(QStringLiteral("manager/")));
}

std::vector<ChangeSet::FolderMove> Installation::takeOutMovesHeldInStore(ChangeSet &changes) const
{
    if (!m_store.refusesMoves())
        return {};
    // A move whose folder is not there is skipped when applied, as anywhere.
    return changes.takeOutMoves([](const ChangeSet::FolderMove &move) { return pathOccupied(move.from); });
}

} // namespace ocm::files
