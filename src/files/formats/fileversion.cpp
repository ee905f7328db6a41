#include "files/formats/fileversion.h"

#include <optional>
#include <vector>

#include "files/errors.h"
#include "files/io/fileio.h"

namespace ocm::files {
namespace {

// Larger files are not taken for executables of the simulator.
constexpr qint64 kMaxExecutableSize = 512LL * 1024 * 1024;

constexpr quint32 kPeSignature = 0x00004550; // "PE\0\0"
constexpr quint16 kMagicPe32 = 0x10B;
constexpr quint16 kMagicPe32Plus = 0x20B;
constexpr quint32 kResourceDirectoryIndex = 2;
constexpr quint32 kResourceTypeVersion = 16; // RT_VERSION
constexpr quint32 kVersionInfoName = 1;      // VS_VERSION_INFO
constexpr quint32 kFixedInfoSignature = 0xFEEF04BD;
constexpr quint32 kFixedInfoSize = 52; // sizeof(VS_FIXEDFILEINFO)
constexpr quint32 kSubdirectoryFlag = 0x80000000u;
constexpr quint32 kLanguageNeutral = 0x0000;
constexpr quint32 kLanguageEnglishUs = 0x0409;
constexpr quint32 kPrimaryLanguageMask = 0x03FF;

// Little-endian reads that never leave the buffer. All offsets are 64 bits
// wide so that adding two 32-bit fields of the file cannot wrap around.
class ByteView
{
public:
    ByteView(const char *data, quint64 size) : m_data(reinterpret_cast<const uchar *>(data)), m_size(size) {}

    quint64 size() const { return m_size; }

    bool contains(quint64 offset, quint64 length) const { return offset <= m_size && length <= m_size - offset; }

    std::optional<quint16> u16(quint64 offset) const
    {
        if (!contains(offset, 2))
            return std::nullopt;
        return quint16(m_data[offset] | (m_data[offset + 1] << 8));
    }

    std::optional<quint32> u32(quint64 offset) const
    {
        if (!contains(offset, 4))
            return std::nullopt;
        return quint32(m_data[offset]) | (quint32(m_data[offset + 1]) << 8) | (quint32(m_data[offset + 2]) << 16)
            | (quint32(m_data[offset + 3]) << 24);
    }

    // Only called with a range that contains() accepted.
    ByteView sub(quint64 offset, quint64 length) const
    {
        return ByteView(reinterpret_cast<const char *>(m_data + offset), length);
    }

private:
    const uchar *m_data;
    quint64 m_size;
};

struct Section
{
    quint64 virtualAddress;
    quint64 rawSize;
    quint64 rawOffset;
};

// The parts of a PE image that lead to its resources: the section table and
// the resource entry of the data directories.
class PeImage
{
public:
    explicit PeImage(const ByteView &bytes) : m_bytes(bytes) {}

    // False when the bytes are not a PE image or it has no resource directory.
    bool load()
    {
        if (m_bytes.u16(0) != quint16(0x5A4D)) // "MZ"
            return false;
        const auto peOffset = m_bytes.u32(0x3C);
        if (!peOffset || m_bytes.u32(*peOffset) != kPeSignature)
            return false;

        const quint64 fileHeader = quint64(*peOffset) + 4;
        const auto sectionCount = m_bytes.u16(fileHeader + 2);
        const auto optionalSize = m_bytes.u16(fileHeader + 16);
        if (!sectionCount || !optionalSize)
            return false;

        const quint64 optionalHeader = fileHeader + 20;
        const auto magic = m_bytes.u16(optionalHeader);
        quint64 countField = 0;
        if (magic == kMagicPe32)
            countField = 92;
        else if (magic == kMagicPe32Plus)
            countField = 108;
        else
            return false;
        const quint64 directories = countField + 4;

        const auto directoryCount = m_bytes.u32(optionalHeader + countField);
        const quint64 resourceEntry = directories + 8 * kResourceDirectoryIndex;
        if (!directoryCount || *directoryCount <= kResourceDirectoryIndex || resourceEntry + 8 > *optionalSize)
            return false;
        const auto resourceRva = m_bytes.u32(optionalHeader + resourceEntry);
        const auto resourceSize = m_bytes.u32(optionalHeader + resourceEntry + 4);
        if (!resourceRva || !resourceSize || *resourceRva == 0 || *resourceSize == 0)
            return false;
        m_resourceRva = *resourceRva;

        const quint64 sectionTable = optionalHeader + *optionalSize;
        if (!m_bytes.contains(sectionTable, quint64(*sectionCount) * 40))
            return false;
        m_sections.reserve(*sectionCount);
        for (quint64 i = 0; i < *sectionCount; ++i) {
            const quint64 header = sectionTable + i * 40;
            m_sections.push_back(
                Section{*m_bytes.u32(header + 12), *m_bytes.u32(header + 16), *m_bytes.u32(header + 20)});
        }
        return true;
    }

