// The running programs as Windows names them: the lookup behind the question
// whether the simulator is what holds a file.
#include <QCoreApplication>
#include <QFileInfo>
#include <QtTest>
#include <qt_windows.h>

#include "files/system/processes_win_p.h"

using namespace ocm::files;

namespace {

// The file an executable's path names, as two spellings of it compare.
QString comparable(const QString &path)
{
    return QFileInfo(path).canonicalFilePath().toCaseFolded();
}

FILETIME startOfThisProcess()
{
    FILETIME created{}, exited, kernel, user;
    if (!::GetProcessTimes(::GetCurrentProcess(), &created, &exited, &kernel, &user))
        qFatal("GetProcessTimes failed: %lu", ::GetLastError());
    return created;
}

} // namespace

class TestProcessesWin : public QObject
{
    Q_OBJECT

private slots:
    void thisProgramIsRunning();
    void processIsNamedOnlyWithItsStart_data();
    void processIsNamedOnlyWithItsStart();
};

void TestProcessesWin::thisProgramIsRunning()
{
    const QString self = comparable(QCoreApplication::applicationFilePath());
    QStringList running;
    for (const QString &image : detail::runningExecutables())
        running.append(comparable(image));
    QVERIFY2(running.contains(self), qPrintable(self));
}

void TestProcessesWin::processIsNamedOnlyWithItsStart_data()
{
    QTest::addColumn<bool>("startGiven");
    QTest::addColumn<int>("ticksLater"); // of 100 nanoseconds, after this process's start
    QTest::addColumn<bool>("named");
    QTest::newRow("no start given") << false << 0 << true;
    QTest::newRow("its own start") << true << 0 << true;
    QTest::newRow("a start a tick later") << true << 1 << false;
    QTest::newRow("a start a tick earlier") << true << -1 << false;
}

// The Restart Manager names a process by its id and its start: the id given
// again to another process names nothing.
void TestProcessesWin::processIsNamedOnlyWithItsStart()
{
    QFETCH(bool, startGiven);
    QFETCH(int, ticksLater);
    QFETCH(bool, named);
    const FILETIME created = startOfThisProcess();
    ULARGE_INTEGER ticks{};
    ticks.LowPart = created.dwLowDateTime;
    ticks.HighPart = created.dwHighDateTime;
    ticks.QuadPart += ULONGLONG(qint64(ticksLater));
    const FILETIME started{ticks.LowPart, ticks.HighPart};
    const QString image = detail::executableOf(::GetCurrentProcessId(), startGiven ? &started : nullptr);
    if (named)
        QCOMPARE(comparable(image), comparable(QCoreApplication::applicationFilePath()));
    else
        QVERIFY2(image.isEmpty(), qPrintable(image));
}

QTEST_GUILESS_MAIN(TestProcessesWin)
#include "tst_processes_win.moc"
