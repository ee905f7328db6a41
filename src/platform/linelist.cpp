#include "platform/linelist.h"

#include "platform/errors.h"
#include "platform/fileio.h"
#include "platform/textcodec.h"

#include <QHash>
#include <QMutex>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <limits>
#include <cstring>
#include <memory>
#include <optional>

namespace ocm::platform {

namespace {

const char *codecName(TextEncoding encoding, const QByteArray &codePage)
{
    switch (encoding) {
    case TextEncoding::Utf8: return "UTF-8";
    case TextEncoding::Utf16LE: return "UTF-16LE";
    case TextEncoding::Utf16BE: return "UTF-16BE";
    case TextEncoding::Ansi: break;
    }
    return codePage.constData();
}

QByteArray byteOrderMark(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8: return QByteArray("\xEF\xBB\xBF", 3);
    case TextEncoding::Utf16LE: return QByteArray("\xFF\xFE", 2);
    case TextEncoding::Utf16BE: return QByteArray("\xFE\xFF", 2);
    case TextEncoding::Ansi: break;
    }
    return {};
}

bool isUtf16(TextEncoding encoding)
{
    return encoding == TextEncoding::Utf16LE || encoding == TextEncoding::Utf16BE;
}

// Cuts the text of a file into lines of raw bytes, one line per call of
// next(): the line's offset and length in the file, without its line break.
// Lines end at CR LF, lone CR and lone LF; a line break at the very end adds
// no empty line. In UTF-16 the breaks are whole 16-bit units, and a dangling
// odd byte at the end belongs to no line.
class LineCutter
{
public:
    LineCutter(const QByteArray &bytes, TextEncoding encoding)
        : m_data(bytes.constData()),
          m_pos(byteOrderMark(encoding).size()),
          m_end(bytes.size()),
          m_encoding(encoding)
    {
        if (m_pos > m_end)
            m_pos = m_end;
        if (isUtf16(encoding))
            m_end -= (m_end - m_pos) % 2;
    }

    bool next(qsizetype &offset, qsizetype &length)
    {
        if (m_pos >= m_end)
            return false;
        offset = m_pos;
        if (m_encoding == TextEncoding::Utf16LE || m_encoding == TextEncoding::Utf16BE) {
            const bool be = m_encoding == TextEncoding::Utf16BE;
            auto unitAt = [&](qsizetype i) -> uint {
                const uint a = uchar(m_data[i]), b = uchar(m_data[i + 1]);
                return be ? (a << 8 | b) : (b << 8 | a);
            };
            qsizetype i = m_pos;
            while (i < m_end && unitAt(i) != '\r' && unitAt(i) != '\n')
                i += 2;
            length = i - m_pos;
            if (i < m_end) {
                const uint c = unitAt(i);
                i += 2;
                if (c == '\r' && i < m_end && unitAt(i) == '\n')
                    i += 2;
            }
            m_pos = i;
        } else {
            const char *begin = m_data + m_pos, *end = m_data + m_end;
            const char *p = std::find_if(begin, end, [](char c) { return c == '\r' || c == '\n'; });
            length = p - begin;
            if (p < end) {
                const char c = *p++;
                if (c == '\r' && p < end && *p == '\n')
                    ++p;
            }
            m_pos = p - m_data;
        }
        return true;
    }

private:
    const char *m_data;
    qsizetype m_pos;
    qsizetype m_end;
    TextEncoding m_encoding;
};

// How one 8-bit code page maps bytes to characters, taken once from the code
// page's own decoder. Only single-byte code pages have one: there every byte
// stands for one character whatever surrounds it.
struct ByteTable
{
    char16_t map[256];
    bool asciiSame = false;   // bytes 0-127 stand for themselves both ways
};

bool isSingleBytePage(const QByteArray &name)
{
    const QByteArray n = name.toLower();
    if (n.size() == 12 && n.startsWith("windows-125") && n.at(11) >= '0' && n.at(11) <= '8')
        return true;
    return n == "windows-874" || n == "iso-8859-1" || n == "latin1";
}

std::shared_ptr<const ByteTable> buildByteTable(const QByteArray &codePage)
{
    if (!isSingleBytePage(codePage))
        return nullptr;
    QStringDecoder decoder(codePage.constData(), QStringConverter::Flag::Stateless);
    if (!decoder.isValid())
        return nullptr;
    auto table = std::make_shared<ByteTable>();
    QByteArray all(256, Qt::Uninitialized);
    for (int b = 0; b < 256; ++b)
        all[b] = char(b);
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
    QStringEncoder encoder(codePage.constData(), QStringConverter::Flag::Stateless);
    bool asciiSame = encoder.isValid() && QByteArray(encoder.encode(together.left(128))) == all.left(128);
    for (int b = 0; b < 128 && asciiSame; ++b)
        asciiSame = table->map[b] == char16_t(b);
    table->asciiSame = asciiSame;
    return table;
}

// The byte table of a code page, built on first use; nullptr for code pages
// that are not single-byte.
std::shared_ptr<const ByteTable> byteTable(TextEncoding encoding, const QByteArray &codePage)
{
    if (encoding != TextEncoding::Ansi)
        return nullptr;
    static QMutex mutex;
    static QHash<QByteArray, std::shared_ptr<const ByteTable>> tables;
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
    for (qsizetype i = 0; i < length; ++i)
        dst[i] = table.map[uchar(data[i])];
    return out;
}

bool isAscii(const QString &text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; });
}

} // namespace

