#include "files/formats/peimage.h"

#include <QXmlStreamReader>

#include "files/errors.h"
#include "files/formats/peimage_p.h"
#include "files/io/fileio.h"

namespace ocm::files {
namespace detail {
namespace {

constexpr quint32 kPeSignature = 0x00004550; // "PE\0\0"
constexpr quint16 kMagicPe32 = 0x10B;
constexpr quint16 kMagicPe32Plus = 0x20B;
constexpr quint32 kResourceDirectoryIndex = 2;
constexpr quint32 kSubdirectoryFlag = 0x80000000u;
constexpr quint32 kLanguageNeutral = 0x0000;
constexpr quint32 kLanguageEnglishUs = 0x0409;
constexpr quint32 kPrimaryLanguageMask = 0x03FF;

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

} // namespace

bool PeImage::load()
{
    if (m_bytes.u16(0) != quint16(0x5A4D)) // "MZ"
        return false;
    const auto peOffset = m_bytes.u32(0x3C);
    if (!peOffset || m_bytes.u32(*peOffset) != kPeSignature)
        return false;

    const quint64 fileHeader = quint64(*peOffset) + 4;
    const auto machine = m_bytes.u16(fileHeader);
    if (!machine)
        return false;
    m_machine = *machine;

    // From here on a damaged header only means that no resource is read.
    const auto sectionCount = m_bytes.u16(fileHeader + 2);
    const auto optionalSize = m_bytes.u16(fileHeader + 16);
    if (!sectionCount || !optionalSize)
        return true;

    const quint64 optionalHeader = fileHeader + 20;
    const auto magic = m_bytes.u16(optionalHeader);
    quint64 countField = 0;
    if (magic == kMagicPe32)
        countField = 92;
    else if (magic == kMagicPe32Plus)
        countField = 108;
    else
        return true;
    const quint64 directories = countField + 4;

    const auto directoryCount = m_bytes.u32(optionalHeader + countField);
    const quint64 resourceEntry = directories + 8 * kResourceDirectoryIndex;
    if (!directoryCount || *directoryCount <= kResourceDirectoryIndex || resourceEntry + 8 > *optionalSize)
        return true;
    const auto resourceRva = m_bytes.u32(optionalHeader + resourceEntry);
    const auto resourceSize = m_bytes.u32(optionalHeader + resourceEntry + 4);
    if (!resourceRva || !resourceSize || *resourceRva == 0 || *resourceSize == 0)
        return true;

    const quint64 sectionTable = optionalHeader + *optionalSize;
    if (!m_bytes.contains(sectionTable, quint64(*sectionCount) * 40))
        return true;
    m_sections.reserve(*sectionCount);
    for (quint64 i = 0; i < *sectionCount; ++i) {
        const quint64 header = sectionTable + i * 40;
        m_sections.push_back(Section{*m_bytes.u32(header + 12), *m_bytes.u32(header + 16), *m_bytes.u32(header + 20)});
    }
    m_resourceRva = *resourceRva;
    return true;
}

std::optional<ByteView> PeImage::at(quint64 rva, quint64 length) const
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

// A resource is found by type, then name, then language, exactly three
// levels deep; a directory that points back at itself or at a parent
// therefore cannot make the walk go round.
std::optional<ByteView> findResource(const PeImage &image, quint32 wantedType, quint32 wantedName,
                                     NameFallback fallback, quint16 userLanguage)
{
    std::optional<DirectoryEntry> type;
    for (const DirectoryEntry &e : directoryEntries(image, 0)) {
        if (e.name == wantedType) {
            type = e;
            break;
        }
    }
    if (!type || !isSubdirectory(*type))
        return std::nullopt;

    const auto names = directoryEntries(image, targetOffset(*type));
    if (names.empty())
        return std::nullopt;
    std::optional<DirectoryEntry> name;
    if (fallback == NameFallback::FirstName)
        name = names.front();
    for (const DirectoryEntry &e : names) {
        if (e.name == wantedName) {
            name = e;
            break;
        }
    }
    if (!name || !isSubdirectory(*name))
        return std::nullopt;

    const auto language = chooseLanguage(directoryEntries(image, targetOffset(*name)), userLanguage);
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

QByteArray readExecutable(const QString &path)
{
    // Larger files are not taken for executables.
    constexpr qint64 kMaxExecutableSize = 512LL * 1024 * 1024;
    if (path.isEmpty())
        return {};
    try {
        return readWholeFile(path, kMaxExecutableSize);
    } catch (const FileError &) {
        return {};
    }
}

} // namespace detail

namespace {

constexpr quint16 kMachineX86 = 0x014C;
constexpr quint16 kMachineX86_64 = 0x8664;
constexpr quint32 kResourceTypeManifest = 24; // RT_MANIFEST
// The manifest Windows reads when it starts a program
// (CREATEPROCESS_MANIFEST_RESOURCE_ID); 2 and 3 are for libraries.
constexpr quint32 kProcessManifestName = 1;

} // namespace

PeFacts readPeFacts(const QByteArray &fileBytes, quint16 userLanguage)
{
    PeFacts facts;
    detail::PeImage image(detail::ByteView(fileBytes.constData(), quint64(fileBytes.size())));
    if (!image.load())
        return facts;
    switch (image.machine()) {
    case kMachineX86:
        facts.machine = PeFacts::Machine::X86;
        break;
    case kMachineX86_64:
        facts.machine = PeFacts::Machine::X86_64;
        break;
    default:
        facts.machine = PeFacts::Machine::Other;
        break;
    }
    const auto data = detail::findResource(image, kResourceTypeManifest, kProcessManifestName,
                                           detail::NameFallback::None, userLanguage);
    if (data && data->size() > 0)
        facts.manifest = QByteArray(data->data(), qsizetype(data->size()));
    return facts;
}

PeFacts readPeFacts(const QString &path, quint16 userLanguage)
{
    return readPeFacts(detail::readExecutable(path), userLanguage);
}

QString requestedExecutionLevel(const QByteArray &manifest)
{
    // Element names are matched without their namespace: manifests put
    // trustInfo in the asm.v2 or the asm.v3 namespace, or in none.
    QXmlStreamReader xml(manifest);
    QString level;
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && level.isEmpty()
            && xml.name() == QLatin1String("requestedExecutionLevel"))
            level = xml.attributes().value(QLatin1String("level")).toString();
    }
    // Windows does not start a program whose manifest is not well-formed.
    if (xml.hasError())
        return {};
    return level;
}

} // namespace ocm::files
