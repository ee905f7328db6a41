/*
 * Maps paths below a program's folder to their counterparts in a store folder, as Windows does
 * when it virtualizes an old 32-bit program, and decides which of the two applies. copyOf() does
 * the mapping; a read takes the copy when there is one, a write also when the program's folder
 * refuses new files. A store that is not virtualized hands paths back unchanged. The process
 * shares one store, which current() reads and setCurrent() assigns.
 */
#include "files/virtualstore.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include "files/fileio.h"

namespace ocm::files {
namespace {

QString withSlash(QString path)
{
    // An empty path stays empty: with a slash it would name the root, and isEmpty() could no
    // longer tell that there is no store folder.
    if (!path.isEmpty() && !path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

// The folder a new file of `path` would be made in: its own folder, or the
// first folder above it that exists when the folders in between do not.
QString existingFolderOf(const QString &path)
{
    QString dir = QFileInfo(path).absolutePath();
    while (!QFileInfo(dir).isDir()) {
        const QString up = QFileInfo(dir).absolutePath();
        // A root is its own parent, so a path on a missing drive would loop here for ever.
        if (up == dir)
            break;
        dir = up;
    }
    return dir;
}

VirtualStore &currentStore()
{
    static VirtualStore store;
    return store;
}

} // namespace

bool runsVirtualized(const PeFacts &facts)
{
    if (facts.machine != PeFacts::Machine::X86)
        return false;
    // Naming an execution level in the manifest opts a program out; a manifest without one does
    // not.
    return !facts.manifest || requestedExecutionLevel(*facts.manifest).isEmpty();
}

bool canCreateFileIn(const QString &dir)
{
    // A name of its own each time, so that two copies of the program probing
    // at once do not take each other's file.
    const QString probe =
        withSlash(dir) + QStringLiteral(".ocm-probe-") + QString::number(QRandomGenerator::global()->generate64(), 36);
    QFile file(probe);
    // The test is a real attempt to create a file; NewOnly makes it fail rather than empty a file
    // that is already there.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    file.close();
    file.remove();
    return true;
}

// Without a store folder the store is never virtualized, whatever the caller passes.
VirtualStore::VirtualStore(const QString &folder, const QString &storeFolder, bool virtualized)
    : m_folder(withSlash(QDir::cleanPath(folder))), m_storeFolder(withSlash(QDir::cleanPath(storeFolder))),
      m_virtualized(virtualized && !storeFolder.isEmpty())
{}

QString VirtualStore::counterpart(const QString &root, const QString &folder)
{
    // Windows' separators on every system: the path is a Windows one.
    const QString clean = QDir::cleanPath(QString(folder).replace(QLatin1Char('\\'), QLatin1Char('/')));
    // The drive is checked, then dropped: with root "/v", "C:\Games\X" becomes "/v/Games/X/". A
    // path without a drive letter, such as a network share, has no counterpart.
    if (clean.size() < 2 || clean.at(1) != QLatin1Char(':') || !clean.at(0).isLetter())
        return {};
    return withSlash(QDir::cleanPath(root + QLatin1Char('/') + clean.mid(2)));
}

QString VirtualStore::copyOf(const QString &path) const
{
    if (m_storeFolder.isEmpty())
        return {};
    const QString clean = QDir::cleanPath(path);
    // m_folder ends with a slash, so with "C:/Games/X/" a file in "C:/Games/X2" does not match,
    // and neither does the folder itself once cleaned.
    if (!clean.startsWith(m_folder, Qt::CaseInsensitive))
        return {};
    // Programs and libraries are never redirected.
    static const QStringList programs = {QStringLiteral("exe"), QStringLiteral("dll"), QStringLiteral("sys"),
                                         QStringLiteral("com"), QStringLiteral("bat"), QStringLiteral("cmd")};
    if (programs.contains(QFileInfo(clean).suffix(), Qt::CaseInsensitive))
        return {};
    return m_storeFolder + clean.mid(m_folder.size());
}

bool VirtualStore::hasCopy(const QString &path) const
{
    const QString copy = copyOf(path);
    return !copy.isEmpty() && isRegularFile(copy);
}

QString VirtualStore::readPath(const QString &path) const
{
    if (m_virtualized && hasCopy(path))
        return copyOf(path);
    return path;
}

QString VirtualStore::writePath(const QString &path) const
{
    if (!m_virtualized)
        return path;
    const QString copy = copyOf(path);
    if (copy.isEmpty())
        return path;
    // A copy that exists is written even where the folder accepts new files: readPath() prefers
    // it, so a write to `path` would not be read back.
    if (isRegularFile(copy) || !canCreateFileIn(existingFolderOf(path)))
        return copy;
    return path;
}

QString VirtualStore::writeFolder(const QString &dir) const
{
    if (!m_virtualized)
        return dir;
    const QString clean = withSlash(QDir::cleanPath(dir));
    if (!clean.startsWith(m_folder, Qt::CaseInsensitive))
        return dir;
    QString existing = clean;
    // Climbs to the nearest folder that exists, but no higher than m_folder.
    while (!QFileInfo(existing).isDir() && existing.size() > m_folder.size())
        existing = withSlash(QFileInfo(QDir::cleanPath(existing)).absolutePath());
    if (canCreateFileIn(existing))
        return dir;
    return m_storeFolder + clean.mid(m_folder.size());
}

bool VirtualStore::hasCopies() const
{
    if (m_storeFolder.isEmpty())
        return false;
    // Hidden and system files are listed only when asked for. One hit is enough, so the store is
    // not walked to its end.
    QDirIterator it(m_storeFolder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    return it.hasNext();
}

bool VirtualStore::refusesMove(const QString &from, const QString &to) const
{
    if (!m_virtualized)
        return false;
    for (const QString &end : {from, to}) {
        // One end that refuses new files is enough. Cleaning drops a trailing slash, with which
        // the folder being moved would be taken for its own parent.
        if (!canCreateFileIn(existingFolderOf(QDir::cleanPath(end))))
            return true;
    }
    return false;
}

const VirtualStore &VirtualStore::current()
{
    return currentStore();
}

void VirtualStore::setCurrent(const VirtualStore &store)
{
    // Assigned in place, so a reference got earlier from current() shows the new store.
    currentStore() = store;
}

} // namespace ocm::files
