/*
 * Finds out which add-ons are present and switched on, and switches them in one of two ways: a
 * folder moves between its active and its parked place, or the "Ending" markers in a file gain or
 * lose a leading "#". The Detect functions turn what is on disk into a CheckState, and
 * MoveFolderAddon and ApplyEndingSwitch carry a CheckState back to disk.
 */
#include "addons/switching.h"

#include "platform/linelist.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#if defined(Q_OS_UNIX)
#include <fcntl.h>
#include <unistd.h>
#endif

namespace ocm::addons {

namespace {

const QString kCommented = QStringLiteral("#Ending");
const QString kActive = QStringLiteral("Ending");

// Something of that name is there, a dangling link included.
bool occupied(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

} // namespace

bool fileExists(const QString &path)
{
    return QFileInfo(path).isFile();
}

bool moveFolder(const QString &from, const QString &to)
{
#if defined(Q_OS_LINUX) && defined(RENAME_NOREPLACE)
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    // The kernel refuses to replace an existing target, with no window
    // between a check and the move.
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return true;
    // Any other error, such as EEXIST for an occupied target, is final and must not reach the
    // plain rename below.
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // The file system cannot do that: check, then move. A plain rename would
    // also replace an empty folder, so the check comes first.
    if (occupied(to))
        return false;
    return ::rename(source.constData(), target.constData()) == 0;
#else
    if (occupied(to))
        return false;
    return QDir().rename(from, to);
#endif
}

QString switchEndings(QString text, bool checked)
{
    // Uncommenting first brings the markers to one form, so "#Ending" does not grow into
    // "##Ending": when checked, it becomes "Ending" and then "#Ending" again.
    text.replace(kCommented, kActive);
    if (checked)
        text.replace(kActive, kCommented);
    return text;
}

void DetectFolderAddon(CheckState &box, const QString &exeDir, const AddonRow &row)
{
    const QString active = activeFilePath(exeDir, row);
    const bool present = fileExists(active) || fileExists(parkedFilePath(exeDir, row));
    if (present) {
        box.enabled = true;
        // With a file in both places the active one decides, so the box is checked.
        box.checked = fileExists(active);
    } else {
        box.checked = false;
        box.enabled = false;
        if (row.downloadLabel)
            box.downloadVisible = true;
    }
}

void MoveFolderAddon(const CheckState &box, const QString &exeDir, const AddonRow &row)
{
    const QString active = activeFolderPath(exeDir, row);
    const QString parked = parkedFolderPath(exeDir, row);
    // For an add-on already in the wanted place the source folder is missing, so the move fails
    // and changes nothing.
    if (box.checked)
        moveFolder(parked, active);
    else
        moveFolder(active, parked);
}

void DetectEndingSwitch(CheckState &box, const QString &exeDir, const AddonRow &row)
{
    const QString file = activeFilePath(exeDir, row);
    if (!fileExists(file)) {
        box.enabled = false;
        return;
    }
    const platform::LineList list = platform::LineList::load(file);
    bool commented = false;
    for (qsizetype i = 0; i < list.count() && !commented; ++i)
        commented = list.line(i).contains(kCommented);
    // Checked means commented out, and one commented marker is enough. The enabled flag keeps the
    // value the caller gave it.
    box.checked = commented;
}

void ApplyEndingSwitch(const CheckState &box, const QString &exeDir, const AddonRow &row)
{
    if (!box.enabled)
        return;
    const QString file = activeFilePath(exeDir, row);
    platform::LineList list = platform::LineList::load(file);
    list.setText(switchEndings(list.text(), box.checked));
    list.save(file);
}

} // namespace ocm::addons
