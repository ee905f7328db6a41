// The snapshot store on real folders: names that keep their order when the
// clock was set back or two actions fall in one second, pruning by count and
// by bytes, and manifests read back, those of earlier versions included.
#include <QCryptographicHash>
#include <QDir>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include "files/io/fileio.h"
#include "files/undo/changeset.h"
#include "files/undo/snapshots.h"
#include "support/sample.h"

using namespace ocm::files;
using namespace ocm::testsupport;

namespace {

const QByteArray kHeader = "Orrerium Config Manager snapshot\n";

// One user action as the save session runs it: snapshot, write, finish.
void act(const SnapshotStore &store, const QString &file, const QByteArray &bytes, const QString &action)
{
    ChangeSet changes;
    changes.writeFile(file, bytes);
    Snapshot snapshot = store.take(changes, action);
    apply(changes);
    store.finish(snapshot);
}

// The actions of the snapshot folders below `root`, oldest folder first.
QStringList actionsByFolder(const QString &root)
{
    QStringList actions;
    for (const QString &name : QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QByteArray manifest = readFile(root + name + QStringLiteral("/manifest.txt"));
        for (const QByteArray &line : manifest.split('\n')) {
            if (line.startsWith("action\t"))
                actions << QString::fromUtf8(line.mid(7));
        }
    }
    return actions;
}

void setModified(const QString &path, qint64 msecs)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(QDateTime::fromMSecsSinceEpoch(msecs), QFileDevice::FileModificationTime));
}

} // namespace

class TestSnapshots : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void ordersAndPrunes_data();
    void ordersAndPrunes();
    void prunedLargeFileKeepsSharedBytes_data();
    void prunedLargeFileKeepsSharedBytes();
    void earlierManifestTellsOutsideChanges_data();
    void earlierManifestTellsOutsideChanges();
    void knownStatesTakenWhileUnchanged_data();
    void knownStatesTakenWhileUnchanged();
    void manifestChangedInPlaceReadAgain();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_installation;
    QString m_root;
};

void TestSnapshots::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_installation = m_dir->path() + QStringLiteral("/sim/");
    m_root = m_installation + QStringLiteral("manager/backups/");
    QVERIFY(QDir().mkpath(m_root));
}

void TestSnapshots::ordersAndPrunes_data()
{
    QTest::addColumn<QString>("planted");   // a snapshot folder there before, action "later"
    QTest::addColumn<int>("actions");       // a1, a2, ... each writing the same file anew
    QTest::addColumn<int>("fileSize");      // the bytes each snapshot keeps
    QTest::addColumn<qint64>("limitBytes"); // 0: the program's own limit
    QTest::addColumn<QStringList>("kept");  // oldest folder first

    const QString later = QStringLiteral("20991231-235959");
    const auto names = [](int from, int to) {
        QStringList out;
        for (int i = from; i <= to; ++i)
            out << QStringLiteral("a%1").arg(i);
        return out;
    };
    QTest::newRow("clock set back: after the later folder")
        << later << 2 << 10 << qint64(0) << QStringList{"later", "a1", "a2"};
    QTest::newRow("two actions in one second") << QString() << 2 << 10 << qint64(0) << names(1, 2);
    QTest::newRow("count: the newest 20") << QString() << 23 << 10 << qint64(0) << names(4, 23);
    QTest::newRow("count, clock set back: the later folder is oldest")
        << later << 20 << 10 << qint64(0) << names(1, 20);
    QTest::newRow("bytes: as many as fit") << QString() << 5 << 1000 << qint64(2500) << names(4, 5);
    QTest::newRow("bytes: exactly the limit") << QString() << 4 << 1000 << qint64(3000) << names(2, 4);
    QTest::newRow("bytes: the newest over the limit stays") << QString() << 3 << 1000 << qint64(500) << names(3, 3);
}

