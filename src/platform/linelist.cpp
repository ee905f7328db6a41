#include "platform/linelist.h"

#include "platform/errors.h"
#include "platform/textcodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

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

// Cuts `data` into lines of raw bytes. `unit` is 1 for 8-bit encodings and
// UTF-8, 2 for UTF-16; `bigEndian` tells where the low byte of a unit is. A
// dangling odd byte at the end of UTF-16 text goes to `tail`.
std::vector<QByteArray> cutLines(const QByteArray &data, int unit, bool bigEndian, QByteArray &tail)
{
    std::vector<QByteArray> out;
    const qsizetype n = data.size();
    const qsizetype whole = n - n % unit;
    auto unitAt = [&](qsizetype i) -> uint {
        if (unit == 1)
            return uchar(data[i]);
        const uint a = uchar(data[i]), b = uchar(data[i + 1]);
        return bigEndian ? (a << 8 | b) : (b << 8 | a);
    };
    qsizetype start = 0, i = 0;
    while (i < whole) {
        const uint c = unitAt(i);
        if (c == '\r' || c == '\n') {
            out.push_back(data.mid(start, i - start));
            i += unit;
            if (c == '\r' && i < whole && unitAt(i) == '\n')
                i += unit;
            start = i;
        } else {
            i += unit;
        }
    }
    // A final line break adds no empty line. A dangling odd byte of UTF-16 is
    // kept apart and written back at the very end, where it cannot shift the
    // line breaks written after the lines out of step.
    if (start < whole)
        out.push_back(data.mid(start, whole - start));
    tail = data.mid(whole);
    return out;
}

} // namespace

QString displayPath(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

QByteArray readWholeFile(const QString &path)
{
    const QFileInfo info(path);
    if (info.isDir())
        throw FileError::cannotOpen(displayPath(path), QStringLiteral("It is a folder, not a file."));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileError::cannotOpen(displayPath(path), file.errorString());
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw FileError::cannotOpen(displayPath(path), file.errorString());
    return bytes;
}

void writeFileAtomically(const QString &path, const QByteArray &bytes)
{
    if (QFileInfo(path).isDir())
        throw FileError::cannotCreate(displayPath(path), QStringLiteral("It is a folder, not a file."));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw FileError::cannotCreate(displayPath(path), file.errorString());
    if (file.write(bytes) != bytes.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        throw FileError::cannotCreate(displayPath(path), reason);
    }
    if (!file.commit())
        throw FileError::cannotCreate(displayPath(path), file.errorString());
}

LineList LineList::load(const QString &path)
{
    return fromBytes(readWholeFile(path));
}

LineList LineList::fromBytes(const QByteArray &bytes, const QByteArray &ansiName)
{
    LineList list;
    list.m_codePage = ansiName.isEmpty() ? ansiCodePageName() : ansiName;
    qsizetype skip = 0;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        list.m_encoding = TextEncoding::Utf8;
        skip = 3;
    } else if (bytes.startsWith("\xFF\xFE")) {
        list.m_encoding = TextEncoding::Utf16LE;
        skip = 2;
    } else if (bytes.startsWith("\xFE\xFF")) {
        list.m_encoding = TextEncoding::Utf16BE;
        skip = 2;
    }
    const bool utf16 = list.m_encoding == TextEncoding::Utf16LE || list.m_encoding == TextEncoding::Utf16BE;
    const std::vector<QByteArray> raws =
        cutLines(bytes.mid(skip), utf16 ? 2 : 1, list.m_encoding == TextEncoding::Utf16BE, list.m_tail);

    QStringDecoder decoder(codecName(list.m_encoding, list.m_codePage), QStringConverter::Flag::Stateless);
    list.m_lines.reserve(raws.size());
    for (const QByteArray &raw : raws) {
        Line line;
        line.text = decoder.decode(raw);
        line.raw = raw;
        list.m_lines.push_back(std::move(line));
    }
    return list;
}

QByteArray LineList::encodeLine(const QString &text) const
{
    QStringEncoder encoder(codecName(m_encoding, m_codePage), QStringConverter::Flag::Stateless);
    return encoder.encode(text);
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
    const QByteArray eol = lineBreak();
    QByteArray out = byteOrderMark(m_encoding);
    qsizetype size = out.size();
    for (const Line &line : m_lines)
        size += line.raw.size() + eol.size();
    out.reserve(size);
    for (const Line &line : m_lines) {
        out += line.changed ? encodeLine(line.text) : line.raw;
        out += eol;
    }
    out += m_tail;
    return out;
}

void LineList::save(const QString &path) const
{
    writeFileAtomically(path, toBytes());
}

void LineList::setLine(qsizetype i, const QString &text)
{
    Line &line = m_lines[size_t(i)];
    if (line.text == text)
        return;
    line.text = text;
    line.changed = true;
}

QStringList LineList::lines() const
{
    QStringList out;
    out.reserve(count());
    for (const Line &line : m_lines)
        out.append(line.text);
    return out;
}

QString LineList::text() const
{
    qsizetype size = 0;
    for (const Line &line : m_lines)
        size += line.text.size() + 2;
    QString out;
    out.reserve(size);
    for (const Line &line : m_lines) {
        out += line.text;
        out += QLatin1String("\r\n");
    }
    return out;
}

void LineList::setText(const QString &text)
{
    const QStringList parts = splitLines(text);
    std::vector<Line> lines;
    lines.reserve(size_t(parts.size()));
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i < count() && m_lines[size_t(i)].text == parts[i]) {
            lines.push_back(std::move(m_lines[size_t(i)]));
        } else {
            Line line;
            line.text = parts[i];
            line.changed = true;
            lines.push_back(std::move(line));
        }
    }
    m_lines = std::move(lines);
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
