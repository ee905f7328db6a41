#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

namespace ocm::platform {

enum class TextEncoding { Ansi, Utf8, Utf16LE, Utf16BE };

// A text file held as an ordered list of lines.
//
// Loading takes the encoding from a byte-order mark (UTF-8, UTF-16 LE/BE),
// else the ANSI code page; lines end at CR LF, lone CR or lone LF, and a line
// break at the very end adds no empty line. Saving writes CR LF after every
// line, in the encoding and with the mark the file was read with.
//
// Every line keeps the bytes it was read with: a line the program did not
// change is written back with exactly those bytes, so bytes the code page
// cannot map survive a save. Saving replaces the file atomically.
class LineList
{
public:
    LineList() = default;

    // Reads the whole file; throws FileError naming the file and the reason.
    static LineList load(const QString &path);
    // Splits bytes as loading does; `ansiName` is the code page used without a mark.
    static LineList fromBytes(const QByteArray &bytes, const QByteArray &ansiName = {});

    // Writes the list to `path`, replacing the file atomically; throws FileError.
    void save(const QString &path) const;
    QByteArray toBytes() const;

    qsizetype count() const { return qsizetype(m_lines.size()); }
    const QString &line(qsizetype i) const { return m_lines[size_t(i)].text; }
    void setLine(qsizetype i, const QString &text);
    QStringList lines() const;

    // The whole list as one text, every line followed by CR LF.
    QString text() const;
    // Replaces the list by the lines of `text`, split as at loading. A line
    // whose text equals the old line at the same place keeps its bytes.
    void setText(const QString &text);

    TextEncoding encoding() const { return m_encoding; }
    QByteArray codePage() const { return m_codePage; }

private:
    struct Line
    {
        QString text;
        QByteArray raw;   // the bytes read, without the line break
        bool changed = false;
    };

    QByteArray encodeLine(const QString &text) const;
    QByteArray lineBreak() const;

    std::vector<Line> m_lines;
    TextEncoding m_encoding = TextEncoding::Ansi;
    QByteArray m_codePage;
    QByteArray m_tail;   // a dangling odd byte of a UTF-16 file
};

// Splits a text into lines at CR LF, lone CR and lone LF; a final line break
// adds no empty line.
QStringList splitLines(const QString &text);

// Writes bytes to a file atomically (temporary file, then rename); throws
// FileError naming the file and the reason. The old file stays whole when
// anything fails.
void writeFileAtomically(const QString &path, const QByteArray &bytes);

// Reads a whole file; throws FileError when it is missing, a folder or unreadable.
QByteArray readWholeFile(const QString &path);

// The path as the user's system writes it.
QString displayPath(const QString &path);

} // namespace ocm::platform
