#include "support/treecompare.h"

#include "support/sample.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

namespace ocm::testsupport {

QMap<QString, QByteArray> snapshot(const QString &dir)
{
    QMap<QString, QByteArray> out;
    const QDir base(dir);
    QDirIterator it(dir, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        const QString relative = base.relativeFilePath(path);
        // The program's undo snapshots are not part of the installation,
        // whatever the letter case of the folders they are kept in.
        if (info.isDir() && (relative.compare(QLatin1String("manager"), Qt::CaseInsensitive) == 0
                             || relative.startsWith(QLatin1String("manager/backups"), Qt::CaseInsensitive)))
            continue;
        if (relative.startsWith(QLatin1String("manager/backups/"), Qt::CaseInsensitive))
            continue;
        if (info.isDir())
            out.insert(relative + QLatin1Char('/'), QByteArray());
        else if (info.isFile())
            out.insert(relative, readFile(path));
        else   // a pipe or a device: never opened
            out.insert(relative, QByteArrayLiteral("<special file>"));
    }
    return out;
}

} // namespace ocm::testsupport
