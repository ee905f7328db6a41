/*
 * Reads files in pieces through InputFile and finds out whether a write is needed before it makes
 * a new file. A Producer yields the new bytes; writeWhenDifferent() passes them to SameBytes,
 * which reads the old file in step, and opens the NewFile at the first difference, or at once when
 * there is nothing to compare. The matching beginning is then copied from the old file, since its
 * pieces are gone by that time. Failures travel as FileError, except in SameBytes, where an
 * unreadable old file simply counts as different.
 */
#include "files/io/fileio.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <optional>

#include "files/errors.h"
#include "files/io/fileio_p.h"

namespace ocm::files {

namespace detail {

Phrase folderReason()
{
    return Phrase(texts::IsFolder);
}

Phrase readOnlyReason()
{
    return Phrase(texts::ReadOnly);
}

Phrase specialReason()
{
    return Phrase(texts::NotRegular);
}

Phrase tooLargeReason(qint64 limit)
{
    // The shift turns bytes into whole mebibytes: kMaxFileSize, 1 << 30, is shown as 1024.
    return Phrase(texts::TooLarge, QString::number(limit >> 20));
}

// Where a write to `path` really goes: a link is followed to the file it
// names, so that the link stays.
QString writeTarget(const QString &path)
{
    const QFileInfo info(path);
    if (info.isSymLink()) {
        // Empty for a dangling link, which is then written at its own path.
        const QString canonical = info.canonicalFilePath();
        if (!canonical.isEmpty())
            return canonical;
    }
    return path;
}

QString temporaryName(const QString &target, const QString &suffix)
{
    // "/sim/a.cfg" with suffix "Xy" gives "/sim/.a.cfg.Xy": in the target's own folder, so that
    // renaming it over the target stays on one volume.
    const QFileInfo info(target);
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QLatin1Char('.') + suffix;
}

QString randomSuffix()
{
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString suffix(kSuffixLength, Qt::Uninitialized);
    // sizeof counts the closing NUL, so one is taken off: bounded(62) picks an index from 0 to 61.
    for (QChar &c : suffix)
        c = QLatin1Char(kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters - 1))]);
    return suffix;
}

// A null m_old stands for "not the same" from here on: a missing file, a folder or a failed read
// leaves it so, and take() and same() then answer false.
SameBytes::SameBytes(const QString &path, WaitObserver *waits)
{
    try {
        if (isRegularFile(path))
            m_old = std::make_unique<InputFile>(path, waits);
    } catch (const FileError &) {
        m_old.reset(); // unreadable: not the same
    }
}

bool SameBytes::take(const QByteArray &piece)
{
    if (!m_old)
        return false;
    if (piece.isEmpty())
        return true;
    m_buffer.resize(0);
    try {
        // A read may return less than asked, so it is repeated until the buffer matches the piece
        // in length or the old file ends; an old file that ends early leaves a shorter buffer,
        // which compares as different.
        while (m_buffer.size() < piece.size() && m_old->read(m_buffer, piece.size() - m_buffer.size()) > 0) {}
    } catch (const FileError &) {
        m_old.reset();
        return false;
    }
    if (m_buffer != piece)
        m_old.reset();
    return bool(m_old);
}

bool SameBytes::same()
{
    if (!m_old)
        return false;
    // Every piece may have matched while the old file goes on: old "abcd" against new "abc" still
    // yields one byte here. The answer can be had once, as m_old is gone afterwards.
    QByteArray rest;
    try {
        const bool atEnd = m_old->read(rest, 1) == 0;
        // Closed now: Windows cannot replace a file that is still open.
        m_old.reset();
        return atEnd;
    } catch (const FileError &) {
        return false;
    }
}

bool sameAsFile(const QString &target, const std::function<qint64(char *data, qint64 max)> &readNext,
                WaitObserver *waits)
{
    SameBytes compare(target, waits);
    QByteArray chunk;
    for (;;) {
        chunk.resize(qsizetype(kChunk));
        const qint64 n = readNext(chunk.data(), qint64(chunk.size()));
        // A failed read of the new bytes counts as different, not as an error.
        if (n < 0)
            return false;
        chunk.resize(qsizetype(n));
        if (n == 0)
            return compare.same();
        if (!compare.take(chunk))
            return false;
    }
}

