/*
 * Recognises a text's encoding by its byte-order mark, supplies the marks and line breaks to write
 * back, and builds lookup tables for single-byte code pages. A table is filled by probing
 * CodePageConverter, then shared through a cache guarded by a mutex. Decoding through a table and
 * the check for ASCII transparency both rest on it, so a page without a table is never reported as
 * transparent.
 */
#include "files/text/encoding.h"

#include <QHash>
#include <QMutex>

#include <algorithm>

#include "files/text/codepageconverter.h"

namespace ocm::files {

namespace {

bool isSingleBytePage(const QByteArray &name)
{
    const QByteArray n = name.toLower();
    // The prefix has 11 characters, so index 11 is the last digit: windows-1250 to windows-1258
    // pass.
    if (n.size() == 12 && n.startsWith("windows-125") && n.at(11) >= '0' && n.at(11) <= '8')
        return true;
    return n == "windows-874" || n == "iso-8859-1" || n == "latin1";
}

std::shared_ptr<const ByteTable> buildByteTable(const QByteArray &codePage)
{
    if (!isSingleBytePage(codePage))
        return nullptr;
    CodePageConverter decoder(codePage);
    if (!decoder.isValid())
        return nullptr;
    auto table = std::make_shared<ByteTable>();
    QByteArray all(256, Qt::Uninitialized);
    for (int b = 0; b < 256; ++b)
        all[b] = char(b);
    // Each byte is decoded alone first; one that does not give exactly one UTF-16 unit rules the
    // table out.
    for (int b = 0; b < 256; ++b) {
        const QString one = decoder.decode(QByteArrayView(all.constData() + b, 1));
        if (one.size() != 1)
            return nullptr;
        table->map[b] = one.at(0).unicode();
    }
    // The page must not read a byte differently next to others.
    const QString together = decoder.decode(all);
    if (together.size() != 256)
        return nullptr;
    for (int b = 0; b < 256; ++b) {
        if (together.at(b).unicode() != table->map[b])
            return nullptr;
    }
    // Plain ASCII lines can then be encoded without the code page's encoder.
    bool asciiSame = decoder.encode(QStringView(together).left(128)) == all.left(128) && !decoder.lostCharacters();
    // The encoder was checked above; this checks the decoding direction, as asciiSame promises
    // both.
    for (int b = 0; b < 128 && asciiSame; ++b)
        asciiSame = table->map[b] == char16_t(b);
    table->asciiSame = asciiSame;
    return table;
}

} // namespace

TextEncoding encodingFromMark(QByteArrayView bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return TextEncoding::Utf8;
    if (bytes.startsWith("\xFF\xFE"))
        return TextEncoding::Utf16LE;
    if (bytes.startsWith("\xFE\xFF"))
        return TextEncoding::Utf16BE;
    return TextEncoding::Ansi;
}

QByteArray byteOrderMark(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8:
        return QByteArray("\xEF\xBB\xBF", 3);
    case TextEncoding::Utf16LE:
        return QByteArray("\xFF\xFE", 2);
    case TextEncoding::Utf16BE:
        return QByteArray("\xFE\xFF", 2);
    case TextEncoding::Ansi:
        break;
    }
    return {};
}

QByteArray lineBreakOf(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf16LE:
        // The explicit length is needed: the literal holds zero bytes, and a length taken up to
        // the first zero would cut it short.
        return QByteArray("\r\0\n\0", 4);
    case TextEncoding::Utf16BE:
        return QByteArray("\0\r\0\n", 4);
    default:
        return QByteArray("\r\n");
    }
}

bool isAscii(QStringView text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; });
}

std::shared_ptr<const ByteTable> byteTable(TextEncoding encoding, const QByteArray &codePage)
{
    if (encoding != TextEncoding::Ansi)
        return nullptr;
    static QMutex mutex;
    static QHash<QByteArray, std::shared_ptr<const ByteTable>> tables;
    // Held while a table is built, so two threads cannot build or insert the same one. A nullptr
    // result is cached too, and a refused page is not probed again.
    const QMutexLocker lock(&mutex);
    auto it = tables.constFind(codePage);
    if (it == tables.constEnd())
        it = tables.insert(codePage, buildByteTable(codePage));
    return it.value();
}

QString decodeWithTable(const ByteTable &table, const char *data, qsizetype length)
{
    QString out(length, Qt::Uninitialized);
    char16_t *dst = reinterpret_cast<char16_t *>(out.data());
    // Without the uchar cast, a byte such as 0xE0 could become a negative index where char is
    // signed.
    for (qsizetype i = 0; i < length; ++i)
        dst[i] = table.map[uchar(data[i])];
    return out;
}

bool asciiTransparent(TextEncoding encoding, const QByteArray &codePage)
{
    if (encoding == TextEncoding::Utf8)
        return true;
    if (encoding != TextEncoding::Ansi)
        return false;
    const std::shared_ptr<const ByteTable> table = byteTable(encoding, codePage);
    if (!table || !table->asciiSame)
        return false;
    // A high byte that read as, say, '=' would make a search of the raw bytes miss it.
    for (int b = 0x80; b < 0x100; ++b) {
        if (table->map[b] < 0x80)
            return false;
    }
    return true;
}

} // namespace ocm::files