void TestSnapshots::ordersAndPrunes()
{
    QFETCH(QString, planted);
    QFETCH(int, actions);
    QFETCH(int, fileSize);
    QFETCH(qint64, limitBytes);
    QFETCH(QStringList, kept);

    if (!planted.isEmpty())
        writeFile(m_root + planted + QStringLiteral("/manifest.txt"), kHeader + "action\tlater\n");
    const QString file = m_installation + QStringLiteral("orrerium.cfg");
    writeFile(file, QByteArray(fileSize, 'x'));
    SnapshotLimits limits;
    if (limitBytes > 0)
        limits.bytes = limitBytes;
    const SnapshotStore store(m_installation, m_root, limits);

    for (int i = 1; i <= actions; ++i)
        act(store, file, QByteArray(fileSize, char('a' + i % 26)), QStringLiteral("a%1").arg(i));

    QCOMPARE(actionsByFolder(m_root), kept);
    const std::optional<Snapshot> newest = store.newest();
    QVERIFY(newest);
    QCOMPARE(newest->action, kept.last());
    if (!planted.isEmpty())
        QVERIFY2(QDir(newest->folder).dirName().startsWith(planted + QLatin1Char('-')), qPrintable(newest->folder));
    // Undo takes back the newest action first.
    store.undo(*newest);
    QCOMPARE(readFile(file), QByteArray(fileSize, char('a' + (actions - 1) % 26)));
}

void TestSnapshots::prunedLargeFileKeepsSharedBytes_data()
{
    QTest::addColumn<bool>("rewritten");
    QTest::newRow("its own bytes written again: the kept name shares them") << false;
    QTest::newRow("replaced: the kept name is its only one") << true;
}

// A snapshot keeps a large file (a catalogue of megabytes) under a second
// name of the file. When the action wrote the file's own bytes again the
// file was left alone, so that name still shares the live file's bytes;
// pruning the snapshot (which, under Wine, shortens a large file before
// removing it) must leave them. A file the action replaced goes with its
// snapshot, whole.
void TestSnapshots::prunedLargeFileKeepsSharedBytes()
{
    QFETCH(bool, rewritten);
    const QString cfg = m_installation + QStringLiteral("orrerium.cfg");
    const QString belt = m_installation + QStringLiteral("belt.ssc");
    const QByteArray before(8 << 20, 'b');
    const QByteArray after = rewritten ? QByteArray(8 << 20, 'c') : before;
    writeFile(cfg, "1");
    writeFile(belt, before);
    SnapshotLimits limits;
    limits.count = 1;
    const SnapshotStore store(m_installation, m_root, limits);

    ChangeSet changes;
    changes.writeFile(cfg, QByteArray("2"));
    changes.writeFile(belt, after);
    Snapshot first = store.take(changes, QStringLiteral("a1"));
    apply(changes);
    store.finish(first);
    QVERIFY(QFileInfo(first.folder + QStringLiteral("2 belt.ssc")).isFile());
    act(store, cfg, "3", QStringLiteral("a2")); // prunes a1

    QCOMPARE(actionsByFolder(m_root), QStringList{"a2"});
    QVERIFY(!QFileInfo::exists(first.folder));
    QCOMPARE(readFile(belt), after);
}

void TestSnapshots::earlierManifestTellsOutsideChanges_data()
{
    QTest::addColumn<QByteArray>("now"); // the file's bytes after the outside change
    QTest::addColumn<bool>("sameTime");  // its time set back to what the snapshot saw
    QTest::addColumn<bool>("changed");

    QTest::newRow("untouched") << QByteArray("after") << true << false;
    QTest::newRow("saved again, same bytes") << QByteArray("after") << false << false;
    QTest::newRow("same size and time, other bytes") << QByteArray("AFTER") << true << true;
    QTest::newRow("other size") << QByteArray("after!") << true << true;
}

void TestSnapshots::earlierManifestTellsOutsideChanges()
{
    QFETCH(QByteArray, now);
    QFETCH(bool, sameTime);
    QFETCH(bool, changed);

    // A snapshot as an earlier version wrote it: the old bytes kept under the
    // file's own path, hashes in hex.
    const QString file = m_installation + QStringLiteral("orrerium.cfg");
    const qint64 time = 1700000000000;
    writeFile(file, "after");
    setModified(file, time);
    const QByteArray hash = QCryptographicHash::hash("after", QCryptographicHash::Sha256).toHex();
    const QString folder = m_root + QStringLiteral("20240101-120000/");
    writeFile(folder + QStringLiteral("files/orrerium.cfg"), "before!");
    writeFile(folder + QStringLiteral("manifest.txt"),
              kHeader + "action\tmain\ntime\t2024-01-01T12:00:00\n" + "file\torrerium.cfg\t7 1690000000000 -\t5 "
                  + QByteArray::number(time) + ' ' + hash + '\n');

    writeFile(file, now);
    setModified(file, sameTime ? time : time + 5000);

    const SnapshotStore store(m_installation, m_root);
    const std::optional<Snapshot> snapshot = store.newest();
    QVERIFY(snapshot);
    QCOMPARE(snapshot->fileCount(), 1);
    QCOMPARE(store.changedSince(*snapshot), changed ? QStringList{file} : QStringList{});
    if (!changed) {
        store.undo(*snapshot);
        QCOMPARE(readFile(file), QByteArray("before!"));
    }
}