bool writeWhenDifferent(const QString &target, const Producer &produce, bool hadFile, NewFile &file,
                        const WriteFailure &fail, WaitObserver *waits)
{
    const auto put = [&](const QByteArray &piece) { file.write(piece.constData(), piece.size()); };
    std::optional<SameBytes> same;
    if (hadFile && !produce.differs())
        same.emplace(target, waits);
    bool differs = !same || !same->comparing();
    qint64 identical = 0;
    // Starts the new file and brings it level with the comparison: the first `identical` bytes,
    // already found equal, are read again from the old file.
    const auto begin = [&] {
        file.open();
        if (identical == 0)
            return;
        try {
            InputFile oldFile(target, waits);
            QByteArray piece;
            for (qint64 left = identical; left > 0;) {
                piece.resize(0);
                const qint64 n = oldFile.read(piece, std::min(left, kChunk));
                // The old file has become shorter since it was compared, so its beginning can no
                // longer be copied.
                if (n <= 0)
                    throw FileError::cannotOpen(displayPath(target), Phrase(texts::ChangedWhileReplaced));
                put(piece);
                left -= n;
            }
        } catch (const FileError &e) {
            // The bare reason is preferred, so that `fail` can put it in its own message; the
            // whole phrase serves when there is none.
            throw fail(e.reasonPhrase().isEmpty() ? e.phrase() : e.reasonPhrase());
        }
    };
    if (differs)
        begin();
    QByteArray piece;
    bool last = false;
    while (!last) {
        piece.resize(0);
        last = produce(piece);
        if (!differs) {
            // With pieces of 40 bytes and a difference at byte 50, `identical` stops at 40:
            // begin() copies those, and the second piece is written whole, its matching first
            // bytes included.
            if (same->take(piece)) {
                identical += piece.size();
                continue;
            }
            differs = true;
            same.reset();
            begin();
        }
        put(piece);
    }
    if (!differs) {
        // The one way out without a write: the new file was never opened, and the target keeps its
        // time.
        if (same->same())
            return false;
        // The old file is longer: the new one is its beginning.
        same.reset();
        begin();
    }
    // Reached only when every piece was written; an exception before this leaves the target
    // unreplaced.
    file.commit();
    return true;
}

} // namespace detail

using namespace detail;

QString displayPath(const QString &path)
{
    // A doubled separator (a folder ending in "/" joined to one starting
    // with it) names the same file; the user sees it once.
    return QDir::toNativeSeparators(QDir::cleanPath(path));
}

Producer::Producer(std::shared_ptr<SplicedSource> spliced) : m_spliced(std::move(spliced)) {}

Producer Producer::of(QByteArray bytes)
{
    // The bytes live in the callable and no position is kept, so calling it again gives them all
    // again.
    return Producer([bytes = std::move(bytes)](QByteArray &piece) {
        piece = bytes;
        return true;
    });
}

bool Producer::operator()(QByteArray &piece) const
{
    // A default-made Producer has neither source nor callable; calling it throws
    // std::bad_function_call.
    if (!m_spliced)
        return m_fill(piece);
    SplicedSource::Piece made;
    const bool last = m_spliced->next(made);
    // `from` walks through made.bytes, apart from the source offsets: parts {-1, 5}, {100, 20},
    // {-1, 3} give bytes 0 to 4, then 20 from source offset 100, then bytes 5 to 7.
    qsizetype from = 0;
    for (const SplicedSource::Part &part : made.parts) {
        if (part.sourceOffset < 0) {
            piece.append(made.bytes.constData() + from, qsizetype(part.length));
            from += qsizetype(part.length);
            continue;
        }
        for (qint64 done = 0; done < part.length;) {
            const qint64 n = m_spliced->source().readAt(piece, part.sourceOffset + done, part.length - done);
            // The span should still have bytes; without the throw, a source cut short would keep
            // this loop running forever.
            if (n == 0)
                throw FileError::cannotOpen(displayPath(m_spliced->source().path()), Phrase(texts::ChangedWhileRead));
            done += n;
        }
    }
    return last;
}

QByteArray readWholeFile(const QString &path, qint64 limit, WaitObserver *waits)
{
    limit = std::min(limit, kMaxFileSize);
    InputFile file(path, waits);
    // Refused before the reserve below, so that an oversized file claims no memory.
    if (file.size() > limit)
        throw FileError::cannotOpen(displayPath(path), tooLargeReason(limit));
    QByteArray bytes;
    // The size read at opening is only a hint: the file may grow or shrink.
    bytes.reserve(qsizetype(file.size()));
    while (file.read(bytes, kChunk) > 0) {
        // Checked again after each read because the file may grow; at most kChunk bytes beyond the
        // limit are held.
        if (bytes.size() > limit)
            throw FileError::cannotOpen(displayPath(path), tooLargeReason(limit));
    }
    return bytes;
}

QByteArray sha256OfFile(const QString &path, WaitObserver *waits)
{
    InputFile file(path, waits);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QByteArray piece;
    for (;;) {
        // read() appends, so the last piece is dropped first, or its bytes would be hashed twice.
        piece.resize(0);
        if (file.read(piece, kChunk) == 0)
            break;
        hash.addData(piece);
    }
    // The 32 raw bytes, not hexadecimal text.
    return hash.result();
}

bool writeFileAtomically(const QString &path, const QByteArray &bytes, WaitObserver *waits)
{
    return writeFileAtomically(path, Producer::of(bytes), waits);
}

} // namespace ocm::files
