#include <QByteArray>
#include <QFile>

// The process's memory map: a line for each mapping, the file's path last.
QByteArray loadedLibraries()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) ? maps.readAll() : QByteArray("(no /proc/self/maps)\n");
}
