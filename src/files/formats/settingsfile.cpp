#include "files/formats/settingsfile.h"

#include <QFileInfo>

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>

#include "files/errors.h"
#include "files/io/fileio.h"
#include "files/text/systemlocale.h"
#include "files/text/textcodec.h"

namespace ocm::files {

namespace {

const QString crlf = QStringLiteral("\r\n");

// The file as read: its bytes, the encoding given by its byte-order mark, and
// where the text after the mark starts. Lines are found on the bytes so that
// every line a write does not touch is copied back byte for byte.
struct RawText
{
    QByteArray bytes;
    TextEncoding encoding = TextEncoding::Ansi;
    qsizetype bodyStart = 0;

    qsizetype unitSize() const { return files::unitSize(encoding); }
    char16_t unitAt(qsizetype i) const { return files::unitAt(bytes.constData(), i, encoding); }
};

RawText makeRawText(QByteArray bytes)
{
    RawText text;
    text.bytes = std::move(bytes);
    text.encoding = encodingFromMark(text.bytes);
    text.bodyStart = byteOrderMark(text.encoding).size();
    return text;
}

// The codec lines are read with. Unlike the line list, a settings file whose
// code page has no converter is read as Latin-1, so that its keys are still
// found.
TextCodec readingCodec(TextEncoding encoding)
{
    TextCodec codec(encoding, ansiCodePageName());
    if (encoding == TextEncoding::Ansi && !codec.isValid())
        return TextCodec(encoding, "ISO-8859-1");
    return codec;
}

bool isBlankUnit(char16_t u)
{
    return u == u' ' || u == u'\t' || u == u'\v' || u == u'\f';
}

QStringView trimmed(QStringView s)
{
    qsizetype from = 0;
    qsizetype to = s.size();
    while (from < to && isBlankUnit(s.at(from).unicode()))
        ++from;
    while (to > from && isBlankUnit(s.at(to - 1).unicode()))
        --to;
    return s.sliced(from, to - from);
}

bool sameName(QStringView inFile, QStringView wanted)
{
    return inFile.compare(trimmed(wanted), Qt::CaseInsensitive) == 0;
}

// A line: its text is bytes [start, end), its line break (CR LF, LF or CR;
// none on a last line without one) is bytes [end, next).
struct Line
{
    qsizetype start = 0;
    qsizetype end = 0;
    qsizetype next = 0;
    bool hasBreak() const { return next > end; }
};

class LineReader
{
public:
    explicit LineReader(const RawText &text)
        : m_text(text), m_unit(text.unitSize()), m_pos(text.bodyStart), m_codec(readingCodec(text.encoding))
    {}

    bool next(Line &line)
    {
        const qsizetype size = m_text.bytes.size();
        if (m_pos >= size)
            return false;
        line.start = m_pos;
        for (qsizetype i = m_pos; i + m_unit <= size; i += m_unit) {
            const char16_t u = m_text.unitAt(i);
            if (u == u'\n' || u == u'\r') {
                line.end = i;
                line.next = i + m_unit;
                if (u == u'\r' && line.next + m_unit <= size && m_text.unitAt(line.next) == u'\n')
                    line.next += m_unit;
                m_pos = line.next;
                return true;
            }
        }
        // Last line without a break; a stray odd byte of a UTF-16 file belongs to it.
        line.end = line.next = m_pos = size;
        return true;
    }

    // The first non-blank unit of the line (0 for a blank line).
    char16_t firstUnit(const Line &line) const
    {
        for (qsizetype i = line.start; i + m_unit <= line.end; i += m_unit) {
            const char16_t u = m_text.unitAt(i);
            if (!isBlankUnit(u))
                return u;
        }
        return 0;
    }

