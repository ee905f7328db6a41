// The executable version reader: any bytes give an answer, never a fault.
#include "platform/fileversion.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // A copy of exactly `size` bytes, so that any read past the end is caught.
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const auto info = ocm::platform::readVersionResource(bytes);
    if (info.status != ocm::platform::VersionInfo::Status::Found && (info.major || info.minor))
        __builtin_trap();
    return 0;
}
