#include "files/linelist.h"

#include "files/errors.h"
#include "files/fileio.h"
#include "files/textcodec.h"

#include <QHash>
#include <QMutex>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QStringView>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <functional>
#include <limits>
#include <cstring>
#include <memory>
#include <optional>

namespace ocm::files {

namespace {

// Calls take(from, to) for every line of `text`, split at CR LF, lone CR and
// lone LF; a final line break adds no empty line.
template<class Take>
void forEachLine(const QString &text, Take &&take)
{
    const qsizetype n = text.size();
    qsizetype start = 0, i = 0;
    while (i < n) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            take(start, i);
            ++i;
            if (c == QLatin1Char('\r') && i < n && text.at(i) == QLatin1Char('\n'))
                ++i;
            start = i;
        } else {
            ++i;
        }
    }
    if (start < n)
        take(start, n);
}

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

    // Where the next line would start: after the last line break read.
    qsizetype position() const { return m_pos; }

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

// Decodes and encodes single lines the way loading and saving do: an 8-bit
// code page through its byte table where it has one, everything else through
// one stateless converter each. A mark at the start of a line is text.
class LineCodec
{
public:
    LineCodec(TextEncoding encoding, const QByteArray &codePage)
        : m_encoding(encoding), m_codePage(codePage), m_table(byteTable(encoding, codePage))
    {
    }

    QString decode(const char *data, qsizetype length)
    {
        if (m_table)
            return decodeWithTable(*m_table, data, length);
        if (!m_decoder)
            m_decoder.emplace(codecName(m_encoding, m_codePage),
                              QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
        return m_decoder->decode(QByteArrayView(data, length));
    }

    QByteArray encode(const QString &text)
    {
        if (m_table && m_table->asciiSame && isAscii(text))
            return text.toLatin1();
        if (!m_encoder)
            m_encoder.emplace(codecName(m_encoding, m_codePage), QStringConverter::Flag::Stateless);
        return m_encoder->encode(text);
    }

private:
    TextEncoding m_encoding;
    QByteArray m_codePage;
    std::shared_ptr<const ByteTable> m_table;
    std::optional<QStringDecoder> m_decoder;
    std::optional<QStringEncoder> m_encoder;
};

TextEncoding encodingFromMark(const QByteArray &bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return TextEncoding::Utf8;
    if (bytes.startsWith("\xFF\xFE"))
        return TextEncoding::Utf16LE;
    if (bytes.startsWith("\xFE\xFF"))
        return TextEncoding::Utf16BE;
    return TextEncoding::Ansi;
}

QByteArray lineBreakOf(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf16LE: return QByteArray("\r\0\n\0", 4);
    case TextEncoding::Utf16BE: return QByteArray("\0\r\0\n", 4);
    default: return QByteArray("\r\n");
    }
}

} // namespace

// Produces the bytes of a list, in pieces of about the size asked for. A run
// of unchanged lines that already end in CR LF is one piece of the file and
// is appended as such.
class LineList::Writer
{
public:
    explicit Writer(const LineList &list)
        : m_list(list), m_codec(list.m_encoding, list.m_codePage), m_eol(list.lineBreak())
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
        const size_t count = m_list.m_spans.size();
        while (m_next < count) {
            if (out.size() >= limit)
                return false;
            // The longest run from m_next of unchanged lines read with CR LF.
            size_t last = m_next;
            while (last < count && m_list.keepsBytesWithBreak(last) && last - m_next < runLimit)
                ++last;
            if (last > m_next) {
                const Span &first = m_list.m_spans[m_next];
                const Span &end = m_list.m_spans[last - 1];
                out.append(data + first.offset, qsizetype(end.next) - qsizetype(first.offset));
                m_next = last;
                continue;
            }
            const Span &span = m_list.m_spans[m_next];
            const auto changed = m_list.m_changed.find(qsizetype(m_next));
            if (changed != m_list.m_changed.end())
                out += m_codec.encode(changed->second);
            else
                out.append(data + span.offset, span.length);
            out.append(m_eol.constData(), m_eol.size());
            ++m_next;
        }
        out += m_list.m_tail;
        return true;
    }

