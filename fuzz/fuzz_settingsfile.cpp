// The settings file: any existing file can be read, and writing a key then
// reading it gives the value back, whatever the file held before.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>

#include "files/errors.h"
#include "files/formats/settingsfile.h"

using ocm::files::SettingsFile;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/ocm-fuzz-XXXXXX"));
    const QString path = dir.filePath(QStringLiteral("settings.cfg"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    SettingsFile settings(path);
    settings.readString(QStringLiteral("Main"), QStringLiteral("ExtrasDir1"));
    settings.readInteger(QStringLiteral("Main"), QStringLiteral("ScriptSystemAccessPolicy"), 0);
    settings.readBool(QStringLiteral("Spacecrafts"), QStringLiteral("Mir"));
    try {
        settings.writeString(QStringLiteral("Main"), QStringLiteral("Edit"), QStringLiteral("150"));
        settings.writeInteger(QStringLiteral("LuaTools"), QStringLiteral("DateFormat"), -1);
    } catch (const ocm::Error &) {
        return 0; // a refused write is an answer too
    }
    if (settings.readString(QStringLiteral("main"), QStringLiteral("EDIT")) != QLatin1String("150")
        || settings.readInteger(QStringLiteral("LuaTools"), QStringLiteral("DateFormat"), 7) != -1)
        __builtin_trap();
    return 0;
}
