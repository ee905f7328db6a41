#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

#include "files/wording.h"

namespace ocm::files {

// The settings file of export and import: an INI file read and written key by
// key, straight on the file, the way the Windows private-profile functions do.
//
// Reading: section and key names match without regard to case and without the
// spaces around them; the first matching section and, inside it, the first
// matching key count. A value loses the spaces around it and one pair of
// enclosing double or single quotes, and at most 2047 characters of it are
// read. A missing or unreadable file, section or key gives the default.
//
// Writing: each call re-reads the file and replaces it as a whole through the
// checked write path, so every key is in the file as soon as its call returns. An existing key gets
// its line replaced by "key=value"; a missing key goes after the last non-blank
// line of its section; a missing section goes at the end of the file. Every
// other byte of the file stays as it was, line breaks included. Written lines
// end with CR LF. A new file is written in the ANSI code page; a file that
// starts with a UTF-16 LE, UTF-16 BE or UTF-8 byte-order mark keeps it and its
// encoding; any other file is taken to be in the ANSI code page.
class SettingsFile
{
public:
    explicit SettingsFile(QString path);
    // Reads from `bytes`, a copy of the file's contents taken once; writes
    // still go to the file.
    SettingsFile(QString path, QByteArray bytes);

    QString path() const;

    QString readString(const QString &section, const QString &key, const QString &def = {}) const;
    // Decimal with an optional sign, or hexadecimal after "0x"/"0X"; a value
    // that is missing or not such a number gives def.
    int readInteger(const QString &section, const QString &key, int def = 0) const;
    // True when the number read is not 0.
    bool readBool(const QString &section, const QString &key, bool def = false) const;

    // Each throws FileError "Unable to write to <path>" (with the reason on a
    // second line) when the file cannot be read, encoded or replaced; the file
    // is then left as it was.
    void writeString(const QString &section, const QString &key, const QString &value);
    void writeInteger(const QString &section, const QString &key, int value);
    void writeBool(const QString &section, const QString &key, bool value); // "1" / "0"

    // One update of many keys: from beginUpdate() on, the writes change a
    // copy of the file's bytes in memory, and commit() replaces the file once
    // with them (throwing as a write does), so that the file holds all of
    // the keys or none of them. The bytes are those the single writes would
    // have left.
    void beginUpdate();
    void commit();

    // True when the file has a section of that name (names match as for reading).
    bool hasSection(const QString &section) const;

    // The longest value that a read returns, in characters.
    static constexpr qsizetype MaxValueLength = 2047;

private:
    std::optional<QByteArray> contents(Phrase *reason = nullptr) const;

    QString m_path;
    std::optional<QByteArray> m_bytes;
    std::optional<QByteArray> m_pending; // during an update: the bytes to write
    bool m_pendingRead = false;          // the file was read into m_pending
};

} // namespace ocm::files
