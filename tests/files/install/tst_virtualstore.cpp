#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "files/install/virtualstore.h"
#include "files/io/folderprobe.h"
#include "files/undo/changeset.h"
#include "support/hostile.h"

using ocm::files::VirtualStore;
using ocm::testsupport::UnwritableFolder;

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

} // namespace

// Where the simulator reads a file and where a new version of it goes, with
// and without Windows' file virtualization, in a folder its user may change
// and in one he may not.
class TestVirtualStore : public QObject
{
    Q_OBJECT

private slots:
    void counterpart_data();
    void counterpart();
    void readAndWritePaths_data();
    void readAndWritePaths();
    void programsAreNeverRedirected();
    void ownFoldersAndMoves();
    void writesAreRedirected();
    void probeLeavesNothing();
};

void TestVirtualStore::counterpart_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("expected");
    QTest::newRow("Program Files (x86)") << "C:/Program Files (x86)/Orrerium"
                                         << "R:/VirtualStore/Program Files (x86)/Orrerium/";
    QTest::newRow("backslashes, trailing separator") << "d:\\Games\\Orrerium\\"
                                                     << "R:/VirtualStore/Games/Orrerium/";
    QTest::newRow("network share") << "//server/games/Orrerium"
                                   << "";
    QTest::newRow("no drive") << "/opt/orrerium"
                              << "";
}

void TestVirtualStore::counterpart()
{
    QFETCH(QString, folder);
    QFETCH(QString, expected);
    QCOMPARE(VirtualStore::counterpart(QStringLiteral("R:/VirtualStore"), folder), expected);
}

void TestVirtualStore::readAndWritePaths_data()
{
    QTest::addColumn<bool>("virtualized");
    QTest::addColumn<bool>("copy");       // the store holds a copy of the file
    QTest::addColumn<bool>("unwritable"); // no file can be created in its folder
    QTest::addColumn<bool>("readCopy");
    QTest::addColumn<bool>("writeCopy");
    QTest::newRow("virtualized, copy") << true << true << false << true << true;
    QTest::newRow("virtualized, copy, protected") << true << true << true << true << true;
    QTest::newRow("virtualized, no copy") << true << false << false << false << false;
    QTest::newRow("virtualized, no copy, protected") << true << false << true << false << true;
    QTest::newRow("not virtualized, copy, protected") << false << true << true << false << false;
    QTest::newRow("not virtualized, no copy, protected") << false << false << true << false << false;
}

void TestVirtualStore::readAndWritePaths()
{
    QFETCH(bool, virtualized);
    QFETCH(bool, copy);
    QFETCH(bool, unwritable);
    QFETCH(bool, readCopy);
    QFETCH(bool, writeCopy);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString install = dir.filePath(QStringLiteral("Orrerium"));
    const QString store = dir.filePath(QStringLiteral("VirtualStore/Orrerium"));
    // A file in a folder below the installation, as catalogues are.
    const QString file = install + QStringLiteral("/extras/Hubble/Hubble.ssc");
    const QString copyPath = store + QStringLiteral("/extras/Hubble/Hubble.ssc");
    writeFile(file, "in the folder\n");
    if (copy)
        writeFile(copyPath, "in the store\n");

    // The installation folder decides for the folders below it, as Program
    // Files' rights do for its own.
    std::optional<UnwritableFolder> locked;
    if (unwritable) {
        locked.emplace(install);
        if (!locked->made())
            QSKIP("no folder can be made unwritable here");
    }
    const VirtualStore view(install, store, virtualized);
    QCOMPARE(view.folderWritable(), !(virtualized && unwritable));
    QCOMPARE(view.copyOf(file), copyPath);
    QCOMPARE(view.hasCopies(), copy);
    QCOMPARE(view.readPath(file), readCopy ? copyPath : file);
    QCOMPARE(view.writePath(file), writeCopy ? copyPath : file);
}

