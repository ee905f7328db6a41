#include "files/install/virtualstore.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <qt_windows.h>

#include "files/errors.h"
#include "files/io/fileio.h"

namespace ocm::files {

bool canCreateFileIn(const QString &dir)
{
    // A name of its own each time, so that two copies of the program probing
    // at once do not take each other's file; Windows deletes it when its
    // handle closes, however the program ends.
    const QString name = QDir::toNativeSeparators(QDir::cleanPath(dir)) + QStringLiteral("\\.ocm-probe-")
        + QString::number(QRandomGenerator::global()->generate64(), 36);
    const HANDLE file =
        ::CreateFileW(reinterpret_cast<const wchar_t *>(name.utf16()), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                      FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    ::CloseHandle(file);
    return true;
}

VirtualStore VirtualStore::forProgram(const QString &exe)
{
    PeFacts facts = readPeFacts(exe);
    // Windows takes a manifest file beside the program only when the program
    // carries none of its own.
    if (!facts.manifest) {
        const QString beside = exe + QStringLiteral(".manifest");
        if (isRegularFile(beside)) {
            try {
                facts.manifest = readWholeFile(beside);
            } catch (const FileError &) {}
        }
    }
    // The user's local application data, where Windows keeps VirtualStore
    // (FOLDERID_LocalAppData).
    const QString localAppData = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (localAppData.isEmpty())
        return {};
    const QString folder = QFileInfo(exe).absolutePath();
    return VirtualStore(folder, counterpart(localAppData + QStringLiteral("/VirtualStore"), folder),
                        runsVirtualized(facts));
}

} // namespace ocm::files