// Produces the bytes of a list, in pieces of about the size asked for.
class LineList::Writer
{
public:
    explicit Writer(const LineList &list)
        : m_list(list),
          m_cutter(list.m_bytes, list.m_encoding),
          m_table(byteTable(list.m_encoding, list.m_codePage)),
          m_eol(list.lineBreak())
    {
    }

    // Appends to `out` until it holds at least `limit` bytes or the list is
    // written; returns true when it is.
    bool fill(QByteArray &out, qsizetype limit)
    {
        if (!m_started) {
            out += byteOrderMark(m_list.m_encoding);
            m_started = true;
        }
        const char *data = m_list.m_bytes.constData();
        const size_t count = m_list.m_lines.size();
        while (m_next < count) {
            if (out.size() >= limit)
                return false;
            // Line i of the list stands where line i of the file stood.
            qsizetype offset = 0, length = 0;
            const bool read = m_cutter.next(offset, length);
            if (read && !m_list.m_changed[m_next])
                out.append(data + offset, length);
            else
                out += encode(m_list.m_lines[m_next]);
            out.append(m_eol.constData(), m_eol.size());
            ++m_next;
        }
        out += m_list.m_tail;
        return true;
    }

private:
    QByteArray encode(const QString &text)
    {
        if (m_table && m_table->asciiSame && isAscii(text))
            return text.toLatin1();
        if (!m_encoder)
            m_encoder.emplace(codecName(m_list.m_encoding, m_list.m_codePage), QStringConverter::Flag::Stateless);
        return m_encoder->encode(text);
    }

    const LineList &m_list;
    LineCutter m_cutter;
    std::shared_ptr<const ByteTable> m_table;
    std::optional<QStringEncoder> m_encoder;   // one for every line it encodes
    const QByteArray m_eol;
    size_t m_next = 0;
    bool m_started = false;
};

LineList LineList::load(const QString &path)
{
    return fromBytes(readWholeFile(path));
}

