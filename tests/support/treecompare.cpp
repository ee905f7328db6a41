/*
 * Turns folder trees into maps sorted by path, so that two states of a tree compare with == and a
 * mismatch can be named path by path. One map holds contents and feeds the difference text; the
 * other holds kinds, sizes and times, and so also shows changes that leave no content behind. Keys
 * are relative to the given folder, so trees in different places can be compared. The trace check
 * takes two stamp maps around a single access query.
 */
#include "support/treecompare.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include "files/io/folderprobe.h"
#include "support/sample.h"

namespace ocm::testsupport {

QMap<QString, QByteArray> snapshot(const QString &dir)
{
    QMap<QString, QByteArray> out;
    const QDir base(dir);
    // Hidden and System bring in dot files, pipes and dangling links, which would otherwise be
    // missing from the map unnoticed.
    QDirIterator it(dir, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        const QString relative = base.relativeFilePath(path);
        // The program's undo snapshots are not part of the installation,
        // whatever the letter case of the folders they are kept in.
        if (info.isDir()
            && (relative.compare(QLatin1String("manager"), Qt::CaseInsensitive) == 0
                || relative.startsWith(QLatin1String("manager/backups"), Qt::CaseInsensitive)))
            continue;
        if (relative.startsWith(QLatin1String("manager/backups/"), Qt::CaseInsensitive))
            continue;
        if (info.isDir())
            out.insert(relative + QLatin1Char('/'), QByteArray());
        else if (info.isFile())
            out.insert(relative, readFile(path));
        else // a pipe or a device: never opened
            out.insert(relative, QByteArrayLiteral("<special file>"));
    }
    return out;
}

QMap<QString, QString> treeStamps(const QString &dir)
{
    QMap<QString, QString> out;
    const QDir base(dir);
    const auto stamp = [](const QFileInfo &info) {
        return (info.isDir() ? QStringLiteral("folder ") : QStringLiteral("file %1 ").arg(info.size()))
            + info.fileTime(QFileDevice::FileModificationTime).toString(Qt::ISODateWithMs);
    };
    // The iterator does not give the folder itself, and a file made and removed directly in it
    // shows only in this time.
    out.insert(QString(), stamp(QFileInfo(dir)));
    QDirIterator it(dir, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        out.insert(base.relativeFilePath(path), stamp(it.fileInfo()));
    }
    return out;
}

bool folderAccessLeavesNoTrace()
{
    QTemporaryDir dir;
    const QMap<QString, QString> before = treeStamps(dir.path());
    // Stamps go down to the millisecond; without the pause a change right after the folder's
    // creation could leave an equal time.
    QThread::msleep(5);
    (void)files::folderAccess(dir.path());
    return treeStamps(dir.path()) == before;
}

QString treeDifference(const QMap<QString, QByteArray> &now, const QMap<QString, QByteArray> &before,
                       const QMap<QString, QByteArray> &after)
{
    QStringList keys = now.keys() + before.keys() + after.keys();
    keys.removeDuplicates();
    keys.sort();
    // value() gives an empty array for a missing key, so without the contains() test an absent
    // file would equal an empty one.
    const auto same = [](const QMap<QString, QByteArray> &a, const QMap<QString, QByteArray> &b, const QString &key) {
        return a.contains(key) == b.contains(key) && a.value(key) == b.value(key);
    };
    QStringList lines;
    for (const QString &key : keys) {
        // One mismatch is enough to list a path: with "x" now, "x" before and "y" after, the line
        // ends in "as before".
        if (same(now, before, key) && same(now, after, key))
            continue;
        lines << QStringLiteral("%1%2: %3")
                     .arg(key, now.contains(key) ? QString() : QStringLiteral(" (missing)"),
                          same(now, before, key)      ? QStringLiteral("as before")
                              : same(now, after, key) ? QStringLiteral("as after")
                                                      : QStringLiteral("neither"));
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace ocm::testsupport
