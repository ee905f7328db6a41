/*
 * Builds small Windows executable images in memory, field by field, with one section that holds
 * either version resources or 16 zero bytes. The resource section is made first, because makeImage
 * needs its size for the headers, and is then placed behind them and padded. Buffers start out
 * zeroed at their full header size, so fields that are not written stay zero and the put functions
 * only overwrite bytes. The public functions differ in what they pass down: no resources, a block
 * without a value, or one block for each language.
 */
#include "support/pewriter.h"

#include <QSaveFile>

#include "files/errors.h"

namespace ocm::testsupport {
namespace {

constexpr int kFileAlignment = 0x200;
constexpr int kSectionAlignment = 0x1000;

// Writes the low byte first, as PE files need on any host; 0x8664 becomes 64 86. The buffer must
// already reach past the last byte written.
void put16(QByteArray &b, int at, quint16 v)
{
    b[at] = char(v & 0xFF);
    b[at + 1] = char(v >> 8);
}

void put32(QByteArray &b, int at, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = char((v >> (8 * i)) & 0xFF);
}

void put64(QByteArray &b, int at, quint64 v)
{
    put32(b, at, quint32(v));
    put32(b, at + 4, quint32(v >> 32));
}

// Rounds up to a multiple of alignment: 38 with 4 gives 40, and 40 stays 40. The value must not be
// negative.
int alignUp(int value, int alignment)
{
    return (value + alignment - 1) / alignment * alignment;
}

// One resource directory whose ID entries are given in file order.
void putDirectory(QByteArray &b, int at, const std::vector<std::pair<quint32, quint32>> &entries)
{
    put16(b, at + 14, quint16(entries.size())); // NumberOfIdEntries
    for (size_t i = 0; i < entries.size(); ++i) {
        put32(b, at + 16 + int(i) * 8, entries[i].first);
        put32(b, at + 20 + int(i) * 8, entries[i].second);
    }
}

// A VS_VERSIONINFO root block; without a version it has no value.
QByteArray makeVersionBlock(std::optional<std::array<quint16, 4>> fixedVersion)
{
    const QString key = QStringLiteral("VS_VERSION_INFO");
    // The key has 15 characters and a terminating null, so 32 bytes. After the 6 bytes of header
    // that makes 38, and the value starts at 40; the block is 92 bytes long with a version and 40
    // without.
    const int keyBytes = int(key.size() + 1) * 2;
    const int valueOffset = alignUp(6 + keyBytes, 4);
    const int valueLength = fixedVersion ? 52 : 0;
    const int blockLength = valueOffset + valueLength;

    QByteArray r(blockLength, '\0');
    put16(r, 0, quint16(blockLength));
    put16(r, 2, quint16(valueLength));
    put16(r, 4, 0); // binary value
    for (int i = 0; i < key.size(); ++i)
        put16(r, 6 + 2 * i, key.at(i).unicode());
    if (fixedVersion) {
        const auto &v = *fixedVersion;
        const int f = valueOffset;
        const quint32 ms = (quint32(v[0]) << 16) | v[1];
        const quint32 ls = (quint32(v[2]) << 16) | v[3];
        put32(r, f, 0xFEEF04BD);   // dwSignature
        put32(r, f + 4, 0x10000);  // dwStrucVersion
        put32(r, f + 8, ms);       // dwFileVersionMS
        put32(r, f + 12, ls);      // dwFileVersionLS
        put32(r, f + 16, ms);      // dwProductVersionMS
        put32(r, f + 20, ls);      // dwProductVersionLS
        put32(r, f + 24, 0x3F);    // dwFileFlagsMask
        put32(r, f + 32, 0x40004); // dwFileOS: VOS_NT_WINDOWS32
        put32(r, f + 36, 1);       // dwFileType: VFT_APP
    }
    return r;
}

// The .rsrc section: type 16 -> name 1 -> each language -> its VS_VERSIONINFO.
// The language directory is followed by one data entry per language, then the
// blocks from the next 16-byte boundary on; with one language this is the
// layout that pewriter.h describes.
QByteArray makeResourceSection(const std::vector<PeLanguage> &languages)
{
    const int count = int(languages.size());
    const int dataEntries = kPeLanguageDirectory + 16 + 8 * count;
    int blockAt = alignUp(dataEntries + 16 * count, 16);

    QByteArray r(blockAt, '\0');
    // The high bit marks an offset as leading to another directory. The language entries lack it,
    // since they lead to data entries. These offsets count from the start of the section.
    putDirectory(r, kPeRootDirectory, {{16, 0x80000000u | kPeNameDirectory}});
    putDirectory(r, kPeNameDirectory, {{1, 0x80000000u | kPeLanguageDirectory}});
    std::vector<std::pair<quint32, quint32>> languageEntries;
    for (int i = 0; i < count; ++i) {
        const int entry = dataEntries + 16 * i;
        languageEntries.emplace_back(languages[size_t(i)].language, quint32(entry));
        const QByteArray block = makeVersionBlock(languages[size_t(i)].version);
        // Unlike the directory offsets, a data entry holds an address in the loaded image, hence
        // the section's RVA is added.
        put32(r, entry, quint32(kPeSectionRva + blockAt));
        put32(r, entry + 4, quint32(block.size()));
        put32(r, entry + 8, 1252);
        // blockAt has to stay equal to the size of r, or the next entry would point beside its
        // block. Both block sizes, 40 and 92, are multiples of 4, so later blocks stay aligned to
        // 4 bytes.
        r += block;
        blockAt += int(block.size());
    }
    putDirectory(r, kPeLanguageDirectory, languageEntries);
    return r;
}

// Writes the headers, then the section. A null `resources` gives a .text section of zeros and
// leaves the resource directory entry empty, so the image has no version resource at all.
QByteArray makeImage(const QByteArray *resources, bool pe32plus)
{
    const int peOffset = 0x40;
    // The fixed fields take 112 bytes in PE32+ and 96 in PE32, and the 16 directory entries of 8
    // bytes add 128 to either.
    const int optionalSize = pe32plus ? 240 : 224;
    // The signature takes 4 bytes and the file header 20. The section header therefore starts at
    // 328 or 312, and the section's file offset must leave room for its 40 bytes.
    const int optional = peOffset + 24;
    const int sectionHeader = optional + optionalSize;
    const QByteArray section = resources ? *resources : QByteArray(16, '\0');
    const int rawSize = alignUp(int(section.size()), kFileAlignment);

    QByteArray img(kPeSectionFileOffset, '\0');
    img[0] = 'M';
    img[1] = 'Z';
    put32(img, 0x3C, peOffset);

    img.replace(peOffset, 4, QByteArray("PE\0\0", 4));
    put16(img, peOffset + 4, pe32plus ? 0x8664 : 0x14C); // Machine
    put16(img, peOffset + 6, 1);                         // NumberOfSections
    put16(img, peOffset + 20, quint16(optionalSize));    // SizeOfOptionalHeader
    put16(img, peOffset + 22, pe32plus ? 0x22 : 0x102);  // executable image

    put16(img, optional, pe32plus ? 0x20B : 0x10B);
    put32(img, optional + 16, kPeSectionRva); // AddressOfEntryPoint
    // The image base is 8 bytes wide at offset 24 in PE32+, but 4 bytes wide at offset 28 in PE32.
    if (pe32plus)
        put64(img, optional + 24, 0x140000000ull);
    else
        put32(img, optional + 28, 0x400000);
    put32(img, optional + 32, kSectionAlignment);
    put32(img, optional + 36, kFileAlignment);
    put16(img, optional + 40, 6); // MajorOperatingSystemVersion
    put16(img, optional + 48, 6); // MajorSubsystemVersion
    // The size of the image in memory, which must be a multiple of the section alignment: 16 bytes
    // of section still count as 0x1000.
    put32(img, optional + 56, quint32(kPeSectionRva + alignUp(int(section.size()), kSectionAlignment)));
    put32(img, optional + 60, kPeSectionFileOffset); // SizeOfHeaders
    put16(img, optional + 68, 2);                    // IMAGE_SUBSYSTEM_WINDOWS_GUI
    const int countField = pe32plus ? 108 : 92;
    put32(img, optional + countField, 16); // NumberOfRvaAndSizes
    if (resources) {
        // The directory entries follow the count field, and the resource table is the third, so
        // two entries of 8 bytes are skipped.
        put32(img, optional + countField + 4 + 2 * 8, kPeSectionRva);
        put32(img, optional + countField + 4 + 2 * 8 + 4, quint32(section.size()));
    }

    img.replace(sectionHeader, 8, QByteArray(resources ? ".rsrc\0\0\0" : ".text\0\0\0", 8));
    put32(img, sectionHeader + 8, quint32(section.size())); // VirtualSize
    put32(img, sectionHeader + 12, kPeSectionRva);          // VirtualAddress
    put32(img, sectionHeader + 16, quint32(rawSize));       // SizeOfRawData
    put32(img, sectionHeader + 20, kPeSectionFileOffset);   // PointerToRawData
    put32(img, sectionHeader + 36, resources ? 0x40000040u : 0x60000020u);

    img += section;
    // Fills the section up to the raw size in its header; 16 bytes get 496 zeros to reach 512.
    img += QByteArray(rawSize - int(section.size()), '\0');
    return img;
}

} // namespace

QByteArray makePeImage(std::optional<std::array<quint16, 4>> version, bool pe32plus)
{
    // No version means no resources here, whereas makePeImageWithoutFixedInfo keeps the version
    // block and leaves out only its value.
    if (!version)
        return makeImage(nullptr, pe32plus);
    return makePeImage(std::vector<PeLanguage>{{0x409, version}}, pe32plus);
}

QByteArray makePeImageWithoutFixedInfo(bool pe32plus)
{
    return makePeImage(std::vector<PeLanguage>{{0x409, std::nullopt}}, pe32plus);
}

QByteArray makePeImage(const std::vector<PeLanguage> &languages, bool pe32plus)
{
    const QByteArray resources = makeResourceSection(languages);
    return makeImage(&resources, pe32plus);
}

void writePeImage(const QString &path, std::optional<std::array<quint16, 4>> version)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw FileError::cannotCreate(path, file.errorString());
    file.write(makePeImage(version));
    // QSaveFile remembers a failed write and makes commit fail, so this check covers the write
    // too. The target appears under its name only when commit succeeds.
    if (!file.commit())
        throw FileError::cannotCreate(path, file.errorString());
}

} // namespace ocm::testsupport
