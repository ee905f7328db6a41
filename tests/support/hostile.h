#pragma once

#include <QString>

#include <sys/resource.h>

// Hostile but ordinary conditions for the tests: a full disk, special files.
namespace ocm::testsupport {

// While it lives, no file of this process may grow beyond `bytes`: a write
// past it fails with EFBIG ("File too large"), as on a full disk.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    struct rlimit m_old;
    void (*m_oldHandler)(int);
};

// Makes a named pipe at `path`; false when it cannot.
bool makeFifo(const QString &path);

// The entries of a folder whose names start with a dot: temporary files left
// behind by a write.
QStringList hiddenEntries(const QString &dir);

} // namespace ocm::testsupport
