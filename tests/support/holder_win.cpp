/*
 * Runs the copied tool as a child process, which answers "held" on its output and is told to end
 * by closing its input.
 */
#include "support/holder.h"

#include <QDir>
#include <QFile>

namespace ocm::testsupport {

HeldOpen::HeldOpen(const QString &tool, const QString &program, const QString &path)
{
    // QFile::copy does not overwrite, so an earlier copy has to go first.
    QFile::remove(program);
    if (!QFile::copy(tool, program))
        return;
    m_process.start(program, {QDir::toNativeSeparators(path)});
    if (!m_process.waitForStarted(60000))
        return;
    // Wine starts a program slowly on a busy machine.
    while (!m_process.canReadLine() && m_process.state() == QProcess::Running)
        m_process.waitForReadyRead(1000);
    // A program that ended silently gives an empty line, hence false.
    m_holding = m_process.readLine().trimmed() == "held";
}

HeldOpen::~HeldOpen()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(60000))
        m_process.kill();
    m_process.waitForFinished();
}

} // namespace ocm::testsupport
