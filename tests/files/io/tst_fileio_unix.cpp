// The checked file path on what only Unix has: owners and modes, links, and a
// folder that an ordinary user may not write to.
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "files/errors.h"
#include "files/io/fileio.h"
#include "files/text/streamedlines.h"
#include "files/undo/changeset.h"
#include "support/sample.h"

using namespace ocm;
using namespace ocm::files;
using namespace ocm::testsupport;

// Runs atomic writes and change sets against real files and checks the outcome through stat, link
// checks and the bytes read back. Qt Test calls init before each test function, so every test
// starts in an empty temporary folder of its own. Where a refusal must be met by an ordinary user,
// the test forks: the child gives up root, attempts the write and reports only through its exit
// code. The parent waits for that code, then checks that the files still hold their old bytes.
class TestFileIoUnix : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void keepsOwnerAndMode();
    void newFileTakesUsualMode();
    void linkStaysLink();
    void applyRefusesReadOnlyFolder();
    void othersFileIsReadOnly();
    void shrunkFileKeepsNoSpareBlocks();

private:
    QString path(const QString &name) const { return m_dir->filePath(name); }
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestFileIoUnix::init()
{
    // The assignment also destroys the previous test's QTemporaryDir, which removes that folder
    // with its contents.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestFileIoUnix::keepsOwnerAndMode()
{
    const QString file = path(QStringLiteral("mir.ssc"));
    writeFile(file, "Ending \"2001\"\r\n");
    const QByteArray native = QFile::encodeName(file);
    // 0640 differs from the 0644 that a new file gets under a 022 mask, so a replacement that lost
    // the old mode would show.
    QVERIFY(::chmod(native.constData(), 0640) == 0);
    // Only root may give a file away, so the owner and group are changed and compared only then;
    // the mode is checked for any user.
    const bool root = ::geteuid() == 0;
    if (root)
        QVERIFY(::chown(native.constData(), 65534, 65534) == 0);

    writeFileAtomically(file, QByteArray("#Ending \"2001\"\r\n"));

    struct stat st;
    QVERIFY(::stat(native.constData(), &st) == 0);
    // The mask drops the file type bits that st_mode also carries.
    QCOMPARE(st.st_mode & 07777, mode_t(0640));
    if (root) {
        QCOMPARE(st.st_uid, uid_t(65534));
        QCOMPARE(st.st_gid, gid_t(65534));
    }
    QCOMPARE(readFile(file), QByteArray("#Ending \"2001\"\r\n"));
}

void TestFileIoUnix::newFileTakesUsualMode()
{
    // A fixed mask makes the result predictable: 0666 without 022 is 0644. The old mask is put
    // back before the checks, since a failing QVERIFY returns at once.
    const mode_t mask = ::umask(022);
    const QString file = path(QStringLiteral("settings.cfg"));
    writeFileAtomically(file, QByteArray("[Main]\r\n"));
    ::umask(mask);
    struct stat st;
    QVERIFY(::stat(QFile::encodeName(file).constData(), &st) == 0);
    QCOMPARE(st.st_mode & 07777, mode_t(0644));
}

void TestFileIoUnix::linkStaysLink()
{
    const QString target = path(QStringLiteral("real.cfg"));
    const QString link = path(QStringLiteral("orrerium.cfg"));
    writeFile(target, "old\r\n");
    QVERIFY(QFile::link(target, link));
    // A rename onto the link's own path would put a plain file in its place and leave the target
    // with "old".
    writeFileAtomically(link, QByteArray("new\r\n"));
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(readFile(target), QByteArray("new\r\n"));
}

void TestFileIoUnix::applyRefusesReadOnlyFolder()
{
    // The second target's folder cannot be written: the first file stays too.
    const QString open = path(QStringLiteral("open"));
    const QString locked = path(QStringLiteral("locked"));
    QVERIFY(QDir().mkpath(open) && QDir().mkpath(locked));
    const QString first = open + QStringLiteral("/a.ssc");
    const QString second = locked + QStringLiteral("/b.ssc");
    writeFile(first, "old a\r\n");
    writeFile(second, "old b\r\n");
    // QTemporaryDir makes its folder for the owner alone; the child, under another user id, must
    // still pass through it and write in the open folder.
    for (const QString &p : {m_dir->path(), open})
        QVERIFY(::chmod(QFile::encodeName(p).constData(), 0777) == 0);
    QVERIFY(::chmod(QFile::encodeName(first).constData(), 0666) == 0);
    // 0555 lets the folder be entered and listed, but no entry can be added, renamed or removed.
    QVERIFY(::chmod(QFile::encodeName(locked).constData(), 0555) == 0);

    ChangeSet changes;
    changes.writeFile(first, QByteArray("new a\r\n"));
    changes.writeFile(second, QByteArray("new b\r\n"));

    // Root may write anywhere: the refusal is tried as an ordinary user.
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    // The child leaves through _exit alone, so no destructor runs in it to delete the folder the
    // parent still needs. Code 0 means refused with b.ssc named, 1 not refused, 2 another
    // FileError, 3 root not given up.
    if (child == 0) {
        // The group goes first: once setuid has given up root, setgid would be refused.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(3);
        try {
            apply(changes);
        } catch (const FileError &e) {
            ::_exit(e.message().contains(QStringLiteral("b.ssc")) ? 0 : 2);
        }
        ::_exit(1);
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    // WEXITSTATUS means something only after a normal exit, not when a signal ended the child.
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0);
    QCOMPARE(readFile(first), QByteArray("old a\r\n"));
    QCOMPARE(readFile(second), QByteArray("old b\r\n"));
}

// Renaming over another user's file needs only a folder this user may write:
// a file this user may not write is refused as read-only all the same.
void TestFileIoUnix::othersFileIsReadOnly()
{
    if (::geteuid() != 0)
        QSKIP("Only root can hand a file to another user.");
    const QString file = path(QStringLiteral("orrerium.cfg"));
    writeFile(file, "old\r\n");
    QVERIFY(::chmod(QFile::encodeName(file).constData(), 0644) == 0);
    // The open folder would allow a rename over the file, so only the file's own mode, 0644 and
    // owned by root, stands in the child's way.
    QVERIFY(::chmod(QFile::encodeName(m_dir->path()).constData(), 0777) == 0);

    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(3);
        try {
            writeFileAtomically(file, QByteArray("new\r\n"));
        } catch (const FileError &e) {
            ::_exit(e.message() == QStringLiteral("Cannot create file \"%1\". The file is read-only.").arg(file) ? 0
                                                                                                                 : 2);
        }
        ::_exit(1);
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0);
    QCOMPARE(readFile(file), QByteArray("old\r\n"));
}