    // The file bytes at a relative virtual address, when the whole range lies
    // in the raw data of one section and inside the file.
    std::optional<ByteView> at(quint64 rva, quint64 length) const
    {
        for (const Section &s : m_sections) {
            if (rva < s.virtualAddress || rva - s.virtualAddress >= s.rawSize)
                continue;
            const quint64 inSection = rva - s.virtualAddress;
            if (length > s.rawSize - inSection)
                return std::nullopt;
            const quint64 offset = s.rawOffset + inSection;
            if (!m_bytes.contains(offset, length))
                return std::nullopt;
            return m_bytes.sub(offset, length);
        }
        return std::nullopt;
    }

    // The bytes at an offset inside the resource directory.
    std::optional<ByteView> resource(quint64 offset, quint64 length) const
    {
        return at(m_resourceRva + offset, length);
    }

private:
    ByteView m_bytes;
    quint64 m_resourceRva = 0;
    std::vector<Section> m_sections;
};

struct DirectoryEntry
{
    quint32 name;
    quint32 target;
};

// The entries of the resource directory at the given offset, in file order.
// The count fields are 16 bits each, so a directory has at most 131070
// entries; reading stops at the first entry outside the file.
std::vector<DirectoryEntry> directoryEntries(const PeImage &image, quint64 offset)
{
    std::vector<DirectoryEntry> entries;
    const auto header = image.resource(offset, 16);
    if (!header)
        return entries;
    const quint64 count = quint64(*header->u16(12)) + *header->u16(14);
    for (quint64 i = 0; i < count; ++i) {
        const auto entry = image.resource(offset + 16 + i * 8, 8);
        if (!entry)
            break;
        entries.push_back(DirectoryEntry{*entry->u32(0), *entry->u32(4)});
    }
    return entries;
}

bool isSubdirectory(const DirectoryEntry &e)
{
    return (e.target & kSubdirectoryFlag) != 0;
}

quint64 targetOffset(const DirectoryEntry &e)
{
    return e.target & ~kSubdirectoryFlag;
}

// The language Windows reads a resource in: the language-neutral one, the
// user's language, the user's primary language alone, English (United States),
// and when none of these is there the first in the file. A name entry (a
// string instead of a number) matches none of them.
std::optional<DirectoryEntry> chooseLanguage(const std::vector<DirectoryEntry> &languages, quint16 userLanguage)
{
    const quint32 preferred[] = {kLanguageNeutral, userLanguage, quint32(userLanguage) & kPrimaryLanguageMask,
                                 kLanguageEnglishUs};
    for (const quint32 wanted : preferred) {
        for (const DirectoryEntry &e : languages) {
            if (e.name == wanted)
                return e;
        }
    }
    if (languages.empty())
        return std::nullopt;
    return languages.front();
}

// The version resource is found by type, then name, then language, exactly
// three levels deep; a directory that points back at itself or at a parent
// therefore cannot make the walk go round.
std::optional<ByteView> findVersionData(const PeImage &image, quint16 userLanguage)
{
    std::optional<DirectoryEntry> type;
    for (const DirectoryEntry &e : directoryEntries(image, 0)) {
        if (e.name == kResourceTypeVersion) {
            type = e;
            break;
        }
    }
    if (!type || !isSubdirectory(*type))
        return std::nullopt;

    // The name VS_VERSION_INFO (1) is the one Windows asks for; another first
    // name is taken when it is missing.
    const auto names = directoryEntries(image, targetOffset(*type));
    if (names.empty())
        return std::nullopt;
    DirectoryEntry name = names.front();
    for (const DirectoryEntry &e : names) {
        if (e.name == kVersionInfoName) {
            name = e;
            break;
        }
    }
    if (!isSubdirectory(name))
        return std::nullopt;

    const auto language = chooseLanguage(directoryEntries(image, targetOffset(name)), userLanguage);
    if (!language || isSubdirectory(*language))
        return std::nullopt;

    const auto dataEntry = image.resource(targetOffset(*language), 16);
    if (!dataEntry)
        return std::nullopt;
    const quint32 dataRva = *dataEntry->u32(0);
    const quint32 dataSize = *dataEntry->u32(4);
    if (dataSize == 0)
        return std::nullopt;
    // A resource whose bytes are not in the file is present but unreadable.
    if (const auto data = image.at(dataRva, dataSize))
        return data;
    return ByteView(nullptr, 0);
}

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

} // namespace

VersionInfo readVersionResource(const QByteArray &fileBytes, quint16 userLanguage)
{
    PeImage image(ByteView(fileBytes.constData(), quint64(fileBytes.size())));
    if (!image.load())
        return {};
    const auto data = findVersionData(image, userLanguage);
    if (!data)
        return {};
    return readFixedInfo(*data);
}

VersionInfo readVersionResource(const QString &path, quint16 userLanguage)
{
    if (path.isEmpty())
        return {};
    // The checked read path: only a regular file, never waiting on a pipe.
    QByteArray bytes;
    try {
        bytes = readWholeFile(path, kMaxExecutableSize);
    } catch (const FileError &) {
        return {};
    }
    return readVersionResource(bytes, userLanguage);
}

} // namespace ocm::files