    QString decode(const Line &line)
    {
        return m_codec.decode(m_text.bytes.constData() + line.start, line.end - line.start);
    }

private:
    const RawText &m_text;
    const qsizetype m_unit;
    qsizetype m_pos;
    TextCodec m_codec;
};

// What a line is: a section header "[name]", an entry "key=value", or anything
// else (blank lines, ';' comments, lines without '=').
struct ParsedLine
{
    enum Kind {
        Other,
        Section,
        Entry
    } kind = Other;
    QString name;
    QString value;
};

ParsedLine parseLine(const QString &line)
{
    ParsedLine parsed;
    const QStringView t = trimmed(line);
    if (t.startsWith(u'[')) {
        const qsizetype close = t.lastIndexOf(u']');
        if (close > 0) {
            parsed.kind = ParsedLine::Section;
            parsed.name = trimmed(t.sliced(1, close - 1)).toString();
        }
        return parsed;
    }
    if (t.startsWith(u';'))
        return parsed;
    const qsizetype eq = t.indexOf(u'=');
    if (eq < 0)
        return parsed;
    parsed.kind = ParsedLine::Entry;
    parsed.name = trimmed(t.first(eq)).toString();
    parsed.value = trimmed(t.sliced(eq + 1)).toString();
    return parsed;
}

// Where a key is, or where it would go. Only the first section of the name
// counts, and in it the first entry of the key.
struct Location
{
    bool sectionFound = false;
    bool keyFound = false;
    Line keyLine;      // the entry, when found
    QString keyInFile; // its key as the file spells it
    QString value;     // its value, spaces around it removed
    Line lastLine;     // the section's last non-blank line (its header at least)
};

Location locate(const RawText &text, const QString &section, const QString &key)
{
    Location loc;
    LineReader reader(text);
    Line line;
    while (reader.next(line)) {
        if (!loc.sectionFound) {
            // Only a line that starts with '[' can open the section.
            if (reader.firstUnit(line) != u'[')
                continue;
            const ParsedLine parsed = parseLine(reader.decode(line));
            if (parsed.kind == ParsedLine::Section && sameName(parsed.name, section)) {
                loc.sectionFound = true;
                loc.lastLine = line;
            }
            continue;
        }
        if (reader.firstUnit(line) == 0)
            continue; // blank
        const ParsedLine parsed = parseLine(reader.decode(line));
        if (parsed.kind == ParsedLine::Section)
            break;
        loc.lastLine = line;
        if (parsed.kind == ParsedLine::Entry && sameName(parsed.name, key)) {
            loc.keyFound = true;
            loc.keyLine = line;
            loc.keyInFile = parsed.name;
            loc.value = parsed.value;
            break;
        }
    }
    return loc;
}

// Reads the whole file; nullopt when it is missing, a folder or unreadable.
std::optional<QByteArray> readBytes(const QString &path, Phrase *reason = nullptr)
{
    const auto fail = [reason](const Phrase &why) -> std::optional<QByteArray> {
        if (reason)
            *reason = why;
        return std::nullopt;
    };
    try {
        return files::readWholeFile(path);
    } catch (const FileError &e) {
        return fail(e.reasonPhrase());
    }
}

std::optional<int> parseNumber(QStringView s)
{
    if (s.size() > 2 && (s.startsWith(u"0x") || s.startsWith(u"0X"))) {
        // Up to 32 bits; values above 0x7FFFFFFF wrap to negative numbers.
        quint64 value = 0;
        for (const QChar c : s.sliced(2)) {
            const char16_t u = c.unicode();
            int digit = -1;
            if (u >= u'0' && u <= u'9')
                digit = u - u'0';
            else if (u >= u'a' && u <= u'f')
                digit = u - u'a' + 10;
            else if (u >= u'A' && u <= u'F')
                digit = u - u'A' + 10;
            if (digit < 0)
                return std::nullopt;
            value = value * 16 + quint64(digit);
            if (value > 0xFFFFFFFFull)
                return std::nullopt;
        }
        return int(quint32(value));
    }
    qsizetype i = 0;
    bool negative = false;
    if (i < s.size() && (s.at(i) == u'-' || s.at(i) == u'+')) {
        negative = s.at(i) == u'-';
        ++i;
    }
    if (i == s.size())
        return std::nullopt;
    qint64 value = 0;
    for (; i < s.size(); ++i) {
        const char16_t c = s.at(i).unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c - u'0');
        if (value > qint64(std::numeric_limits<int>::max()) + 1)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    if (value > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(value);
}

// What a write of `path` that failed throws: the file, and the reason on a
// second line.
FileError cannotWrite(const QString &path, const Phrase &reason)
{
    Phrase message(texts::CannotWrite, path);
    if (!reason.isEmpty())
        message += QStringLiteral("\n") + reason;
    return FileError(message);
}

// The text a write changes: `pending`, the bytes of an update already
// read, else the file's own (none when there is no file). Throws as a write
// does when the file cannot be read.
RawText textToChange(const QString &path, const QByteArray *pending)
{
    if (pending)
        return makeRawText(*pending);
    if (!QFileInfo::exists(path))
        return {};
    Phrase reason;
    std::optional<QByteArray> bytes = readBytes(path, &reason);
    if (!bytes)
        throw cannotWrite(path, reason);
    return makeRawText(std::move(*bytes));
}

// A change of the text: bytes [from, to) become `insert`, encoded.
struct Edit
{
    QString insert;
    qsizetype from = 0;
    qsizetype to = 0;
};

// Where "key=value" goes: over the key's own line (keeping the key as the
// file spells it), after the last non-blank line of its section, or in a new
// section at the end of the text, each after a line break when the line
// before it has none.
Edit placeKey(const RawText &text, const QString &section, const QString &key, const QString &value)
{
    const Location loc = locate(text, section, key);
    const QString keyName = trimmed(key).toString();
    Edit edit;
    if (loc.keyFound) {
        edit.insert = loc.keyInFile + QLatin1Char('=') + value + crlf;
        edit.from = loc.keyLine.start;
        edit.to = loc.keyLine.next;
    } else if (loc.sectionFound) {
        if (!loc.lastLine.hasBreak())
            edit.insert = crlf;
        edit.insert += keyName + QLatin1Char('=') + value + crlf;
        edit.from = edit.to = loc.lastLine.next;
    } else {
        const qsizetype unit = text.unitSize();
        const qsizetype size = text.bytes.size() - (text.bytes.size() - text.bodyStart) % unit;
        const bool endsWithBreak =
            size == text.bodyStart || text.unitAt(size - unit) == u'\n' || text.unitAt(size - unit) == u'\r';
        if (!endsWithBreak)
            edit.insert = crlf;
        edit.insert += QLatin1Char('[') + trimmed(section).toString() + QLatin1Char(']') + crlf + keyName
            + QLatin1Char('=') + value + crlf;
        edit.from = edit.to = size;
    }

    // A dangling odd byte at the end of a UTF-16 file stays the file's last
    // byte: text inserted after it would be read out of step.
    const qsizetype alignedEnd = text.bytes.size() - (text.bytes.size() - text.bodyStart) % text.unitSize();
    edit.from = std::min(edit.from, alignedEnd);
    edit.to = std::min(edit.to, alignedEnd);
    return edit;
}

// `insert` in the text's encoding. UTF-8 and UTF-16 store every character.
// In the ANSI code page a character the code page lacks would reach the file
// as a different one and come back wrong at import: it is refused instead
// (naming `key`), and so is a code page without a converter.
QByteArray encodeForFile(const QString &path, TextEncoding encoding, const QString &insert, const QString &key)
{
    TextCodec codec(encoding, ansiCodePageName());
    if (encoding == TextEncoding::Ansi && !codec.isValid())
        throw cannotWrite(path, Phrase(texts::NoCodePage, QString::fromLatin1(ansiCodePageName())));
    const QByteArray encoded = codec.encode(insert);
    if (encoding == TextEncoding::Ansi && codec.lostCharacters())
        throw cannotWrite(
            path, Phrase(texts::CodePageLoses, trimmed(key).toString(), QString::fromLatin1(ansiCodePageName())));
    return encoded;
}

// The text's bytes with the edit made.
QByteArray edited(const QByteArray &bytes, const Edit &edit, const QByteArray &encoded)
{
    QByteArray result;
    result.reserve(bytes.size() - (edit.to - edit.from) + encoded.size());
    result.append(QByteArrayView(bytes).first(edit.from));
    result.append(encoded);
    result.append(QByteArrayView(bytes).sliced(edit.to));
    return result;
}

// Replaces the file with `bytes` through the checked write path; throws as a
// write does.
void replaceFile(const QString &path, const QByteArray &bytes)
{
    try {
        files::writeFileAtomically(path, bytes);
    } catch (const FileError &e) {
        throw cannotWrite(path, e.reasonPhrase());
    }
}

} // namespace

SettingsFile::SettingsFile(QString path) : m_path(std::move(path)) {}

SettingsFile::SettingsFile(QString path, QByteArray bytes) : m_path(std::move(path)), m_bytes(std::move(bytes)) {}

std::optional<QByteArray> SettingsFile::contents(Phrase *reason) const
{
    return m_bytes ? m_bytes : readBytes(m_path, reason);
}

QString SettingsFile::path() const
{
    return m_path;
}

QString SettingsFile::readString(const QString &section, const QString &key, const QString &def) const
{
    const std::optional<QByteArray> bytes = contents();
    if (!bytes)
        return def;
    const Location loc = locate(makeRawText(*bytes), section, key);
    if (!loc.keyFound)
        return def;
    QString value = loc.value;
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
        value = value.sliced(1, value.size() - 2);
    value.truncate(MaxValueLength);
    return value;
}

bool SettingsFile::hasSection(const QString &section) const
{
    const std::optional<QByteArray> bytes = contents();
    return bytes && locate(makeRawText(*bytes), section, QString()).sectionFound;
}

int SettingsFile::readInteger(const QString &section, const QString &key, int def) const
{
    return parseNumber(readString(section, key)).value_or(def);
}

bool SettingsFile::readBool(const QString &section, const QString &key, bool def) const
{
    return readInteger(section, key, def ? 1 : 0) != 0;
}

void SettingsFile::writeString(const QString &section, const QString &key, const QString &value)
{
    const RawText text = textToChange(m_path, m_pending && m_pendingRead ? &*m_pending : nullptr);
    const Edit edit = placeKey(text, section, key, value);
    QByteArray result = edited(text.bytes, edit, encodeForFile(m_path, text.encoding, edit.insert, key));
    if (m_pending) {
        // One update: the file is written once, by commit().
        m_pending = std::move(result);
        m_pendingRead = true;
        return;
    }
    replaceFile(m_path, result);
}

void SettingsFile::beginUpdate()
{
    m_pending = QByteArray();
    m_pendingRead = false;
}

void SettingsFile::commit()
{
    if (!m_pending)
        return;
    const QByteArray bytes = std::move(*m_pending);
    const bool any = m_pendingRead;
    m_pending.reset();
    m_pendingRead = false;
    if (!any)
        return;
    replaceFile(m_path, bytes);
}

void SettingsFile::writeInteger(const QString &section, const QString &key, int value)
{
    writeString(section, key, QString::number(value));
}

void SettingsFile::writeBool(const QString &section, const QString &key, bool value)
{
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

} // namespace ocm::files
