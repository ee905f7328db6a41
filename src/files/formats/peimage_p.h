#pragma once

// The reading of PE images that the version and the facts readers share. Not
// for use outside the file layer.

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace ocm::files {
class InputFile;
}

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

// Where the bytes of an image come from: a buffer that holds the whole file,
// or the file on disk, of which only the ranges the reader asks for are read
// (the headers and the section that holds the resources, a few KiB of a
// program of many MiB). Both give the same bytes for the same range.
class ImageSource
{
public:
    // The buffer is not copied and must outlive the source.
    explicit ImageSource(const ByteView &bytes) : m_bytes(bytes), m_size(bytes.size()) {}
    // The file must stay open as long as the source; its size is the one it
    // had when it was opened. Reads throw FileError.
    explicit ImageSource(InputFile &file);
    ImageSource(const ImageSource &) = delete;
    ImageSource &operator=(const ImageSource &) = delete;

    // The bytes from `offset` on, `length` of them or as many as there are
    // before the end; nothing when `offset` lies past the end. The view
    // lives as long as the source.
    std::optional<ByteView> range(quint64 offset, quint64 length);

private:
    ByteView m_bytes{nullptr, 0};
    InputFile *m_file = nullptr;
    quint64 m_size = 0;
    // What was read of the file, no range twice; a deque, so that the views
    // handed out stay where they are.
    struct Read
    {
        quint64 offset;
        QByteArray bytes;
    };
    std::deque<Read> m_reads;
};

// The parts of a PE image that the readers need: the machine of the COFF
// header, the section table and the resource entry of the data directories.
class PeImage
{
public:
    explicit PeImage(ImageSource &source) : m_source(source) {}

    // False when the bytes are not a PE image. An image whose headers end
    // before its resource directory, or that has none, loads without
    // resources.
    bool load();

    // The machine field of the COFF header (0x14C for x86, 0x8664 for x86-64).
    quint16 machine() const { return m_machine; }
    bool hasResources() const { return m_resourceRva != 0; }

    // The file bytes at a relative virtual address, when the whole range lies
    // in the raw data of one section and inside the file. Reads that
    // section's bytes from the source the first time.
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

    ImageSource &m_source;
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

// Hands the executable at `path` to `read` as an image source, opened
// through the checked read path (only a regular file of at most 512 MiB,
// never waiting on a pipe) and read only where `read` looks. False when the
// file cannot be opened or read, or is larger: whatever `read` found then
// does not count.
bool readExecutable(const QString &path, const std::function<void(ImageSource &)> &read);

} // namespace ocm::files::detail
