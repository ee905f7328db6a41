#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <exception>
#include <vector>

namespace ocm {

namespace files {

// A text the program words itself: the key the language file's `Strings`
// section holds it under, and its English words.
struct Text
{
    const char *key;
    const char *englishDefault;
};

// The texts this floor words itself: the reasons it gives and the errors it
// throws (the system's own reasons, from strerror or FormatMessage, stay the
// system's).
enum class FileText {
    CannotOpen,           // %1 the file, %2 the reason
    CannotCreate,         // %1 the file, %2 the reason
    CannotWrite,          // a settings file; %1 the file, the reason follows on its own line
    CannotDelete,         // %1 the file
    IsFolder,             // reasons: where a file should be
    NotRegular,           // a pipe or a device
    TooLarge,             // %1 the limit in MiB
    ChangedWhileReplaced, // the old file shrank while its bytes were copied into the new one
    ChangedWhileRead,
    DoesNotExist,
    ReadOnly,
    InUse,                // Windows: another program holds the file open
    NoFolder,             // %1 the folder the file should be in
    NoCodePage,           // %1 the code page
    CodePageLoses,        // %1 the settings key, %2 the code page
    SnapshotCannotWrite,  // %1 the snapshot folder, %2 the reason
    SnapshotNoFolder,     // the snapshot folder cannot be made
    CannotMoveFolder,     // %1 from, %2 to, %3 the reason
    CannotMoveFolderBack, // %1 the add-on, %2 the reason
    FolderNameTaken,      // why an add-on folder was not moved; %1 the folder it should go into
    NoParkingFolder,      // the same, %1 the folder that is missing
    NotAnInteger,         // %1 the text
    Count
};

Text fileText(FileText text);
// Every FileText in order, for the table of the program's texts.
std::vector<Text> fileTexts();

// The words of `text` in the program's language: the ones setWords() gave
// under its key, else its English words.
QString words(const Text &text);
inline QString words(FileText text)
{
    return words(fileText(text));
}
// The language's words by key, as the message table holds them, for every
// floor below the table; an empty table brings back English.
void setWords(QHash<QString, QString> words);

} // namespace files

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
        return FileError(files::words(files::FileText::CannotOpen).arg(path, reason), reason);
    }
    static FileError cannotCreate(const QString &path, const QString &reason)
    {
        return FileError(files::words(files::FileText::CannotCreate).arg(path, reason), reason);
    }
    // The system's reason alone ("No space left on device"), where one was given.
    const QString &reason() const noexcept { return m_reason; }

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
    FileError withReason(const QString &reason) const
    {
        QString message = this->message();
        if (!m_reason.isEmpty() && message.endsWith(m_reason))
            message.chop(m_reason.size());
        FileError changed(message + reason, reason);
        changed.m_heldPath = m_heldPath;
        changed.m_holders = m_holders;
        return changed;
    }

private:
    QString m_reason;
    QString m_heldPath;
    QStringList m_holders;
};

// A text that should be a whole number and is not (files/text/number.h).
class ConvertError : public Error
{
public:
    explicit ConvertError(const QString &text) : Error(files::words(files::FileText::NotAnInteger).arg(text)) {}
};

} // namespace ocm