private:
    static constexpr size_t runLimit = 1 << 16;   // lines; keeps the pieces near their size

    const LineList &m_list;
    LineCodec m_codec;   // one encoder for every line it encodes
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
    list.m_encoding = encodingFromMark(bytes);
    list.m_table = byteTable(list.m_encoding, list.m_codePage);
    // A dangling odd byte of UTF-16 is kept apart and written back at the very
    // end, where it cannot shift the line breaks written after the lines out
    // of step.
    if (isUtf16(list.m_encoding) && bytes.size() % 2 != 0)
        list.m_tail = bytes.right(1);

    // The file is cut once; only where each line lies is kept. Files are at
    // most kMaxFileSize bytes, so 32 bits hold every place.
    qsizetype offset = 0, length = 0;
    LineCutter cutter(bytes, list.m_encoding);
    while (cutter.next(offset, length))
        list.m_spans.push_back(Span{quint32(offset), quint32(length), 0});
    for (size_t i = 0; i + 1 < list.m_spans.size(); ++i)
        list.m_spans[i].next = list.m_spans[i + 1].offset;
    if (!list.m_spans.empty())
        list.m_spans.back().next = quint32(cutter.position());
    list.m_spans.shrink_to_fit();
    return list;
}

QByteArray LineList::lineBreak() const
{
    return lineBreakOf(m_encoding);
}

bool LineList::keepsBytesWithBreak(size_t i) const
{
    const Span &span = m_spans[i];
    const qsizetype breakSize = qsizetype(span.next) - qsizetype(span.offset) - qsizetype(span.length);
    // A line break of two units is CR LF.
    return span.length != noBytes && breakSize == (isUtf16(m_encoding) ? 4 : 2)
        && m_changed.find(qsizetype(i)) == m_changed.end();
}

QString LineList::decodeSpan(const Span &span) const
{
    if (span.length == 0)
        return QString::fromLatin1("", 0);   // an empty line reads as an empty, not a null, text
    const char *data = m_bytes.constData() + span.offset;
    const auto *table = static_cast<const ByteTable *>(m_table.get());
    if (!isUtf16(m_encoding) && std::all_of(data, data + span.length, [](char c) { return uchar(c) < 0x80; })) {
        // Plain ASCII reads as itself in UTF-8 and in the 8-bit code pages
        // whose lower half is ASCII.
        if (m_encoding == TextEncoding::Utf8)
            return QString::fromLatin1(data, span.length);
        if (table && table->asciiSame)
            return QString::fromLatin1(data, span.length);
    }
    if (table)
        return decodeWithTable(*table, data, span.length);
    return LineCodec(m_encoding, m_codePage).decode(data, span.length);
}

QString LineList::line(qsizetype i) const
{
    const auto changed = m_changed.find(i);
    if (changed != m_changed.end())
        return changed->second;
    return decodeSpan(m_spans[size_t(i)]);
}

QByteArray LineList::toBytes() const
{
    QByteArray out;
    out.reserve(m_bytes.size() + count() * 2);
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
    if (line(i) == text)
        return;
    m_changed[i] = text;
}

QStringList LineList::lines() const
{
    QStringList out;
    out.reserve(count());
    for (qsizetype i = 0; i < count(); ++i)
        out.append(line(i));
    return out;
}

QString LineList::text() const
{
    qsizetype size = 0;
    for (const Span &span : m_spans)
        size += qsizetype(span.length) + 2;
    QString out;
    out.reserve(size);
    for (qsizetype i = 0; i < count(); ++i) {
        out += line(i);
        out += QLatin1String("\r\n");
    }
    return out;
}