// A streamed rewrite that makes the file much smaller than its source leaves
// no blocks reserved for the source's size on the disk.
void TestFileIoUnix::shrunkFileKeepsNoSpareBlocks()
{
    const QString file = path(QStringLiteral("Asteroid_Belt.ssc"));
    const QByteArray marker(60, 'm');
    QByteArray content;
    // Each line takes 62 bytes, so the loop ends at 33826 lines or 2097212 bytes. With the marker
    // cut to "x" a line takes 3 bytes, 101478 in all; the limit below is then 167014, far under
    // the source's size.
    while (content.size() < (2 << 20))
        content += marker + "\r\n";
    writeFile(file, content);

    QVERIFY(writeFileAtomically(file, replaceInLines(file, QString::fromLatin1(marker), QStringLiteral("x"))));
    QCOMPARE(readFile(file), QByteArray(content).replace(marker, "x"));
    struct stat st;
    QVERIFY(::stat(QFile::encodeName(file).constData(), &st) == 0);
    // Rounded up to whole blocks, with room for the file system's own.
    QVERIFY2(qint64(st.st_blocks) * 512 <= st.st_size + (64 << 10),
             qPrintable(QStringLiteral("%1 bytes on the disk for %2").arg(qint64(st.st_blocks) * 512).arg(st.st_size)));
}

QTEST_GUILESS_MAIN(TestFileIoUnix)
#include "tst_fileio_unix.moc"
