// Language files: any bytes read as a language file give texts or defaults.
#include <cstdint>

#include "files/formats/languagefile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const auto lang = ocm::files::LanguageFile::fromBytes(bytes, "windows-1251");
    const QString def = QStringLiteral("default");
    for (const char *section : {"Main", "Strings", "Messages", ""}) {
        for (const char *key : {"Label19", "AppName", "Message1", ""}) {
            const QString value = lang.readString(QLatin1String(section), QLatin1String(key), def);
            // A value never begins or ends with white space.
            if (!value.isEmpty() && (value.front().unicode() <= ' ' || value.back().unicode() <= ' '))
                __builtin_trap();
        }
    }
    return 0;
}
