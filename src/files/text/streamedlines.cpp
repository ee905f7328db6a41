#include "files/text/streamedlines.h"

#include <QByteArrayView>
#include <QScopeGuard>

#include "files/io/fileio.h"
#include "files/text/linelist.h"
#include "files/text/systemlocale.h"
#include "files/text/textcodec.h"

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>

namespace ocm::files {

namespace {

inline bool isBreak(char c)
{
    return c == '\r' || c == '\n';
}

// Whether `n` bytes at `a` and `b` are the same: a marker of 8 to 16 bytes
// is two comparisons of eight bytes, without a call.
inline bool sameBytes(const char *a, const char *b, qsizetype n)
{
    if (n >= 8) {
        quint64 a1, b1, a2, b2;
        std::memcpy(&a1, a, 8);
        std::memcpy(&b1, b, 8);
        std::memcpy(&a2, a + n - 8, 8);
        std::memcpy(&b2, b + n - 8, 8);
        return a1 == b1 && a2 == b2 && (n <= 16 || std::memcmp(a + 8, b + 8, size_t(n - 16)) == 0);
    }
    for (qsizetype i = 0; i < n; ++i) {
        if (a[i] != b[i])
            return false;
    }
    return true;
}

// True when a run of whole lines holds a lone CR or a lone LF: a line break
// that saving would write differently; with `orHighByte`, also when it holds
// a byte above 0x7F. The run starts at the start of a line and ends after a
// line break or at the end of the file. Every LF must follow a CR and every
// CR precede an LF: the places of the LFs are those of the CRs moved on by one.
bool hasLoneBreak(const char *data, qsizetype length, bool orHighByte = false)
{
    const auto *d = reinterpret_cast<const unsigned char *>(data);
    quint64 carry = 0; // the byte before the block is a CR
    qsizetype i = 0;
#if defined(__SSE2__) || defined(_M_X64)
    const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n');
    const auto bits = [](__m128i v, __m128i c, int at) {
        return quint64(quint32(_mm_movemask_epi8(_mm_cmpeq_epi8(v, c)))) << at;
    };
    // Sixty-four bytes at a time, each loaded once, checked at the end of
    // every 4 KiB so that the loop keeps no branch of its own.
    while (i + 64 <= length) {
        const qsizetype stop = std::min(length - 63, i + 4096);
        quint64 wrong = 0;
        __m128i high = _mm_setzero_si128();
        for (; i < stop; i += 64) {
            const auto *p = reinterpret_cast<const __m128i *>(d + i);
            const __m128i a = _mm_loadu_si128(p), b = _mm_loadu_si128(p + 1), c = _mm_loadu_si128(p + 2),
                          e = _mm_loadu_si128(p + 3);
            const quint64 crs = bits(a, cr, 0) | bits(b, cr, 16) | bits(c, cr, 32) | bits(e, cr, 48);
            const quint64 lfs = bits(a, lf, 0) | bits(b, lf, 16) | bits(c, lf, 32) | bits(e, lf, 48);
            wrong |= lfs ^ ((crs << 1) | carry);
            carry = crs >> 63;
            high = _mm_or_si128(high, _mm_or_si128(_mm_or_si128(a, b), _mm_or_si128(c, e)));
        }
        if (wrong || (orHighByte && _mm_movemask_epi8(high) != 0))
            return true;
    }
#endif
    for (; i < length; ++i) {
        const quint64 isCr = d[i] == '\r', isLf = d[i] == '\n';
        if (isLf != carry || (orHighByte && d[i] >= 0x80))
            return true;
        carry = isCr;
    }
    // A CR as the last byte of the run has no LF after it.
    return carry != 0;
}

// The bytes made for one piece, appended through a pointer into room made
// ahead: the swap appends a few times per line, and QByteArray's own append
// costs a call and its checks each time. Once the sink is destroyed, the
// array holds exactly the bytes made.
class Sink
{
public:
    explicit Sink(QByteArray &bytes) : m_bytes(bytes), m_size(bytes.size()) { grow(0); }
    ~Sink() { m_bytes.truncate(m_size); }
    Sink(const Sink &) = delete;
    Sink &operator=(const Sink &) = delete;

    qsizetype size() const { return m_size; }
    const char *data() const { return m_data; }
    void append(const char *data, qsizetype length)
    {
        if (length <= 0)
            return;
        if (m_room - m_size < length)
            grow(length);
        std::memcpy(m_data + m_size, data, size_t(length));
        m_size += length;
    }
    void append(const QByteArray &bytes) { append(bytes.constData(), bytes.size()); }

private:
    void grow(qsizetype length)
    {
        m_bytes.resize(std::max({m_bytes.capacity(), m_size + length, 2 * m_room, qsizetype(4096)}));
        m_data = m_bytes.data();
        m_room = m_bytes.size();
    }

