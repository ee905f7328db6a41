#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <memory>

// How the text files of the simulator are encoded; nothing else decides it:
// the encoding is given by a byte-order mark (UTF-8, UTF-16 LE, UTF-16 BE),
// else the file is in the ANSI code page (systemlocale.h). Lines are decoded and
// encoded one at a time, with no state carried from one line to the next; a
// mark at the start of a line is text. Bytes that do not decode read as
// U+FFFD; a line that is not changed keeps its bytes, so what the program
// cannot read is never lost by a save.
namespace ocm::files {

enum class TextEncoding {
    Ansi,
    Utf8,
    Utf16LE,
    Utf16BE
};

// The encoding a file's first bytes indicate; Ansi without a mark.
TextEncoding encodingFromMark(QByteArrayView bytes);
// The mark a file of that encoding starts with (none for Ansi).
QByteArray byteOrderMark(TextEncoding encoding);
// CR LF, as the encoding writes it.
QByteArray lineBreakOf(TextEncoding encoding);

inline bool isUtf16(TextEncoding encoding)
{
    return encoding == TextEncoding::Utf16LE || encoding == TextEncoding::Utf16BE;
}

// Bytes per code unit: 2 in UTF-16, else 1.
inline qsizetype unitSize(TextEncoding encoding)
{
    return isUtf16(encoding) ? 2 : 1;
}

// The code unit at byte `i`: a byte, or a UTF-16 unit in the encoding's byte
// order. Line breaks, brackets, '=' and spaces are single units in every
// encoding, and in the 8-bit code pages such a byte is never part of a wider
// character.
inline char16_t unitAt(const char *data, qsizetype i, TextEncoding encoding)
{
    const auto b = [data](qsizetype k) { return char16_t(uchar(data[k])); };
    switch (encoding) {
    case TextEncoding::Utf16LE:
        return char16_t(b(i) | (b(i + 1) << 8));
    case TextEncoding::Utf16BE:
        return char16_t((b(i) << 8) | b(i + 1));
    default:
        return b(i);
    }
}

bool isAscii(QStringView text);

// How one 8-bit code page maps bytes to characters, taken once from the code
// page's own decoder. Only single-byte code pages have one: there every byte
// stands for one character whatever surrounds it.
struct ByteTable
{
    char16_t map[256];
    bool asciiSame = false; // bytes 0-127 stand for themselves both ways
};

// The byte table of a code page, built on first use; nullptr for an encoding
// other than Ansi and for code pages that are not single-byte.
std::shared_ptr<const ByteTable> byteTable(TextEncoding encoding, const QByteArray &codePage);

QString decodeWithTable(const ByteTable &table, const char *data, qsizetype length);

// Bytes below 0x80 stand for themselves, and no other byte stands for an
// ASCII character: an ASCII text is then found in the bytes exactly where it
// is found in the decoded text, and lone bytes of line breaks are line breaks.
bool asciiTransparent(TextEncoding encoding, const QByteArray &codePage);

} // namespace ocm::files
