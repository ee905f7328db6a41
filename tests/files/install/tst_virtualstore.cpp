#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "files/install/virtualstore.h"
#include "files/io/folderprobe.h"
#include "files/undo/changeset.h"

using ocm::files::VirtualStore;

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
    void firstCopies_data();
    void firstCopies();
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
    QTest::addColumn<bool>("unwritable"); // no file can be created in the installation folder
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
    // A file in a folder below the installation, as catalogues are: the
    // installation folder decides for the folders below it, as Program
    // Files' rights do for its own.
    const QString file = install + QStringLiteral("/extras/Hubble/Hubble.ssc");
    const QString copyPath = store + QStringLiteral("/extras/Hubble/Hubble.ssc");
    writeFile(file, "in the folder\n");
    if (copy)
        writeFile(copyPath, "in the store\n");

    const VirtualStore view(install, store, virtualized, !unwritable);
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
    const VirtualStore view(install, store, true, false);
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
    const QString install = QStringLiteral("C:/Games/Orrerium");
    const QString store = QStringLiteral("C:/Users/u/AppData/Local/VirtualStore/Games/Orrerium");
    const QString manager = install + QStringLiteral("/manager/");
    const VirtualStore writable(install, store, true, true);
    const VirtualStore redirected(install, store, true, false);
    const VirtualStore plain(install, store, false, false);
    QCOMPARE(writable.writeFolder(manager), manager);
    QCOMPARE(redirected.writeFolder(manager), store + QStringLiteral("/manager/"));
    QCOMPARE(plain.writeFolder(manager), manager);
    QVERIFY(!writable.refusesMoves());
    QVERIFY(redirected.refusesMoves());
    QVERIFY(!plain.refusesMoves());
}

// In a folder that takes no new file, a write goes to the store, and one
// that has a copy goes to its copy. A first copy is made only by the
// applier, and only when it changes the file's bytes: the redirection reads
// and makes nothing, so that an action refused after it leaves no folder in
// the store.
void TestVirtualStore::writesAreRedirected()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString install = dir.filePath(QStringLiteral("Orrerium"));
    const QString store = dir.filePath(QStringLiteral("VirtualStore/Orrerium"));
    const QString same = install + QStringLiteral("/extras-standard/mir/mir.ssc");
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
    VirtualStore(install, store, true, true).redirectWrites(inPlace);
    QCOMPARE(paths(inPlace), (QStringList{same, other, store + QStringLiteral("/orrerium.cfg")}));

    ocm::files::ChangeSet redirected = plan();
    VirtualStore(install, store, true, false).redirectWrites(redirected);
    const QStringList copies{store + QStringLiteral("/extras-standard/mir/mir.ssc"),
                             store + QStringLiteral("/extras/Hubble/Hubble.ssc"),
                             store + QStringLiteral("/orrerium.cfg")};
    QCOMPARE(paths(redirected), copies);
    QVERIFY(!QFileInfo::exists(store + QStringLiteral("/extras")));
    QVERIFY(!QFileInfo::exists(store + QStringLiteral("/extras-standard")));

    ocm::files::apply(redirected);
    QVERIFY(!QFileInfo::exists(store + QStringLiteral("/extras-standard")));
    QFile copy(copies[1]);
    QVERIFY(copy.open(QIODevice::ReadOnly));
    QCOMPARE(copy.readAll(), QByteArray("new\n"));
    QFile cfg(copies[2]);
    QVERIFY(cfg.open(QIODevice::ReadOnly));
    QCOMPARE(cfg.readAll(), QByteArray("saved\n"));
    QFile original(other);
    QVERIFY(original.open(QIODevice::ReadOnly));
    QCOMPARE(original.readAll(), QByteArray("old\n"));
}

void TestVirtualStore::firstCopies_data()
{
    QTest::addColumn<QByteArray>("original"); // "-": there is none
    QTest::addColumn<QList<QByteArray>>("pieces");
    QTest::addColumn<bool>("made");
    using Pieces = QList<QByteArray>;
    QTest::newRow("same, one piece") << QByteArray("abcdef") << Pieces{"abcdef"} << false;
    QTest::newRow("same, in pieces") << QByteArray("abcdef") << Pieces{"ab", "", "cd", "ef"} << false;
    QTest::newRow("both empty") << QByteArray() << Pieces{""} << false;
    QTest::newRow("differs in the first piece") << QByteArray("abcdef") << Pieces{"xb", "cd", "ef"} << true;
    QTest::newRow("differs in the last piece") << QByteArray("abcdef") << Pieces{"ab", "cd", "eX"} << true;
    QTest::newRow("shorter") << QByteArray("abcdef") << Pieces{"ab", "cd"} << true;
    QTest::newRow("longer") << QByteArray("abcd") << Pieces{"ab", "cd", "ef"} << true;
    QTest::newRow("emptied") << QByteArray("abcd") << Pieces{""} << true;
    QTest::newRow("no original") << QByteArray("-") << Pieces{"ab", "cd"} << true;
}

// A first copy is compared with its file a piece at a time as it is written:
// the same bytes make no copy and no folder; any difference, wherever it
// lies, makes the copy whole, its beginning read again from the file.
void TestVirtualStore::firstCopies()
{
    QFETCH(QByteArray, original);
    QFETCH(QList<QByteArray>, pieces);
    QFETCH(bool, made);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("Orrerium/extras/Hubble/Hubble.ssc"));
    const QString copy = dir.filePath(QStringLiteral("VirtualStore/Orrerium/extras/Hubble/Hubble.ssc"));
    if (original != "-")
        writeFile(file, original);
    ocm::files::ChangeSet changes;
    auto next = std::make_shared<qsizetype>(0);
    changes.writeFile(copy, ocm::files::Producer([pieces, next](QByteArray &piece) {
                          piece.append(pieces.at((*next)++));
                          return *next == pieces.size();
                      }));
    changes.rewriteWrites([&](ocm::files::ChangeSet::FileWrite &write) {
        write.firstCopyOf = file;
        return true;
    });

    const ocm::files::ApplyResult result = ocm::files::apply(changes);
    QCOMPARE(QFileInfo::exists(copy), made);
    QCOMPARE(QFileInfo::exists(dir.filePath(QStringLiteral("VirtualStore"))), made);
    QCOMPARE(result.written.value(copy).isFile(), made);
    if (made) {
        QFile f(copy);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), pieces.join());
    }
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
