#include "files/formats/peimage.h"

#include <QXmlStreamReader>

#include <algorithm>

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

ImageSource::ImageSource(InputFile &file) : m_file(&file), m_size(quint64(file.size())) {}

std::optional<ByteView> ImageSource::range(quint64 offset, quint64 length)
{
    if (offset > m_size)
        return std::nullopt;
    length = std::min(length, m_size - offset);
    if (!m_file)
        return m_bytes.sub(offset, length);
    for (const Read &r : m_reads) {
        if (r.offset <= offset && offset - r.offset <= quint64(r.bytes.size())
            && length <= quint64(r.bytes.size()) - (offset - r.offset))
            return ByteView(r.bytes.constData() + (offset - r.offset), length);
    }
    QByteArray bytes;
    bytes.reserve(qsizetype(length));
    while (quint64(bytes.size()) < length) {
        // Fewer bytes only where the file got shorter since it was opened.
        if (m_file->readAt(bytes, qint64(offset) + bytes.size(), qint64(length) - bytes.size()) == 0)
            break;
    }
    const Read &read = m_reads.emplace_back(Read{offset, std::move(bytes)});
    return ByteView(read.bytes.constData(), quint64(read.bytes.size()));
}

bool PeImage::load()
{
    // The headers are read from the start of the file as far as the fields
    // read so far say they reach: the DOS header, then the COFF header, then
    // the optional header and the section table. Every field below lies in
    // what was read by then, so a file cut short reads as it would whole.
    const auto headers = [this](quint64 length) { return m_source.range(0, length).value_or(ByteView(nullptr, 0)); };
    ByteView bytes = headers(0x40);
    if (bytes.u16(0) != quint16(0x5A4D)) // "MZ"
        return false;
    const auto peOffset = bytes.u32(0x3C);
    if (!peOffset)
        return false;
    const quint64 fileHeader = quint64(*peOffset) + 4;
    bytes = headers(fileHeader + 20);
    if (bytes.u32(*peOffset) != kPeSignature)
        return false;
    const auto machine = bytes.u16(fileHeader);
    if (!machine)
        return false;
    m_machine = *machine;

    // From here on a damaged header only means that no resource is read.
    const auto sectionCount = bytes.u16(fileHeader + 2);
    const auto optionalSize = bytes.u16(fileHeader + 16);
    if (!sectionCount || !optionalSize)
        return true;

    const quint64 optionalHeader = fileHeader + 20;
    const quint64 sectionTable = optionalHeader + *optionalSize;
    // An optional header shorter than its data directories ends the read
    // below before any field past it counts.
    bytes = headers(sectionTable + quint64(*sectionCount) * 40);
    const auto magic = bytes.u16(optionalHeader);
    quint64 countField = 0;
    if (magic == kMagicPe32)
        countField = 92;
    else if (magic == kMagicPe32Plus)
        countField = 108;
    else
        return true;
    const quint64 directories = countField + 4;

    const auto directoryCount = bytes.u32(optionalHeader + countField);
    const quint64 resourceEntry = directories + 8 * kResourceDirectoryIndex;
    if (!directoryCount || *directoryCount <= kResourceDirectoryIndex || resourceEntry + 8 > *optionalSize)
        return true;
    const auto resourceRva = bytes.u32(optionalHeader + resourceEntry);
    const auto resourceSize = bytes.u32(optionalHeader + resourceEntry + 4);
    if (!resourceRva || !resourceSize || *resourceRva == 0 || *resourceSize == 0)
        return true;

    if (!bytes.contains(sectionTable, quint64(*sectionCount) * 40))
        return true;
    m_sections.reserve(*sectionCount);
    for (quint64 i = 0; i < *sectionCount; ++i) {
        const quint64 header = sectionTable + i * 40;
        m_sections.push_back(Section{*bytes.u32(header + 12), *bytes.u32(header + 16), *bytes.u32(header + 20)});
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
        // The section's raw bytes, fewer where the file ends before them.
        const auto raw = m_source.range(s.rawOffset, s.rawSize);
        if (!raw || !raw->contains(inSection, length))
            return std::nullopt;
        return raw->sub(inSection, length);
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

bool readExecutable(const QString &path, const std::function<void(ImageSource &)> &read)
{
    // Larger files are not taken for executables.
    constexpr qint64 kMaxExecutableSize = 512LL * 1024 * 1024;
    if (path.isEmpty())
        return false;
    try {
        InputFile file(path);
        if (file.size() > kMaxExecutableSize)
            return false;
        ImageSource source(file);
        read(source);
        return true;
    } catch (const FileError &) {
        return false;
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

PeFacts readFacts(detail::ImageSource &source, quint16 userLanguage)
{
    PeFacts facts;
    detail::PeImage image(source);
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

} // namespace

PeFacts readPeFacts(const QByteArray &fileBytes, quint16 userLanguage)
{
    detail::ImageSource source(detail::ByteView(fileBytes.constData(), quint64(fileBytes.size())));
    return readFacts(source, userLanguage);
}

PeFacts readPeFacts(const QString &path, quint16 userLanguage)
{
    PeFacts facts;
    if (!detail::readExecutable(path, [&](detail::ImageSource &source) { facts = readFacts(source, userLanguage); }))
        return {};
    return facts;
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
