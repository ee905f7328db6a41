/*
 * Checks which folder an Installation reports as refused and which remedy it offers for it.
 * refusedFolder() builds an installation on disk, makes one folder unwritable and compares the
 * access found with the row. administratorOnlyWhereItHelps() passes made-up facts straight to
 * remedyFor(), so it needs neither locked folders nor an elevated process.
 */
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>

#include "files/install/installation.h"
#include "files/system/elevation.h"
#include "support/hostile.h"
#include "support/sample.h"

using namespace ocm;
using namespace ocm::files;
using namespace ocm::testsupport;

// Lets the enum be stored in a QVariant, which a QTest column of that type needs. It has to stand
// outside any namespace.
Q_DECLARE_METATYPE(ocm::files::InstallationAccess::Remedy)

// What the start-up finds of an installation's access: the first folder the
// actions write in that this process may not change, and what would help.
class TestInstallation : public QObject
{
    Q_OBJECT

private slots:
    void refusedFolder_data();
    void refusedFolder();
    void administratorOnlyWhereItHelps_data();
    void administratorOnlyWhereItHelps();
};

void TestInstallation::refusedFolder_data()
{
    QTest::addColumn<QString>("locked"); // the folder no file can be made in; empty: none
    QTest::addColumn<QString>("refused");
    QTest::newRow("none") << ""
                          << "";
    QTest::newRow("the installation folder") << "."
                                             << ".";
    QTest::newRow("the parking folder") << "temp"
                                        << "temp";
    QTest::newRow("the undo snapshots' folder") << "manager/backups"
                                                << "manager/backups";
    QTest::newRow("the add-ons' folder") << "extras"
                                         << "extras";
    // This folder is locked, yet nothing is reported: the start-up check looks at extras itself
    // and not at the folders below it.
    QTest::newRow("a catalogue's folder, asked only when written") << "extras/Hubble"
                                                                   << "";
}

void TestInstallation::refusedFolder()
{
    QFETCH(QString, locked);
    QFETCH(QString, refused);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    makeInstallation(dir.path());
    // absolutePath() ends without a slash, so one is added before names are joined to it.
    const QString root = QDir(dir.path()).absolutePath() + QLatin1Char('/');
    for (const char *folder : {"temp", "manager/backups", "extras/Hubble"})
        QVERIFY(QDir(root).mkpath(QLatin1String(folder)));
    // The lock is made only after the folders exist. Being declared after dir, it is destroyed
    // first, before dir removes the tree.
    std::optional<UnwritableFolder> lock;
    if (!locked.isEmpty()) {
        lock.emplace(QDir::cleanPath(root + locked));
        if (!lock->made())
            QSKIP("no folder can be made unwritable here (real Windows, or no chattr)");
    }

    const Installation installation = Installation::find(root);
    QVERIFY(installation.found());
    const InstallationAccess &access = installation.access();
    // Windows sends a virtualized simulator's writes, and the program's, to
    // its VirtualStore when the installation folder refuses them.
    const bool redirected =
        refused == QLatin1String(".") && runsVirtualized(VirtualStore::programFacts(root + "orrerium.exe"));
    QCOMPARE(access.redirected, redirected);
    // Redirected writes succeed elsewhere, so the installation counts as changeable and no folder
    // is named, although the row locks its root.
    if (refused.isEmpty() || redirected) {
        QVERIFY(access.mayChange());
        QCOMPARE(access.refusedFolder, QString());
        return;
    }
    QVERIFY(!access.mayChange());
    QCOMPARE(access.refusedFolder, QDir::cleanPath(root + refused));
    QCOMPARE(access.subfolder, refused != QLatin1String("."));
    QVERIFY(!access.reason.isEmpty());
    // Only checks that the remedy fits the facts of this folder and process. Which remedy is right
    // is settled by the other test.
    QCOMPARE(access.remedy, remedyFor(folderAccess(access.refusedFolder), runsElevated()));
}

void TestInstallation::administratorOnlyWhereItHelps_data()
{
    using Remedy = InstallationAccess::Remedy;
    // The expected remedy depends on the system: outside Windows each row expects WritePermission,
    // whatever the two flags say.
    const bool windows = QSysInfo::productType() == QLatin1String("windows");
    QTest::addColumn<bool>("administratorMayChange");
    QTest::addColumn<bool>("elevated");
    QTest::addColumn<Remedy>("remedy");
    QTest::newRow("an administrator would be let in")
        << true << false << (windows ? Remedy::StartAsAdministrator : Remedy::WritePermission);
    QTest::newRow("refused to administrators too")
        << false << false << (windows ? Remedy::OwnerOrMove : Remedy::WritePermission);
    // Another elevated copy would be refused the same.
    QTest::newRow("elevated already") << true << true << (windows ? Remedy::OwnerOrMove : Remedy::WritePermission);
}

void TestInstallation::administratorOnlyWhereItHelps()
{
    QFETCH(bool, administratorMayChange);
    QFETCH(bool, elevated);
    QFETCH(InstallationAccess::Remedy, remedy);
    // The third value is the row's flag, and with the elevated state it is all that varies between
    // rows.
    const FolderAccess access{false, QStringLiteral("Access denied."), administratorMayChange};
    QCOMPARE(remedyFor(access, elevated), remedy);
}

QTEST_GUILESS_MAIN(TestInstallation)
#include "tst_installation.moc"