void TestVirtualStore::programsAreNeverRedirected()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString install = dir.filePath(QStringLiteral("Orrerium"));
    const QString store = dir.filePath(QStringLiteral("VirtualStore/Orrerium"));
    writeFile(install + QStringLiteral("/orrerium.exe"), "MZ");
    writeFile(store + QStringLiteral("/orrerium.exe"), "MZ");
    const VirtualStore view(install, store, true);
    QCOMPARE(view.readPath(install + QStringLiteral("/orrerium.exe")), install + QStringLiteral("/orrerium.exe"));
    QCOMPARE(view.writePath(install + QStringLiteral("/ORRERIUM.EXE")), install + QStringLiteral("/ORRERIUM.EXE"));
    // Nor is anything outside the installation.
    const QString outside = dir.filePath(QStringLiteral("settings.cfg"));
    QCOMPARE(view.writePath(outside), outside);
}

// The program's own files (the lock, the undo snapshots) follow the
// simulator's; add-on folders cannot be moved where Windows would not move
// them for the simulator.
void TestVirtualStore::ownFoldersAndMoves()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString install = dir.filePath(QStringLiteral("Orrerium"));
    const QString store = dir.filePath(QStringLiteral("VirtualStore/Orrerium"));
    QVERIFY(QDir().mkpath(install));
    const QString manager = install + QStringLiteral("/manager/");
    QCOMPARE(VirtualStore(install, store, true).writeFolder(manager), manager);
    QVERIFY(!VirtualStore(install, store, true).refusesMoves());

    const UnwritableFolder locked(install);
    if (!locked.made())
        QSKIP("no folder can be made unwritable here");
    const VirtualStore virtualized(install, store, true);
    const VirtualStore plain(install, store, false);
    QCOMPARE(virtualized.writeFolder(manager), store + QStringLiteral("/manager/"));
    QCOMPARE(plain.writeFolder(manager), manager);
    QVERIFY(virtualized.refusesMoves());
    QVERIFY(!plain.refusesMoves());
}

// In a folder that takes no new file, a write gets a copy in the store only
// when it changes the file's bytes; a file with a copy is written there.
void TestVirtualStore::writesAreRedirected()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString install = dir.filePath(QStringLiteral("Orrerium"));
    const QString store = dir.filePath(QStringLiteral("VirtualStore/Orrerium"));
    const QString same = install + QStringLiteral("/extras/same.ssc");
    const QString other = install + QStringLiteral("/extras/Hubble/Hubble.ssc");
    const QString copied = install + QStringLiteral("/orrerium.cfg");
    writeFile(same, "same\n");
    writeFile(other, "old\n");
    writeFile(copied, "in the folder\n");
    writeFile(store + QStringLiteral("/orrerium.cfg"), "in the store\n");
    const auto paths = [](const ocm::files::ChangeSet &changes) {
        QStringList written;
        for (const auto &change : changes.changes())
            written << std::get<ocm::files::ChangeSet::FileWrite>(change).path;
        return written;
    };
    const auto plan = [&] {
        ocm::files::ChangeSet changes;
        changes.writeFile(same, QByteArray("same\n"));
        changes.writeFile(other, QByteArray("new\n"));
        changes.writeFile(copied, QByteArray("saved\n"));
        return changes;
    };

    ocm::files::ChangeSet inPlace = plan();
    VirtualStore(install, store, true).redirectWrites(inPlace);
    QCOMPARE(paths(inPlace), (QStringList{same, other, store + QStringLiteral("/orrerium.cfg")}));

    const UnwritableFolder locked(install);
    if (!locked.made())
        QSKIP("no folder can be made unwritable here");
    ocm::files::ChangeSet redirected = plan();
    VirtualStore(install, store, true).redirectWrites(redirected);
    QCOMPARE(
        paths(redirected),
        (QStringList{store + QStringLiteral("/extras/Hubble/Hubble.ssc"), store + QStringLiteral("/orrerium.cfg")}));
    // The copy's folder is made; the bytes are the new ones.
    QVERIFY(QFileInfo(store + QStringLiteral("/extras/Hubble")).isDir());
    QByteArray bytes;
    std::get<ocm::files::ChangeSet::FileWrite>(redirected.changes().front()).produce(bytes);
    QCOMPARE(bytes, QByteArray("new\n"));
}

void TestVirtualStore::probeLeavesNothing()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(ocm::files::folderAccess(dir.path()).writable);
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList());
    QVERIFY(!ocm::files::folderAccess(dir.filePath(QStringLiteral("missing"))).writable);
}

QTEST_GUILESS_MAIN(TestVirtualStore)
#include "tst_virtualstore.moc"
