// What only Linux has of the folder access check: a folder on a read-only
// mount, which no owner or mode opens. The mount is made in a mount
// namespace of a child process's own, so that no other process sees it;
// that takes root, and the test skips without.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <functional>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include "files/io/folderprobe.h"
#include "support/sample.h"

using namespace ocm::files;
using ocm::testsupport::writeFile;

namespace {

// Runs `work` in a child process with a mount namespace of its own, in
// which `source` is mounted read-only at `target`; returns the lines it
// printed, or the reason the mount could not be made, after "skip: ".
QStringList onReadOnlyMount(const QString &source, const QString &target, const std::function<QStringList()> &work)
{
    int out[2];
    if (::pipe(out) != 0)
        return {QStringLiteral("skip: pipe: ") + QString::fromLocal8Bit(std::strerror(errno))};
    const pid_t child = ::fork();
    if (child < 0) {
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        ::close(out[0]);
        ::close(out[1]);
        return {QStringLiteral("skip: fork: ") + reason};
    }
    if (child == 0) {
        ::close(out[0]);
        QStringList lines;
        const QByteArray from = QFile::encodeName(source);
        const QByteArray to = QFile::encodeName(target);
        // Private first: the mounts made next must not reach the namespace
        // this one was copied from.
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
            || ::mount(from.constData(), to.constData(), nullptr, MS_BIND, nullptr) != 0
            || ::mount(nullptr, to.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
            lines << QStringLiteral("skip: ") + QString::fromLocal8Bit(std::strerror(errno));
        else
            lines = work();
        const QByteArray text = lines.join(QLatin1Char('\n')).toUtf8();
        [[maybe_unused]] const ssize_t written = ::write(out[1], text.constData(), size_t(text.size()));
        ::_exit(0);
    }
    ::close(out[1]);
    QByteArray text;
    char buffer[4096];
    ssize_t got;
    while ((got = ::read(out[0], buffer, sizeof buffer)) > 0)
        text.append(buffer, got);
    ::close(out[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return QString::fromUtf8(text).split(QLatin1Char('\n'));
}

} // namespace

class TestFolderAccessUnix : public QObject
{
    Q_OBJECT

private slots:
    void readOnlyMount();
};

// Refused with the system's reason, which a write meets too, whoever asks:
// root as well.
void TestFolderAccessUnix::readOnlyMount()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString source = dir.filePath(QStringLiteral("disk"));
    const QString mounted = dir.filePath(QStringLiteral("mounted"));
    writeFile(source + QStringLiteral("/orrerium.cfg"), "Orbit 100\n");
    QVERIFY(QDir().mkpath(mounted));

    const QStringList lines = onReadOnlyMount(source, mounted, [&] {
        const FolderAccess access = folderAccess(mounted);
        QFile file(mounted + QStringLiteral("/made-by-the-test"));
        const QString written = file.open(QIODevice::WriteOnly | QIODevice::NewOnly) ? QString() : file.errorString();
        return QStringList{QFile::exists(mounted + QStringLiteral("/orrerium.cfg")) ? QStringLiteral("mounted")
                                                                                    : QStringLiteral("not mounted"),
                           access.writable ? QStringLiteral("writable") : QStringLiteral("refused"), access.reason,
                           written};
    });
    if (lines.first().startsWith(QLatin1String("skip: ")))
        QSKIP(
            qPrintable(QStringLiteral("No read-only mount can be made here (it takes root): ") + lines.first().mid(6)));
    const QString readOnly = QString::fromLocal8Bit(std::strerror(EROFS));
    QCOMPARE(lines, (QStringList{QStringLiteral("mounted"), QStringLiteral("refused"), readOnly, readOnly}));
    // The mount was the child's alone.
    QVERIFY(!QFile::exists(mounted + QStringLiteral("/orrerium.cfg")));
}

QTEST_GUILESS_MAIN(TestFolderAccessUnix)
#include "tst_folderaccess_unix.moc"
