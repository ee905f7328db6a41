// The executable readers: the version resource, and what an image says of
// itself (its machine, its manifest and the execution level that asks for).
// Any bytes give an answer, never a fault.
#include <cstdint>

#include "files/formats/fileversion.h"
#include "files/formats/peimage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // A copy of exactly `size` bytes, so that any read past the end is caught.
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    // The last two bytes, which an image does not need, stand for the user's
    // language, so that every way of choosing a language is tried.
    const quint16 userLanguage = size >= 2 ? quint16(data[size - 2] | (data[size - 1] << 8)) : 0x0409;
    const auto info = ocm::files::readVersionResource(bytes, userLanguage);
    if (info.status != ocm::files::VersionInfo::Status::Found && (info.major || info.minor))
        __builtin_trap();

    const ocm::files::PeFacts facts = ocm::files::readPeFacts(bytes, userLanguage);
    if (facts.machine == ocm::files::PeFacts::Machine::NotAnImage && facts.manifest)
        __builtin_trap();
    // The manifest as found, and the bytes themselves as one.
    ocm::files::requestedExecutionLevel(facts.manifest.value_or(bytes));
    return 0;
}
