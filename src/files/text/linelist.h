#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <unordered_map>
#include <vector>

#include "files/io/fileio.h"
#include "files/io/waits.h"
#include "files/text/encoding.h"

namespace ocm::files {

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
//
// The list holds the file's bytes once (shared by copies of the list) and
// where each line lies in them; a line is decoded only when asked for, and
// only changed lines are held as text. Runs of unchanged lines that already
// end in CR LF are written back in one piece.
class LineList
{
public:
    LineList() = default;

    // Reads the whole file; throws FileError naming the file and the reason.
    // `waits` hears of a wait for another program that holds the file.
    static LineList load(const QString &path, WaitObserver *waits = nullptr);
    // Splits bytes as loading does; `ansiName` is the code page used without a mark.
    static LineList fromBytes(const QByteArray &bytes, const QByteArray &ansiName = {});

    // Writes the list to `path`, replacing the file atomically; throws FileError.
    void save(const QString &path) const;
    QByteArray toBytes() const;
    // The list's bytes in pieces, for the checked writer; the producer owns
    // the list.
    static Producer producer(LineList list);

    qsizetype count() const { return qsizetype(m_spans.size()); }
    // Decoded when asked for; a changed line gives its new text.
    QString line(qsizetype i) const;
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
    // Encodes the list piece by piece, so that a save need not hold the whole
    // file in memory a second time.
    class Writer;
    friend class Writer;

    QByteArray lineBreak() const;

    // Where line i lies in m_bytes: its text, and the start of what follows
    // its line break. A line that came after the file's lines has no bytes.
    struct Span
    {
        quint32 offset;
        quint32 length;
        quint32 next;
    };
    static constexpr quint32 noBytes = 0xFFFFFFFFu; // length of a line added by setText

    QString decodeSpan(const Span &span) const;
    // Unchanged, and followed by CR LF in the file: written as it stands.
    bool keepsBytesWithBreak(size_t i) const;

    std::vector<Span> m_spans;
    std::unordered_map<qsizetype, QString> m_changed; // lines set to a new text
    QByteArray m_bytes;                               // the file as read
    TextEncoding m_encoding = TextEncoding::Ansi;
    QByteArray m_codePage;
    QByteArray m_tail;                        // a dangling odd byte of a UTF-16 file
    std::shared_ptr<const ByteTable> m_table; // how the code page maps bytes, where it is 8-bit
};

} // namespace ocm::files
