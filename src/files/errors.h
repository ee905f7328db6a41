#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

namespace ocm {

// Every error the program throws: its message is what the standard error box
// shows, and it names the file and the reason where a file is involved.
class Error : public std::exception
{
public:
    explicit Error(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}
    const QString &message() const noexcept { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// A file that cannot be opened, read, created or written.
class FileError : public Error
{
public:
    explicit FileError(QString message, QString reason = {}) : Error(std::move(message)), m_reason(std::move(reason)) {}
    static FileError cannotOpen(const QString &path, const QString &reason)
    {
        return FileError(QStringLiteral("Cannot open file \"%1\". %2").arg(path, reason), reason);
    }
    static FileError cannotCreate(const QString &path, const QString &reason)
    {
        return FileError(QStringLiteral("Cannot create file \"%1\". %2").arg(path, reason), reason);
    }
    // The system's reason alone ("No space left on device"), where one was given.
    const QString &reason() const noexcept { return m_reason; }

    // The file or folder that another program kept open (and so from being
    // replaced or moved) for as long as the write or move waited; empty for
    // any other error.
    const QString &heldPath() const noexcept { return m_heldPath; }
    void setHeldPath(const QString &path) { m_heldPath = path; }
    // The same error with `reason` in place of its own, for a caller that
    // knows better why it failed.
    FileError withReason(const QString &reason) const
    {
        QString message = this->message();
        if (!m_reason.isEmpty() && message.endsWith(m_reason))
            message.chop(m_reason.size());
        FileError changed(message + reason, reason);
        changed.m_heldPath = m_heldPath;
        return changed;
    }

private:
    QString m_reason;
    QString m_heldPath;
};

// A text that should be a whole number and is not.
class ConvertError : public Error
{
public:
    explicit ConvertError(const QString &text) : Error(QStringLiteral("'%1' is not a valid integer value").arg(text)) {}
};

// Reads a decimal whole number the way the save checks do: optional leading
// spaces, an optional sign, decimal digits, nothing after them, within 32 bits.
// Anything else throws ConvertError naming the text.
int strToInt(const QString &text);

} // namespace ocm
