#include "files/install/virtualstore.h"

#include <QStandardPaths>

#include "files/errors.h"
#include "files/io/fileio.h"

namespace ocm::files {

QString VirtualStore::storeFolderOf(const QString &folder)
{
    // The user's local application data, where Windows keeps VirtualStore
    // (FOLDERID_LocalAppData).
    const QString localAppData = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (localAppData.isEmpty())
        return {};
    return counterpart(localAppData + QStringLiteral("/VirtualStore"), folder);
}

PeFacts VirtualStore::programFacts(const QString &exe)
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
    return facts;
}

} // namespace ocm::files