void LineList::setText(const QString &text)
{
    // Split once, comparing each line with the old line at its place as it goes.
    const qsizetype oldCount = count();
    qsizetype index = 0;
    const auto take = [&](qsizetype from, qsizetype to) {
        const QStringView piece = QStringView(text).mid(from, to - from);
        if (index < oldCount) {
            if (piece != line(index))
                m_changed[index] = piece.toString();
        } else {
            m_spans.push_back(Span{0, noBytes, 0});
            m_changed[index] = piece.toString();
        }
        ++index;
    };
    forEachLine(text, take);
    // Fewer lines than before: the rest are gone.
    if (index < qsizetype(m_spans.size())) {
        m_spans.resize(size_t(index));
        for (auto it = m_changed.begin(); it != m_changed.end();)
            it = it->first >= index ? m_changed.erase(it) : std::next(it);
    }
}

QStringList splitLines(const QString &text)
{
    QStringList out;
    forEachLine(text, [&](qsizetype from, qsizetype to) { out.append(text.mid(from, to - from)); });
    return out;
}

namespace {

inline bool isBreak(char c)
{
    return c == '\r' || c == '\n';
}

// True when a run of whole lines holds a lone CR or a lone LF: a line break
// that saving would write differently. The run starts at the start of a line
// and ends after a line break or at the end of the file.
bool hasLoneBreak(const char *data, qsizetype length)
{
    if (length == 0)
        return false;
    const auto *d = reinterpret_cast<const unsigned char *>(data);
    // The first and the last byte, whose neighbours lie outside the run.
    if (d[0] == '\n' || d[length - 1] == '\r')
        return true;
    if (length > 1 && ((d[0] == '\r' && d[1] != '\n') || (d[length - 1] == '\n' && d[length - 2] != '\r')))
        return true;
    qsizetype first = 1;
#if defined(__SSE2__) || defined(_M_X64)
    // Sixteen bytes at a time: an LF whose byte before is no CR, or a CR
    // whose byte after is no LF.
    const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n');
    for (; first + 17 <= length; first += 16) {
        const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i *>(d + first));
        const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i *>(d + first - 1));
        const __m128i after = _mm_loadu_si128(reinterpret_cast<const __m128i *>(d + first + 1));
        const __m128i loneLf = _mm_andnot_si128(_mm_cmpeq_epi8(before, cr), _mm_cmpeq_epi8(here, lf));
        const __m128i loneCr = _mm_andnot_si128(_mm_cmpeq_epi8(after, lf), _mm_cmpeq_epi8(here, cr));
        if (_mm_movemask_epi8(_mm_or_si128(loneLf, loneCr)) != 0)
            return true;
    }
#endif
    // Without early exits within a block, so that the compiler can keep it
    // branch-free.
    constexpr qsizetype block = 4096;
    for (qsizetype start = first; start < length - 1; start += block) {
        const qsizetype stop = std::min(length - 1, start + block);
        unsigned lone = 0;
        for (qsizetype j = start; j < stop; ++j) {
            lone |= unsigned(d[j] == '\n') & unsigned(d[j - 1] != '\r');
            lone |= unsigned(d[j] == '\r') & unsigned(d[j + 1] != '\n');
        }
        if (lone)
            return true;
    }
    return false;
}

// Bytes below 0x80 stand for themselves, and no other byte stands for an
// ASCII character: an ASCII text is then found in the bytes exactly where it
// is found in the decoded text, and lone bytes of line breaks are line breaks.
bool asciiTransparent(TextEncoding encoding, const QByteArray &codePage)
{
    if (encoding == TextEncoding::Utf8)
        return true;
    if (encoding != TextEncoding::Ansi)
        return false;
    const std::shared_ptr<const ByteTable> table = byteTable(encoding, codePage);
    if (!table || !table->asciiSame)
        return false;
    for (int b = 0x80; b < 0x100; ++b) {
        if (table->map[b] < 0x80)
            return false;
    }
    return true;
}

