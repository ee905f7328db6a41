#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <exception>

#include "files/texts.h"
#include "files/wording.h"

namespace ocm {

// Every error the program throws: its message is what the standard error box
// shows, and it names the file and the reason where a file is involved. It
// is kept as a phrase and worded where it is shown, in the language at hand
// there; what() and message() without words are English.
class Error : public std::exception
{
public:
    explicit Error(files::Phrase message) : m_message(std::move(message)), m_utf8(m_message.english().toUtf8()) {}
    QString message(const files::Words &words = files::Words()) const { return m_message.in(words); }
    const files::Phrase &phrase() const noexcept { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    files::Phrase m_message;
    QByteArray m_utf8;
};

// A file that cannot be opened, read, created or written.
class FileError : public Error
{
public:
    explicit FileError(files::Phrase message, files::Phrase reason = {})
        : Error(std::move(message)), m_reason(std::move(reason))
    {}
    static FileError cannotOpen(const QString &path, const files::Phrase &reason)
    {
        return FileError(files::Phrase(files::texts::CannotOpen, path, reason), reason);
    }
    static FileError cannotCreate(const QString &path, const files::Phrase &reason)
    {
        return FileError(files::Phrase(files::texts::CannotCreate, path, reason), reason);
    }
    // The reason alone ("No space left on device", or the floor's own),
    // where one was given.
    QString reason(const files::Words &words = files::Words()) const { return m_reason.in(words); }
    const files::Phrase &reasonPhrase() const noexcept { return m_reason; }

    // The file or folder that another program kept open (and so from being
    // replaced, moved or read) for as long as the write, move or read
    // waited; empty for any other error, a refused permission among them.
    const QString &heldPath() const noexcept { return m_heldPath; }
    // The executables of the programs the system named as holding it; empty
    // where it named none, and the system said only that it was in use.
    const QStringList &holders() const noexcept { return m_holders; }
    void setHeld(const QString &path, QStringList holders = {})
    {
        m_heldPath = path;
        m_holders = std::move(holders);
    }
    // The same error with `reason` in place of its own, for a caller that
    // knows better why it failed.
    FileError withReason(const files::Phrase &reason) const
    {
        const bool holdsReason = !m_reason.isEmpty() && phrase().contains(m_reason);
        FileError changed(holdsReason ? phrase().replaced(m_reason, reason) : phrase() + reason, reason);
        changed.m_heldPath = m_heldPath;
        changed.m_holders = m_holders;
        return changed;
    }

private:
    files::Phrase m_reason;
    QString m_heldPath;
    QStringList m_holders;
};

// A text that should be a whole number and is not (files/text/number.h).
class ConvertError : public Error
{
public:
    explicit ConvertError(const QString &text) : Error(files::Phrase(files::texts::NotAnInteger, text)) {}
};

} // namespace ocm