    QByteArray &m_bytes;
    qsizetype m_size;
    char *m_data = nullptr;
    qsizetype m_room = 0;
};

// The catalogue edit as a stream: the file is read a window at a time, runs
// of lines without `from` are copied as they stand (their line breaks made
// CR LF where they were not), and only a line that holds `from` is decoded,
// changed and encoded again. The bytes are those that loading the file as a
// line list, replacing in every line and saving would write.
class LineReplacer final : public SplicedSource
{
public:
    LineReplacer(const QString &path, const QString &from, const QString &to, qsizetype window, WaitObserver *waits)
        : m_file(std::make_unique<InputFile>(path, waits)), m_from(from), m_to(to),
          m_window(std::max<qsizetype>(window, 4)), m_codePage(ansiCodePageName())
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

    // Whether the writer may copy unchanged runs from the file itself: only
    // where the file's bytes are the text's bytes.
    bool splices() const { return m_unit == 1; }

    InputFile &source() override { return *m_file; }

    bool next(Piece &piece) override
    {
        m_piece = &piece;
        m_spanned = 0;
        m_flushed = piece.bytes.size();
        // Room for a window and what its changes add, kept from piece to piece.
        piece.bytes.reserve(2 * m_window);
        const bool last = fill(piece.bytes);
        flushBytes(piece.bytes.size());
        m_piece = nullptr;
        return last;
    }

    Outcome outcome() const override
    {
        if (m_differs)
            return Outcome::Different;
        return m_sameSoFar ? Outcome::Same : Outcome::Unknown;
    }