// The catalogue edit as a stream: the file is read a window at a time, runs
// of lines without `from` are copied as they stand (their line breaks made
// CR LF where they were not), and only a line that holds `from` is decoded,
// changed and encoded again. The bytes are those that loading the file as a
// line list, replacing in every line and saving would write.
class LineReplacer
{
public:
    LineReplacer(const QString &path, const QString &from, const QString &to, qsizetype window)
        : m_file(std::make_unique<InputFile>(path)),
          m_from(from),
          m_to(to),
          m_window(std::max<qsizetype>(window, 4)),
          m_codePage(ansiCodePageName())
    {
        // Enough of the start to see a byte-order mark.
        while (m_buffer.size() < 3 && !m_eof)
            readMore();
        m_encoding = encodingFromMark(m_buffer);
        m_eol = lineBreakOf(m_encoding);
        m_pos = std::min<qsizetype>(byteOrderMark(m_encoding).size(), m_buffer.size());
        m_codec.emplace(m_encoding, m_codePage);

        const bool plainMarkers = isAscii(from) && isAscii(to) && !from.isEmpty();
        if (plainMarkers && asciiTransparent(m_encoding, m_codePage)) {
            m_unit = 1;
            m_needle = from.toLatin1();
            m_replacement = to.toLatin1();
        } else if (plainMarkers && isUtf16(m_encoding)) {
            m_unit = 2;
            m_needle = m_codec->encode(from);
        } else {
            // A code page whose characters may hide ASCII bytes inside them:
            // the whole file goes through the line list.
            while (!m_eof)
                readMore();
            LineList list = LineList::fromBytes(m_buffer, m_codePage);
            m_buffer.clear();
            m_pos = 0;
            for (qsizetype i = 0; i < list.count(); ++i) {
                if (list.line(i).contains(from)) {
                    QString line = list.line(i);
                    line.replace(from, to);
                    list.setLine(i, line);
                }
            }
            m_whole = list.toBytes();
        }
    }

    bool fill(QByteArray &out)
    {
        if (m_unit == 0) {
            out = m_whole;
            m_whole.clear();
            return true;
        }
        if (!m_started) {
            out += byteOrderMark(m_encoding);
            m_started = true;
        }
        for (;;) {
            // Keep only what is not written yet, then read the next window.
            if (m_pos > 0) {
                m_buffer.remove(0, m_pos);
                m_pos = 0;
            }
            if (!m_eof)
                readMore();
            const qsizetype end = completeEnd();
            if (m_unit == 1)
                streamBytes(out, end);
            else
                streamUnits(out, end);
            m_pos = end;
            if (m_eof && m_pos >= usableSize()) {
                if (m_unit == 2 && m_buffer.size() % 2 != 0)
                    out += m_buffer.right(1);   // the dangling odd byte, last as always
                m_buffer.clear();
                m_pos = 0;
                return true;
            }
            if (out.size() >= m_window)
                return false;
        }
    }

private:
    void readMore()
    {
        if (m_file->read(m_buffer, m_window) == 0)
            m_eof = true;
    }

    // The end of the data that can be cut into lines: in UTF-16 a dangling
    // odd byte at the end of the file is no part of any line.
    qsizetype usableSize() const
    {
        const qsizetype size = m_buffer.size();
        return m_unit == 2 ? m_pos + (size - m_pos) / 2 * 2 : size;
    }

    uint unitAt(qsizetype i) const
    {
        const uint a = uchar(m_buffer[i]), b = uchar(m_buffer[i + 1]);
        return m_encoding == TextEncoding::Utf16BE ? (a << 8 | b) : (b << 8 | a);
    }

