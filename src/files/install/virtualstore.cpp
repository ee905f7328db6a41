/*
 * Maps paths below the installation folder to its counterpart in the store by text alone, then
 * chooses between the two. copyOf() does this for files; hasCopy(), readPath() and writePath()
 * rest on it, and redirectWrites() applies writePath() to a change set. The choice follows the two
 * flags set at construction and whether a regular file lies at the counterpart; the disk is asked
 * at each call, so an answer can change once a copy is made.
 */
#include "files/install/virtualstore.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include "files/io/fileio.h"
#include "files/io/paths.h"
#include "files/undo/changeset.h"

namespace ocm::files {

bool runsVirtualized(const PeFacts &facts)
{
    if (facts.machine != PeFacts::Machine::X86)
        return false;
    return !facts.manifest || requestedExecutionLevel(*facts.manifest).isEmpty();
}

// Without a store folder m_virtualized stays false, so writeFolder() can put m_storeFolder in
// front unchecked.
VirtualStore::VirtualStore(const QString &folder, const QString &storeFolder, bool virtualized, bool folderWritable)
    : m_folder(withTrailingSlash(QDir::cleanPath(folder))),
      m_storeFolder(withTrailingSlash(QDir::cleanPath(storeFolder))),
      m_virtualized(virtualized && !storeFolder.isEmpty()), m_folderWritable(folderWritable)
{}

QString VirtualStore::counterpart(const QString &root, const QString &folder)
{
    // Windows' separators on every system: the path is a Windows one.
    const QString clean = QDir::cleanPath(QString(folder).replace(QLatin1Char('\\'), QLatin1Char('/')));
    if (clean.size() < 2 || clean.at(1) != QLatin1Char(':') || !clean.at(0).isLetter())
        return {};
    // "C:/Program Files/Orrerium" leaves "/Program Files/Orrerium" after mid(2); the doubled slash
    // where it meets `root` is cleaned away.
    return withTrailingSlash(QDir::cleanPath(root + QLatin1Char('/') + clean.mid(2)));
}

QString VirtualStore::copyOf(const QString &path) const
{
    if (m_storeFolder.isEmpty())
        return {};
    const QString clean = QDir::cleanPath(path);
    // m_folder ends in "/", so a neighbour such as C:/Sim2/a does not pass for a file of C:/Sim/.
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
    // An existing copy wins even in a writable folder: readPath() would go on returning the copy
    // and hide what was saved beside it.
    if (!copy.isEmpty() && (!m_folderWritable || isRegularFile(copy)))
        return copy;
    return path;
}

QString VirtualStore::writeFolder(const QString &dir) const
{
    if (!m_virtualized || m_folderWritable)
        return dir;
    // The added slash lets the installation folder itself match, which gives m_storeFolder.
    const QString clean = withTrailingSlash(QDir::cleanPath(dir));
    if (!clean.startsWith(m_folder, Qt::CaseInsensitive))
        return dir;
    return m_storeFolder + clean.mid(m_folder.size());
}

void VirtualStore::redirectWrites(ChangeSet &changes) const
{
    if (!m_virtualized)
        return;
    changes.rewriteWrites([this](ChangeSet::FileWrite &write) {
        const QString to = writePath(write.path);
        if (to == write.path)
            return true;
        // The copy is compared with the file the simulator reads now.
        if (!isRegularFile(to))
            write.firstCopyOf = write.path;
        // Set only after firstCopyOf has taken the old path, which is lost here.
        write.path = to;
        write.readAs.reset();
        return true;
    });
}

bool VirtualStore::hasCopies() const
{
    if (m_storeFolder.isEmpty())
        return false;
    // Hidden and system files count too; one file is enough, so nothing is counted.
    QDirIterator it(m_storeFolder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    return it.hasNext();
}

} // namespace ocm::files