void TestSnapshots::knownStatesTakenWhileUnchanged_data()
{
    QTest::addColumn<bool>("changedBeforeSnapshot"); // between the planner's read and the snapshot
    QTest::addColumn<bool>("changedAfterWrite");     // between the write and the end of the action

    QTest::newRow("untouched") << false << false;
    QTest::newRow("changed before the snapshot") << true << false;
    QTest::newRow("changed after the write") << false << true;
}

// The snapshot takes the state the planner read and the one the write left
// only while the file keeps their size and time; a file changed meanwhile
// (here with the same size, at a later time) is read again, so that the
// manifest records the bytes kept and the bytes the action left.
void TestSnapshots::knownStatesTakenWhileUnchanged()
{
    QFETCH(bool, changedBeforeSnapshot);
    QFETCH(bool, changedAfterWrite);

    const QString file = m_installation + QStringLiteral("orrerium.cfg");
    writeFile(file, "planned");
    setModified(file, 1700000000000);
    QByteArray planned;
    const FileState read = FileState::read(file, planned);
    QCOMPARE(planned, QByteArray("planned"));
    if (changedBeforeSnapshot) {
        writeFile(file, "outside");
        setModified(file, 1700000005000);
    }
    const QByteArray before = readFile(file);

    ChangeSet changes;
    changes.writeFile(file, Producer([](QByteArray &piece) {
                          piece = "written!";
                          return true;
                      }),
                      read);
    const SnapshotStore store(m_installation, m_root);
    Snapshot snapshot = store.take(changes, QStringLiteral("a"));
    const ApplyResult result = apply(changes);
    if (changedAfterWrite) {
        writeFile(file, "outside!");
        setModified(file, QDateTime::currentMSecsSinceEpoch() + 5000);
    }
    store.finish(snapshot, &result);

    const auto sha = [](const QByteArray &bytes) {
        return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
    };
    const std::optional<Snapshot> kept = store.newest();
    QVERIFY(kept);
    QCOMPARE(kept->fileCount(), 1);
    const Snapshot::Entry &entry = kept->entries.front();
    QCOMPARE(entry.before.hash, sha(before));
    QCOMPARE(entry.after.hash, sha(readFile(file)));
    QCOMPARE(readFile(kept->folder + entry.kept), before);
}

// The store remembers the manifests it wrote and read, but one changed since
// by another hand is read again: here rewritten in place with the same size
// (tst_snapshots_unix.cpp sets its time back as well).
void TestSnapshots::manifestChangedInPlaceReadAgain()
{
    const QString file = m_installation + QStringLiteral("orrerium.cfg");
    writeFile(file, "old");
    const SnapshotStore store(m_installation, m_root);
    act(store, file, "new", QStringLiteral("first"));
    std::optional<Snapshot> newest = store.newest();
    QVERIFY(newest);
    QCOMPARE(newest->action, QStringLiteral("first"));

    const QString manifest = newest->folder + QStringLiteral("manifest.txt");
    const QByteArray bytes = readFile(manifest);
    QVERIFY(bytes.contains("action\tfirst\n"));
    QThread::msleep(30); // a later time of modification, however coarse the clock of the file system
    QFile inPlace(manifest);
    QVERIFY(inPlace.open(QIODevice::ReadWrite));
    QVERIFY(inPlace.write(QByteArray(bytes).replace("action\tfirst", "action\tother")) == bytes.size());
    inPlace.close();

    newest = store.newest();
    QVERIFY(newest);
    QCOMPARE(newest->action, QStringLiteral("other"));
}

QTEST_GUILESS_MAIN(TestSnapshots)
#include "tst_snapshots.moc"