    // Where the last whole line in the buffer ends, after its line break: a
    // CR at the very end may still be followed by an LF in the next window.
    // At the end of the file every line is whole.
    qsizetype completeEnd() const
    {
        const qsizetype size = usableSize();
        if (m_eof)
            return size;
        for (qsizetype i = size - m_unit; i >= m_pos; i -= m_unit) {
            const uint c = m_unit == 1 ? uint(uchar(m_buffer[i])) : unitAt(i);
            if (c == '\n' || (c == '\r' && i + m_unit < size))
                return i + m_unit;
        }
        return m_pos;
    }

    // Whole lines without the marker, as saving writes them.
    void copyLines(QByteArray &out, const char *data, qsizetype length)
    {
        if (length == 0)
            return;
        if (m_plainBreaks || !hasLoneBreak(data, length)) {
            out.append(data, length);
            if (!isBreak(data[length - 1]))
                out += m_eol;   // the last line of the file gets its line break
            return;
        }
        qsizetype i = 0;
        while (i < length) {
            const char *begin = data + i;
            const char *p = std::find_if(begin, data + length, isBreak);
            out.append(begin, p - begin);
            out += m_eol;
            i = p - data;
            if (i < length) {
                ++i;
                if (*p == '\r' && i < length && data[i] == '\n')
                    ++i;
            }
        }
    }

    // The first place in [begin, end) where the marker's bytes start, or end:
    // its first byte found with memchr, the rest compared there.
    const char *find(const char *begin, const char *end) const
    {
        const qsizetype n = m_needle.size();
        const char *first = m_needle.constData();
        if (n == 0)
            return end;
        for (const char *p = begin; end - p >= n;) {
            p = static_cast<const char *>(std::memchr(p, *first, size_t(end - p - n + 1)));
            if (!p)
                break;
            if (std::memcmp(p + 1, first + 1, size_t(n - 1)) == 0)
                return p;
            ++p;
        }
        return end;
    }

    // One line that holds the marker's bytes, without its line break.
    void appendChanged(QByteArray &out, const char *line, qsizetype length)
    {
        if (m_unit == 1 && std::all_of(line, line + length, [](char c) { return uchar(c) < 0x80; })) {
            // Plain ASCII reads and writes as itself.
            const char *end = line + length;
            const char *from = line;
            for (const char *at = find(from, end); at != end; at = find(from, end)) {
                out.append(from, at - from);
                out += m_replacement;
                from = at + m_needle.size();
            }
            out.append(from, end - from);
            return;
        }
        QString text = m_codec->decode(line, length);
        if (!text.contains(m_from)) {
            out.append(line, length);
            return;
        }
        text.replace(m_from, m_to);
        out += m_codec->encode(text);
    }

    void streamBytes(QByteArray &out, qsizetype end)
    {
        const char *data = m_buffer.constData();
        qsizetype p = m_pos;
        // Every break of the window CR LF: its runs of unchanged lines need
        // no look of their own.
        m_plainBreaks = m_eol == "\r\n" && !hasLoneBreak(data + p, end - p);
        while (p < end) {
            const qsizetype at = find(data + p, data + end) - data;
            if (at == end) {
                copyLines(out, data + p, end - p);
                return;
            }
            qsizetype lineStart = at;
            while (lineStart > p && !isBreak(data[lineStart - 1]))
                --lineStart;
            copyLines(out, data + p, lineStart - p);
            const qsizetype lineEnd = std::find_if(data + at, data + end, [](char c) { return isBreak(c); }) - data;
            appendChanged(out, data + lineStart, lineEnd - lineStart);
            out += m_eol;
            p = lineEnd;
            if (p < end) {
                ++p;
                if (data[p - 1] == '\r' && p < end && data[p] == '\n')
                    ++p;
            }
        }
    }