LineList LineList::fromBytes(const QByteArray &bytes, const QByteArray &ansiName)
{
    LineList list;
    list.m_codePage = ansiName.isEmpty() ? ansiCodePageName() : ansiName;
    list.m_bytes = bytes;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        list.m_encoding = TextEncoding::Utf8;
    else if (bytes.startsWith("\xFF\xFE"))
        list.m_encoding = TextEncoding::Utf16LE;
    else if (bytes.startsWith("\xFE\xFF"))
        list.m_encoding = TextEncoding::Utf16BE;
    // A dangling odd byte of UTF-16 is kept apart and written back at the very
    // end, where it cannot shift the line breaks written after the lines out
    // of step.
    if (isUtf16(list.m_encoding) && bytes.size() % 2 != 0)
        list.m_tail = bytes.right(1);

    // Count first, so that the list is allocated once at its final size.
    qsizetype offset = 0, length = 0;
    size_t count = 0;
    for (LineCutter cutter(bytes, list.m_encoding); cutter.next(offset, length);)
        ++count;
    list.m_lines.resize(count);
    list.m_changed.assign(count, false);

    // Every line is decoded on its own, so equal bytes give equal text: a
    // small cache lets the many repeated short lines of a catalogue ("{",
    // "}", property lines) share one string instead of holding a copy each.
    struct CacheSlot
    {
        qsizetype offset = -1;
        qsizetype length = 0;
        QString text;
    };
    constexpr qsizetype cachedLength = 64;
    std::vector<CacheSlot> cache(1024);
    const char *data = bytes.constData();
    auto decodeAll = [&](auto decode) {
        // An empty line reads as an empty, not a null, text.
        const QString empty = QString::fromLatin1("", 0);
        LineCutter cutter(bytes, list.m_encoding);
        for (QString &text : list.m_lines) {
            cutter.next(offset, length);
            if (length == 0) {
                text = empty;
                continue;
            }
            if (length > cachedLength) {
                text = decode(data + offset, length);
                continue;
            }
            const QByteArrayView raw(data + offset, length);
            CacheSlot &slot = cache[qHash(raw) % cache.size()];
            if (slot.offset < 0 || slot.length != length
                || std::memcmp(data + slot.offset, raw.data(), size_t(length)) != 0) {
                slot.offset = offset;
                slot.length = length;
                slot.text = decode(raw.data(), length);
            }
            text = slot.text;
        }
    };
    if (const std::shared_ptr<const ByteTable> table = byteTable(list.m_encoding, list.m_codePage)) {
        decodeAll([&](const char *raw, qsizetype n) { return decodeWithTable(*table, raw, n); });
    } else {
        // UTF-8 and UTF-16 go through Qt's own converters, the double-byte
        // code pages through the system's; one decoder serves every line.
        // The file's mark was taken off already: a mark at the start of a
        // line is text, whichever lines came before it.
        QStringDecoder decoder(codecName(list.m_encoding, list.m_codePage),
                               QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
        decodeAll([&](const char *raw, qsizetype n) -> QString { return decoder.decode(QByteArrayView(raw, n)); });
    }
    return list;
}

QByteArray LineList::lineBreak() const
{
    switch (m_encoding) {
    case TextEncoding::Utf16LE: return QByteArray("\r\0\n\0", 4);
    case TextEncoding::Utf16BE: return QByteArray("\0\r\0\n", 4);
    default: return QByteArray("\r\n");
    }
}

QByteArray LineList::toBytes() const
{
    QByteArray out;
    out.reserve(m_bytes.size() + count() * lineBreak().size());
    Writer(*this).fill(out, std::numeric_limits<qsizetype>::max());
    return out;
}

void LineList::save(const QString &path) const
{
    writeFileAtomically(path, producer(*this));
}

Producer LineList::producer(LineList list)
{
    // Written in pieces of about a megabyte.
    constexpr qsizetype pieceSize = qsizetype(1) << 20;
    struct State
    {
        explicit State(LineList &&l) : list(std::move(l)), writer(list) {}
        LineList list;
        Writer writer;
    };
    auto state = std::make_shared<State>(std::move(list));
    return [state](QByteArray &piece) { return state->writer.fill(piece, pieceSize); };
}

void LineList::setLine(qsizetype i, const QString &text)
{
    if (m_lines[size_t(i)] == text)
        return;
    m_lines[size_t(i)] = text;
    m_changed[size_t(i)] = true;
}

QStringList LineList::lines() const
{
    QStringList out;
    out.reserve(count());
    for (const QString &line : m_lines)
        out.append(line);
    return out;
}

QString LineList::text() const
{
    qsizetype size = 0;
    for (const QString &line : m_lines)
        size += line.size() + 2;
    QString out;
    out.reserve(size);
    for (const QString &line : m_lines) {
        out += line;
        out += QLatin1String("\r\n");
    }
    return out;
}

void LineList::setText(const QString &text)
{
    const QStringList parts = splitLines(text);
    const size_t kept = std::min(m_lines.size(), size_t(parts.size()));
    m_lines.resize(size_t(parts.size()));
    m_changed.resize(size_t(parts.size()), true);
    for (size_t i = 0; i < m_lines.size(); ++i) {
        if (i < kept && m_lines[i] == parts[qsizetype(i)])
            continue;
        m_lines[i] = parts[qsizetype(i)];
        m_changed[i] = true;
    }
}

QStringList splitLines(const QString &text)
{
    QStringList out;
    const qsizetype n = text.size();
    qsizetype start = 0, i = 0;
    while (i < n) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            out.append(text.mid(start, i - start));
            ++i;
            if (c == QLatin1Char('\r') && i < n && text.at(i) == QLatin1Char('\n'))
                ++i;
            start = i;
        } else {
            ++i;
        }
    }
    if (start < n)
        out.append(text.mid(start));
    return out;
}

} // namespace ocm::platform
