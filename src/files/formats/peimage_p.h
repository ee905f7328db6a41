#pragma once

// The reading of PE images that the version and the facts readers share. Not
// for use outside the file layer.

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <optional>
#include <vector>

namespace ocm::files::detail {

// Little-endian reads that never leave the buffer. All offsets are 64 bits
// wide so that adding two 32-bit fields of the file cannot wrap around.
class ByteView
{
public:
    ByteView(const char *data, quint64 size) : m_data(reinterpret_cast<const uchar *>(data)), m_size(size) {}

    const char *data() const { return reinterpret_cast<const char *>(m_data); }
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

// The parts of a PE image that the readers need: the machine of the COFF
// header, the section table and the resource entry of the data directories.
class PeImage
{
public:
    explicit PeImage(const ByteView &bytes) : m_bytes(bytes) {}

    // False when the bytes are not a PE image. An image whose headers end
    // before its resource directory, or that has none, loads without
    // resources.
    bool load();

    // The machine field of the COFF header (0x14C for x86, 0x8664 for x86-64).
    quint16 machine() const { return m_machine; }
    bool hasResources() const { return m_resourceRva != 0; }

    // The file bytes at a relative virtual address, when the whole range lies
    // in the raw data of one section and inside the file.
    std::optional<ByteView> at(quint64 rva, quint64 length) const;

    // The bytes at an offset inside the resource directory.
    std::optional<ByteView> resource(quint64 offset, quint64 length) const
    {
        if (!hasResources())
            return std::nullopt;
        return at(m_resourceRva + offset, length);
    }

private:
    struct Section
    {
        quint64 virtualAddress;
        quint64 rawSize;
        quint64 rawOffset;
    };

    ByteView m_bytes;
    quint16 m_machine = 0;
    quint64 m_resourceRva = 0;
    std::vector<Section> m_sections;
};

// How a resource is looked up by name: the name asked for, or, when it is
// missing, the first name the file has (which the version reader accepts and
// Windows' loader does not for a manifest).
enum class NameFallback {
    FirstName,
    None
};

// The data of the resource of `type` and `name`, in the language Windows
// reads it for a user whose interface language is `userLanguage`: the
// language-neutral one, the user's language, the user's primary language
// alone, English (United States), and when none of these is there the first
// in the file. Nothing when there is no such resource; an empty view when it
// is there but its bytes are not in the file.
std::optional<ByteView> findResource(const PeImage &image, quint32 type, quint32 name, NameFallback fallback,
                                     quint16 userLanguage);

// The bytes of an executable on disk, through the checked read path: only a
// regular file of at most 512 MiB, never waiting on a pipe. Empty when it
// cannot be read.
QByteArray readExecutable(const QString &path);

} // namespace ocm::files::detail
