#include "files/formats/fileversion.h"

#include "files/formats/peimage_p.h"

namespace ocm::files {
namespace {

using detail::ByteView;
using detail::PeImage;

constexpr quint32 kResourceTypeVersion = 16; // RT_VERSION
constexpr quint32 kVersionInfoName = 1;      // VS_VERSION_INFO
constexpr quint32 kFixedInfoSignature = 0xFEEF04BD;
constexpr quint32 kFixedInfoSize = 52; // sizeof(VS_FIXEDFILEINFO)

// The fixed file information is the value of the root block VS_VERSIONINFO:
// wLength, wValueLength, wType, the zero-terminated UTF-16 key, padding to a
// 32-bit boundary, then the value.
VersionInfo readFixedInfo(const ByteView &data)
{
    VersionInfo info;
    info.status = VersionInfo::Status::NoFixedInfo;

    const auto blockLength = data.u16(0);
    const auto valueLength = data.u16(2);
    if (!blockLength || !valueLength)
        return info;
    const ByteView block = data.sub(0, qMin<quint64>(*blockLength, data.size()));

    quint64 pos = 6;
    for (;;) {
        const auto ch = block.u16(pos);
        if (!ch)
            return info;
        pos += 2;
        if (*ch == 0)
            break;
    }
    const quint64 value = (pos + 3) & ~quint64(3);
    if (*valueLength < kFixedInfoSize || !block.contains(value, kFixedInfoSize))
        return info;
    if (*block.u32(value) != kFixedInfoSignature)
        return info;

    const quint32 mostSignificant = *block.u32(value + 8);
    const quint32 leastSignificant = *block.u32(value + 12);
    info.status = VersionInfo::Status::Found;
    info.major = quint16(mostSignificant >> 16);
    info.minor = quint16(mostSignificant & 0xFFFF);
    info.release = quint16(leastSignificant >> 16);
    info.build = quint16(leastSignificant & 0xFFFF);
    return info;
}

VersionInfo readVersion(detail::ImageSource &source, quint16 userLanguage)
{
    PeImage image(source);
    if (!image.load())
        return {};
    // The name VS_VERSION_INFO is the one Windows asks for; another first
    // name is taken when it is missing.
    const auto data = detail::findResource(image, kResourceTypeVersion, kVersionInfoName,
                                           detail::NameFallback::FirstName, userLanguage);
    if (!data)
        return {};
    return readFixedInfo(*data);
}

} // namespace

VersionInfo readVersionResource(const QByteArray &fileBytes, quint16 userLanguage)
{
    detail::ImageSource source(ByteView(fileBytes.constData(), quint64(fileBytes.size())));
    return readVersion(source, userLanguage);
}

VersionInfo readVersionResource(const QString &path, quint16 userLanguage)
{
    VersionInfo info;
    if (!detail::readExecutable(path, [&](detail::ImageSource &source) { info = readVersion(source, userLanguage); }))
        return {};
    return info;
}

} // namespace ocm::files
