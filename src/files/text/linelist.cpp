#include "files/text/linelist.h"

#include <QStringView>

#include <algorithm>
#include <limits>
#include <memory>

#include "files/io/fileio.h"
#include "files/text/systemlocale.h"
#include "files/text/textcodec.h"

namespace ocm::files {

namespace {

// Calls take(from, to) for every line of `text`, split at CR LF, lone CR and
// lone LF; a final line break adds no empty line.
template<class Take> void forEachLine(const QString &text, Take &&take)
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

// Cuts the text of a file into lines of raw bytes, one line per call of
// next(): the line's offset and length in the file, without its line break.
// Lines end at CR LF, lone CR and lone LF; a line break at the very end adds
// no empty line. In UTF-16 the breaks are whole 16-bit units, and a dangling
// odd byte at the end belongs to no line.
class LineCutter
{
public:
    LineCutter(const QByteArray &bytes, TextEncoding encoding)
        : m_data(bytes.constData()), m_pos(byteOrderMark(encoding).size()), m_end(bytes.size()), m_encoding(encoding)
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
        if (isUtf16(m_encoding)) {
            const auto unit = [&](qsizetype i) { return files::unitAt(m_data, i, m_encoding); };
            qsizetype i = m_pos;
            while (i < m_end && unit(i) != '\r' && unit(i) != '\n')
                i += 2;
            length = i - m_pos;
            if (i < m_end) {
                const uint c = unit(i);
                i += 2;
                if (c == '\r' && i < m_end && unit(i) == '\n')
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

} // namespace

// Produces the bytes of a list, in pieces of about the size asked for. A run
// of unchanged lines that already end in CR LF is one piece of the file and
// is appended as such.
class LineList::Writer
{
public:
    explicit Writer(const LineList &list)
        : m_list(list), m_codec(list.m_encoding, list.m_codePage), m_eol(list.lineBreak())
    {}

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
    static constexpr size_t runLimit = 1 << 16; // lines; keeps the pieces near their size

    const LineList &m_list;
    TextCodec m_codec; // one encoder for every line it encodes
    const QByteArray m_eol;
    size_t m_next = 0;
    bool m_started = false;
};

LineList LineList::load(const QString &path, WaitObserver *waits)
{
    return fromBytes(readWholeFile(path, kMaxFileSize, waits));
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
        return QString::fromLatin1("", 0); // an empty line reads as an empty, not a null, text
    const char *data = m_bytes.constData() + span.offset;
    const ByteTable *table = m_table.get();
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
    return TextCodec(m_encoding, m_codePage).decode(data, span.length);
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

} // namespace ocm::files
