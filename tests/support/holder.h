#pragma once

#include <QProcess>
#include <QString>

namespace ocm::testsupport {

// Another program that holds a file or folder open while this lives, so that
// it cannot be replaced or moved (a file stays readable and writable): the
// holder tool (tools/hold_file_win.cpp, at `tool`) copied to `program` (a
// full path, such as an installation's orrerium.exe) and started there.
// Windows only.
class HeldOpen
{
public:
    HeldOpen(const QString &tool, const QString &program, const QString &path);
    // Lets go and waits for the program to end.
    ~HeldOpen();
    HeldOpen(const HeldOpen &) = delete;
    HeldOpen &operator=(const HeldOpen &) = delete;

    // Whether the program started and holds the path.
    bool holding() const { return m_holding; }

private:
    QProcess m_process;
    bool m_holding = false;
};

} // namespace ocm::testsupport