    // UTF-16: line by line, the marker looked for at whole units.
    void streamUnits(QByteArray &out, qsizetype end)
    {
        const char *data = m_buffer.constData();
        qsizetype p = m_pos;
        while (p < end) {
            qsizetype i = p;
            while (i < end && unitAt(i) != '\r' && unitAt(i) != '\n')
                i += 2;
            const QByteArrayView line(data + p, i - p);
            bool holds = false;
            for (qsizetype at = line.indexOf(m_needle); at >= 0 && !holds; at = line.indexOf(m_needle, at + 1))
                holds = at % 2 == 0;
            if (holds)
                appendChanged(out, line.data(), line.size());
            else
                out.append(line.data(), line.size());
            out += m_eol;
            if (i < end) {
                const uint c = unitAt(i);
                i += 2;
                if (c == '\r' && i < end && unitAt(i) == '\n')
                    i += 2;
            }
            p = i;
        }
    }

    std::unique_ptr<InputFile> m_file;
    QString m_from;
    QString m_to;
    qsizetype m_window;
    QByteArray m_codePage;
    TextEncoding m_encoding = TextEncoding::Ansi;
    std::optional<LineCodec> m_codec;
    QByteArray m_eol;
    QByteArray m_needle;        // `from` as the file holds it
    QByteArray m_replacement;   // `to` as the file holds it (8-bit only)
    int m_unit = 0;             // bytes per code unit; 0: the whole file went through the line list
    QByteArray m_buffer;
    qsizetype m_pos = 0;        // start of what is not written yet
    bool m_eof = false;
    bool m_started = false;
    bool m_plainBreaks = false;   // the window being streamed has CR LF breaks only
    QByteArray m_whole;
};

} // namespace

Producer replaceInLines(const QString &path, const QString &from, const QString &to, qsizetype window)
{
    auto replacer = std::make_shared<LineReplacer>(path, from, to, window);
    return [replacer](QByteArray &piece) { return replacer->fill(piece); };
}

bool linesContain(const QString &path, const QString &text, qsizetype window)
{
    InputFile file(path);
    window = std::max<qsizetype>(window, 4);
    QByteArray buffer;
    bool eof = false;
    const auto readMore = [&] {
        if (file.read(buffer, window) == 0)
            eof = true;
    };
    // Enough of the start to see a byte-order mark.
    while (buffer.size() < 3 && !eof)
        readMore();
    const TextEncoding encoding = encodingFromMark(buffer);
    const QByteArray codePage = ansiCodePageName();
    const qsizetype start = std::min<qsizetype>(byteOrderMark(encoding).size(), buffer.size());

    // The text's bytes, where finding them is finding the text: ASCII in an
    // encoding that keeps ASCII bytes to ASCII characters, or whole UTF-16
    // units. Anything else is looked for line by line.
    const bool plain = isAscii(text) && !text.isEmpty();
    QByteArray needle;
    int unit = 1;
    if (plain && asciiTransparent(encoding, codePage)) {
        needle = text.toLatin1();
    } else if (plain && isUtf16(encoding)) {
        needle = LineCodec(encoding, codePage).encode(text);
        unit = 2;
    } else {
        while (!eof)
            readMore();
        const LineList list = LineList::fromBytes(buffer, codePage);
        for (qsizetype i = 0; i < list.count(); ++i) {
            if (list.line(i).contains(text))
                return true;
        }
        return false;
    }

    qsizetype base = 0;   // where in the file buffer[0] lies
    qsizetype from = start;
    for (;;) {
        const QByteArrayView hay(buffer);
        for (qsizetype at = hay.indexOf(needle, from); at >= 0; at = hay.indexOf(needle, at + 1)) {
            // In UTF-16 only a match on whole units is the text.
            if (unit == 1 || (base + at - start) % 2 == 0)
                return true;
        }
        if (eof)
            return false;
        // The tail that may start a match completed by the next window stays.
        const qsizetype keep = std::min<qsizetype>(needle.size() - 1, buffer.size());
        base += buffer.size() - keep;
        buffer.remove(0, buffer.size() - keep);
        from = 0;
        readMore();
    }
}

} // namespace ocm::files
