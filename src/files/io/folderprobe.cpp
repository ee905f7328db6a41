#include "files/io/folderprobe.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace ocm::files {

FolderProbe probeFolder(const QString &folder)
{
    // A name of its own for each copy of the program, so that two copies
    // starting at once do not take each other's file for a refusal.
    QFile probe(QDir(folder).filePath(
        QStringLiteral(".orrerium-config-manager-probe-%1.tmp").arg(QCoreApplication::applicationPid())));
    if (!probe.open(QIODevice::WriteOnly))
        return {false, probe.errorString()};
    probe.close();
    probe.remove();
    return {};
}

} // namespace ocm::files
