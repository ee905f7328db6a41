// The snapshot store on what only Unix has: the exact look (device, inode,
// size, times to the nanosecond) by which the store knows a manifest it read
// or wrote before.
#include <QDir>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>

#include "files/undo/changeset.h"
#include "files/undo/snapshots.h"
#include "support/sample.h"

using namespace ocm::files;
using namespace ocm::testsupport;

class TestSnapshotsUnix : public QObject
{
    Q_OBJECT

private slots:
    void manifestChangedInPlaceAtSameTimeReadAgain();
};

// A manifest rewritten in place with the same size, its time of modification
// then set back to the very nanosecond: only its change time tells, and the
// store reads it again.
void TestSnapshotsUnix::manifestChangedInPlaceAtSameTimeReadAgain()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString installation = dir.path() + QStringLiteral("/sim/");
    const QString root = installation + QStringLiteral("manager/backups/");
    QVERIFY(QDir().mkpath(root));
    const QString file = installation + QStringLiteral("orrerium.cfg");
    writeFile(file, "old");
    const SnapshotStore store(installation, root);
    ChangeSet changes;
    changes.writeFile(file, QByteArray("new"));
    Snapshot snapshot = store.take(changes, QStringLiteral("first"));
    apply(changes);
    store.finish(snapshot);
    std::optional<Snapshot> newest = store.newest();
    QVERIFY(newest);
    QCOMPARE(newest->action, QStringLiteral("first"));

    const QString manifest = newest->folder + QStringLiteral("manifest.txt");
    const QByteArray bytes = readFile(manifest);
    QVERIFY(bytes.contains("action\tfirst\n"));
    struct stat before;
    QCOMPARE(::stat(QFile::encodeName(manifest).constData(), &before), 0);
    QThread::msleep(30); // a later change time, however coarse the clock of the file system
    QFile inPlace(manifest);
    QVERIFY(inPlace.open(QIODevice::ReadWrite));
    QVERIFY(inPlace.write(QByteArray(bytes).replace("action\tfirst", "action\tother")) == bytes.size());
    inPlace.close();
    const struct timespec times[2] = {before.st_atim, before.st_mtim};
    QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(manifest).constData(), times, 0), 0);

    newest = store.newest();
    QVERIFY(newest);
    QCOMPARE(newest->action, QStringLiteral("other"));
}

QTEST_GUILESS_MAIN(TestSnapshotsUnix)
#include "tst_snapshots_unix.moc"
