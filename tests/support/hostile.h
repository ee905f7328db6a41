#pragma once

#include <QString>
#include <QStringList>

// Hostile but ordinary conditions for the tests: a full disk, special files.
namespace ocm::testsupport {

// While it lives, no file of this process may grow beyond `bytes`: a write
// past it fails with EFBIG ("File too large"), as on a full disk. Windows has
// no such limit: there it does nothing and supported() is false.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(qint64 bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

    static bool supported();

private:
    quint64 m_old[2] = {};
    void (*m_oldHandler)(int) = nullptr;
};

// Makes a named pipe at `path`; false when it cannot. Windows keeps its named
// pipes apart from folders, so there it is always false.
bool makeFifo(const QString &path);

// Makes `path` a link to a device that never ends (/dev/zero); false where
// the system has none (Windows).
bool makeDeviceLink(const QString &path);

// What identifies a file on its disk (device and inode, or volume and file
// index): a file replaced by a new one gets another; empty when the file
// cannot be examined.
QByteArray fileIdentity(const QString &path);

// The system's reason for a file that is not there, as an error names it
// ("No such file or directory").
QString missingFileReason();

// The system's reason for a permission refused ("Permission denied", "Access
// denied").
QString refusedReason();

// Makes files and folders read-only as their owner would (`on`), or gives
// them back: no write permission on Unix (0444 or 0555, else 0644 or 0755),
// the read-only attribute on Windows. Root may still write them, and Windows
// and Wine take no notice of the attribute on a folder: under Wine run by
// tests/app/as_ordinary_user.sh, folders are handed to root and back by that
// script instead. False when the system refuses.
bool setReadOnly(const QStringList &paths, bool on);

// The entries of a folder whose names start with a dot: temporary files left
// behind by a write.
QStringList hiddenEntries(const QString &dir);

// While it lives, no file can be created in the folder `dir`, not even by an
// administrator: the folder of an installation its user may not change. On
// Linux it is made immutable (chattr +i) when the test runs as root, and
// read-only otherwise; under Wine the folder Wine maps it to loses its write
// permission and is made immutable (Wine's access lists are made of the
// Unix owner and mode). Where neither can be done (real Windows, or no
// chattr) made() is false and the folder is as it was.
class UnwritableFolder
{
public:
    explicit UnwritableFolder(const QString &dir);
    ~UnwritableFolder();
    UnwritableFolder(const UnwritableFolder &) = delete;
    UnwritableFolder &operator=(const UnwritableFolder &) = delete;

    bool made() const { return m_made; }

private:
    QString m_dir;
    bool m_made = false;
};

// While it lives, the file `path` cannot be replaced, renamed or removed,
// not even by an administrator, though nothing marks it read-only: a file
// whose permissions refuse this user. On Linux as root, and under Wine on
// the file Wine maps it to, it is made immutable (chattr +i). Where that
// cannot be done (real Windows, an ordinary user, no chattr) made() is false
// and the file is as it was.
class UnchangeableFile
{
public:
    explicit UnchangeableFile(const QString &path);
    ~UnchangeableFile();
    UnchangeableFile(const UnchangeableFile &) = delete;
    UnchangeableFile &operator=(const UnchangeableFile &) = delete;

    bool made() const { return m_made; }

private:
    QString m_path;
    bool m_made = false;
};

} // namespace ocm::testsupport