    bool fill(QByteArray &bytes)
    {
        if (m_unit == 0) {
            bytes = m_whole;
            m_whole.clear();
            return true;
        }
        Sink out(bytes);
        if (!m_started) {
            const QByteArray mark = byteOrderMark(m_encoding);
            out.append(mark);
            note(mark.constData(), mark.size(), m_buffer.constData(), std::min(mark.size(), m_buffer.size()));
            m_started = true;
        }
        for (;;) {
            // Keep only what is not written yet, then read the next window
            // into the same memory: fresh pages cost a fault each.
            if (m_pos > 0) {
                const qsizetype rest = m_buffer.size() - m_pos;
                std::memmove(m_buffer.data(), m_buffer.constData() + m_pos, size_t(rest));
                m_buffer.truncate(rest);
                m_base += m_pos;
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
                    out.append(m_buffer.constData() + m_buffer.size() - 1, 1); // the dangling odd byte, last as always
                m_buffer.clear();
                m_pos = 0;
                return true;
            }
            if (out.size() + m_spanned >= m_window)
                return false;
        }
    }

private:
    void readMore()
    {
        if (m_buffer.capacity() < m_buffer.size() + m_window)
            m_buffer.reserve(std::max(m_buffer.size() + m_window, 2 * m_window));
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

    uint unitAt(qsizetype i) const { return files::unitAt(m_buffer.constData(), i, m_encoding); }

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

    // Records whether what was just made of a run of the file (`made`, which
    // stands for `source`) keeps the new file the same as the old one so far,
    // makes it certainly different, or leaves that to a comparison.
    void note(const char *made, qsizetype madeLength, const char *source, qsizetype sourceLength)
    {
        if (m_differs || !m_sameSoFar || (made == source && madeLength == sourceLength))
            return;
        // So far the new file is the old one's start, so both runs begin at
        // the same place in their files.
        const qsizetype common = std::min(madeLength, sourceLength);
        if (std::memcmp(made, source, size_t(common)) != 0)
            m_differs = true;
        else if (madeLength != sourceLength)
            m_sameSoFar = false;
    }

    // Hands over the bytes made since the last part as a part of their own.
    void flushBytes(qsizetype made)
    {
        if (m_piece && made > m_flushed) {
            m_piece->parts.push_back(Part{-1, made - m_flushed});
            m_flushed = made;
        }
    }

    // A run of the window kept as it stands: copied from the file by the
    // writer when it is long enough to be worth a call of its own.
    void keep(Sink &out, const char *data, qsizetype length)
    {
        constexpr qsizetype smallestSpan = qsizetype(64) << 10;
        if (!m_piece || length < smallestSpan) {
            out.append(data, length);
            return;
        }
        flushBytes(out.size());
        const qint64 offset = m_base + (data - m_buffer.constData());
        auto &parts = m_piece->parts;
        if (!parts.empty() && parts.back().sourceOffset >= 0
            && parts.back().sourceOffset + parts.back().length == offset)
            parts.back().length += length;
        else
            parts.push_back(Part{offset, length});
        m_spanned += length;
    }

    // Whole lines without the marker, as saving writes them.
    void copyLines(Sink &out, const char *data, qsizetype length)
    {
        if (length == 0)
            return;
        if (m_plainBreaks || !hasLoneBreak(data, length)) {
            keep(out, data, length);
            if (!isBreak(data[length - 1])) {
                out.append(m_eol); // the last line of the file gets its line break
                note(m_eol.constData(), m_eol.size(), data + length, 0);
            }
            return;
        }
        const qsizetype before = out.size();
        const auto noted = qScopeGuard([&] { note(out.data() + before, out.size() - before, data, length); });
        qsizetype i = 0;
        while (i < length) {
            const char *begin = data + i;
            const char *p = std::find_if(begin, data + length, isBreak);
            out.append(begin, p - begin);
            out.append(m_eol);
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
            if (sameBytes(p + 1, first + 1, n - 1))
                return p;
            ++p;
        }
        return end;
    }

    // One line that holds the marker's bytes, without its line break;
    // `firstAt`, when known, is where the first marker in it starts.
    void appendChanged(Sink &out, const char *line, qsizetype length, const char *firstAt = nullptr)
    {
        if (m_unit == 1 && std::all_of(line, line + length, [](char c) { return uchar(c) < 0x80; })) {
            // Plain ASCII reads and writes as itself.
            const char *end = line + length;
            const char *from = line;
            for (const char *at = firstAt ? firstAt : find(from, end); at != end; at = find(from, end)) {
                out.append(from, at - from);
                out.append(m_replacement);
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
        out.append(m_codec->encode(text));
    }

    // A run of plain ASCII lines, each ending in CR LF (the last one of the
    // file perhaps in nothing): every line reads and writes as itself, and
    // as the marker holds no line break, replacing it in the run as a whole
    // replaces it line by line.
    void replaceInRun(Sink &out, const char *data, qsizetype length)
    {
        const char *const end = data + length;
        const char *from = data;
        for (const char *at = find(from, end); at != end; at = find(from, end)) {
            keep(out, from, at - from);
            out.append(m_replacement);
            note(m_replacement.constData(), m_replacement.size(), at, m_needle.size());
            from = at + m_needle.size();
        }
        keep(out, from, end - from);
        if (length > 0 && !isBreak(end[-1])) {
            out.append(m_eol); // the last line of the file gets its line break
            note(m_eol.constData(), m_eol.size(), end, 0);
        }
    }

    void streamBytes(Sink &out, qsizetype end)
    {
        const char *data = m_buffer.constData();
        qsizetype p = m_pos;
        // The usual window, checked in one pass: nothing to decode, and no
        // line break to write differently.
        if (m_eol == "\r\n" && !hasLoneBreak(data + p, end - p, true)) {
            replaceInRun(out, data + p, end - p);
            return;
        }
        // Every break of the window is CR LF: its runs of unchanged lines need
        // no check of their own.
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
            const qsizetype before = out.size();
            appendChanged(out, data + lineStart, lineEnd - lineStart, data + at);
            out.append(m_eol);
            p = lineEnd;
            if (p < end) {
                ++p;
                if (data[p - 1] == '\r' && p < end && data[p] == '\n')
                    ++p;
            }
            note(out.data() + before, out.size() - before, data + lineStart, p - lineStart);
        }
    }

    // UTF-16: line by line, the marker looked for at whole units.
    void streamUnits(Sink &out, qsizetype end)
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
            out.append(m_eol);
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
    std::optional<TextCodec> m_codec;
    QByteArray m_eol;
    QByteArray m_needle;      // `from` as the file holds it
    QByteArray m_replacement; // `to` as the file holds it (8-bit only)
    int m_unit = 0;           // bytes per code unit; 0: the whole file went through the line list
    QByteArray m_buffer;
    qsizetype m_pos = 0; // start of what is not written yet
    bool m_eof = false;
    bool m_started = false;
    bool m_plainBreaks = false; // the window being streamed has CR LF breaks only
    QByteArray m_whole;
    qint64 m_base = 0;        // where in the file m_buffer[0] lies
    Piece *m_piece = nullptr; // while next() fills a piece: its parts
    qsizetype m_flushed = 0;  // bytes of the piece already in a part
    qint64 m_spanned = 0;     // bytes of the piece left to the file
    bool m_sameSoFar = true;  // what is made so far is the file's start
    bool m_differs = false;   // what is made differs from the file
};

} // namespace

Producer replaceInLines(const QString &path, const QString &from, const QString &to, qsizetype window,
                        WaitObserver *waits)
{
    auto replacer = std::make_shared<LineReplacer>(path, from, to, window, waits);
    if (replacer->splices())
        return Producer(std::shared_ptr<SplicedSource>(replacer));
    return [replacer](QByteArray &piece) {
        const bool last = replacer->fill(piece);
        // Closed once read to its end, not in the producer's destructor:
        // Windows cannot replace a file that is still open.
        if (last)
            replacer->source().close();
        return last;
    };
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
        needle = TextCodec(encoding, codePage).encode(text);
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

    qsizetype base = 0; // where in the file buffer[0] lies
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
