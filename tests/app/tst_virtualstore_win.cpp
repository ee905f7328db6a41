#include "ui_tmainform.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>

#include "files/install/installation.h"
#include "files/io/folderprobe.h"
#include "files/system/elevation.h"
#include "support/formharness.h"
#include "support/hostile.h"
#include "support/sample.h"
#include "support/sample_addons.h"
#include "support/treecompare.h"

using namespace ocm;
using namespace ocm::testsupport;

namespace {

// The sample's orbit detail, and the one a copy in VirtualStore holds.
const QByteArray kSampleOrbit = "  OrbitPathSamplePoints  100";
QByteArray withOrbit(const char *value)
{
    QByteArray bytes = sampleOrreriumCfg();
    bytes.replace(kSampleOrbit, QByteArray("  OrbitPathSamplePoints  ") + value);
    return bytes;
}

// A sample installation whose orrerium.exe is a real program that MinGW-w64
// built, and its counterpart in this user's VirtualStore, which Windows
// names after the folder's path without its drive. The counterpart goes
// with the fixture.
struct Installation
{
    explicit Installation(const QString &program, const QByteArray &cfg = sampleOrreriumCfg())
    {
        InstallationOptions options;
        options.orreriumCfgBytes = cfg;
        makeInstallation(dir.path(), options);
        root = QDir(dir.path()).absolutePath() + QLatin1Char('/');
        QFile::remove(root + QStringLiteral("orrerium.exe"));
        QVERIFY(QFile::copy(QStringLiteral(OCM_PE_FIXTURES "/") + program + QStringLiteral(".exe"),
                            root + QStringLiteral("orrerium.exe")));
        QVERIFY(QDir().mkpath(root + QStringLiteral("temp")));
        const QString localAppData = QDir::fromNativeSeparators(qEnvironmentVariable("LOCALAPPDATA"));
        QVERIFY(!localAppData.isEmpty());
        store = localAppData + QStringLiteral("/VirtualStore/") + root.mid(3);
        ok = true;
    }
    ~Installation() { QDir(store).removeRecursively(); }

    void copyInStore(const QByteArray &bytes) const { writeFile(store + QStringLiteral("orrerium.cfg"), bytes); }
    QByteArray original() const { return readFile(root + QStringLiteral("orrerium.cfg")); }
    QByteArray copy() const
    {
        QFile f(store + QStringLiteral("orrerium.cfg"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir dir;
    QString root;
    QString store;
    bool ok = false;
};

} // namespace

// What the simulator really reads on Windows: a 32-bit program that asks for
// no execution level reads its VirtualStore copies, and its writes into a
// folder its user may not change land there.
class TestVirtualStore : public QObject
{
    Q_OBJECT

private slots:
    void filesAreReadAndSavedAsTheSimulatorSeesThem_data();
    void filesAreReadAndSavedAsTheSimulatorSeesThem();
    void objectsSaveSwitchesWhatItCan();
    void importAndRestoreDoTheRest_data();
    void importAndRestoreDoTheRest();
    void secondStartChangesNothing_data();
    void secondStartChangesNothing();
};

void TestVirtualStore::filesAreReadAndSavedAsTheSimulatorSeesThem_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<bool>("copy");       // the store holds a copy of orrerium.cfg
    QTest::addColumn<bool>("unwritable"); // the installation folder takes no new file
    QTest::addColumn<QString>("shown");   // the orbit detail the tab shows
    QTest::addColumn<QString>("line");    // the main tab's line: "edited", "ignored" or none
    QTest::addColumn<bool>("savesCopy");  // the save writes the copy (and leaves the original)

    QTest::newRow("x86, copy") << "i686-none" << true << false << "250"
                               << "edited" << true;
    QTest::newRow("x86 manifest without level, copy") << "i686-nolevel" << true << false << "250"
                                                      << "edited" << true;
    QTest::newRow("x86, unwritable, no copy") << "i686-none" << false << true << "100"
                                              << "edited" << true;
    QTest::newRow("x86, unwritable, copy") << "i686-none" << true << true << "250"
                                           << "edited" << true;
    QTest::newRow("x86, no copy") << "i686-none" << false << false << "100"
                                  << "" << false;
    QTest::newRow("x86 asInvoker, copy") << "i686-asinvoker" << true << false << "100"
                                         << "ignored" << false;
    QTest::newRow("x86-64, copy") << "x86_64-none" << true << false << "100"
                                  << "ignored" << false;
}

void TestVirtualStore::filesAreReadAndSavedAsTheSimulatorSeesThem()
{
    QFETCH(QString, program);
    QFETCH(bool, copy);
    QFETCH(bool, unwritable);
    QFETCH(QString, shown);
    QFETCH(QString, line);
    QFETCH(bool, savesCopy);

    Installation inst(program);
    QVERIFY(inst.ok);
    if (copy)
        inst.copyInStore(withOrbit("250"));
    const QByteArray original = inst.original();
    std::optional<UnwritableFolder> locked;
    if (unwritable) {
        locked.emplace(inst.root);
        if (!locked->made())
            QSKIP("no folder can be made unwritable here (not under Wine, or no chattr)");
    }

    FormHarness h(inst.root);
    h.show();
    Ui::TMainForm *ui = h.ui();
    QCOMPARE(ui->Edit2->text(), shown);
    QCOMPARE(ui->LabelVirtualStore->isVisibleTo(ui->MainTab), !line.isEmpty());
    const QString storeFolder = QDir::toNativeSeparators(QDir::cleanPath(inst.store));
    if (line == QLatin1String("edited")) {
        QCOMPARE(ui->LabelVirtualStore->toolTip(),
                 QStringLiteral("Orrerium reads its copies in %1: those are edited here. Run as administrator, it "
                                "does not see them.")
                     .arg(storeFolder));
    } else if (line == QLatin1String("ignored")) {
        QCOMPARE(
            ui->LabelVirtualStore->toolTip(),
            QStringLiteral("Orrerium does not read the copies in %1, and they are not edited here.").arg(storeFolder));
    }
    // One line, never cut: a long folder loses its middle.
    if (!line.isEmpty())
        QVERIFY(ui->LabelVirtualStore->sizeHint().width() <= ui->LabelVirtualStore->width());

    h.seam.clear();
    ui->Edit2->setText(QStringLiteral("300"));
    ui->BitBtn1->click();
    QCOMPARE(h.seam.log(), QStringList{QStringLiteral("Information: Settings were saved successfully!")});
    if (savesCopy) {
        QCOMPARE(inst.copy(), withOrbit("300"));
        QCOMPARE(inst.original(), original);
    } else {
        QCOMPARE(inst.original(), withOrbit("300"));
        QCOMPARE(inst.copy(), copy ? withOrbit("250") : QByteArray());
    }
    // What was saved is what the tab shows when it is read again, and Undo
    // takes it back where it was made.
    FormHarness again(inst.root);
    again.show();
    QCOMPARE(again.ui()->Edit2->text(), QStringLiteral("300"));
    again.seam.answers = {true};
    again.ui()->ButtonUndo->click();
    QCOMPARE(again.seam.log().last(), QStringLiteral("Information: The last change was undone."));
    QCOMPARE(inst.original(), original);
    QCOMPARE(inst.copy(), copy ? withOrbit("250") : QByteArray());
    QCOMPARE(QFileInfo::exists(inst.store + QStringLiteral("orrerium.cfg")), copy);
}

namespace {

QString native(const QString &path)
{
    return QDir::toNativeSeparators(QDir::cleanPath(path));
}

// What the warning says once after the add-ons a VirtualStore kept from
// being switched in `root`: starting as administrator where that helps.
QString switchingRemedy(const QString &root)
{
    return files::remedyFor(files::folderAccess(root), files::runsElevated())
            == files::InstallationAccess::Remedy::StartAsAdministrator
        ? QStringLiteral("To switch them, start the program as administrator (right-click the program and choose "
                         "\"Run as administrator\").")
        : QStringLiteral("To switch them, have the installation folder's owner give this account write permission, "
                         "or move the installation to a folder this account may change.");
}

QString notSwitched(const QString &root, const char *folder)
{
    return QStringLiteral("%1 cannot be moved: Windows keeps Orrerium's changes to this installation in its "
                          "VirtualStore, which moves no folder.")
        .arg(native(root + QLatin1String(folder)));
}

} // namespace

// Windows moves no folder for the simulator in its VirtualStore: the objects
// save switches the catalogues there and names the add-ons whose folders it
// could not move, with what would move them; the folder itself is unchanged.
void TestVirtualStore::objectsSaveSwitchesWhatItCan()
{
    Installation inst(QStringLiteral("i686-none"));
    QVERIFY(inst.ok);
    layOutFolderAddon(inst.root, "CheckBox17", AddonPlace::Extras);
    const model::AddonRow &mir = addonRow("CheckBox9");
    writeCatalogue(inst.root, mir, spacecraftCatalogue("Mir", false));
    const QString mirCopy = inst.store + QStringLiteral("extras-standard/mir/mir.ssc");
    const QMap<QString, QByteArray> before = snapshot(inst.root);
    {
        const UnwritableFolder locked(inst.root);
        if (!locked.made())
            QSKIP("no folder can be made unwritable here (not under Wine, or no chattr)");
        const UnwritableFolder lockedExtras(inst.root + QStringLiteral("extras"));
        const UnwritableFolder lockedTemp(inst.root + QStringLiteral("temp"));
        QVERIFY(lockedExtras.made() && lockedTemp.made());

        FormHarness h(inst.root);
        h.show();
        QVERIFY(h.seam.log().isEmpty());
        Ui::TMainForm *ui = h.ui();
        QVERIFY(ui->CheckBox17->isChecked() && !ui->CheckBox9->isChecked());
        ui->CheckBox17->setChecked(false);
        ui->CheckBox9->setChecked(true);
        ui->BitBtn2->click();
        QCOMPARE(h.seam.log(),
                 QStringList{QStringLiteral("Warning: Settings were saved, but these add-ons could not be switched:\n"
                                            "Kuiper Belt: ")
                             + notSwitched(inst.root, "extras/Kuiper_Belt") + QStringLiteral("\n\n")
                             + switchingRemedy(inst.root)});
        QCOMPARE(readFile(mirCopy), spacecraftCatalogue("Mir", true));
        // The add-on is shown where it still is.
        QVERIFY(ui->CheckBox17->isChecked() && ui->CheckBox9->isChecked());

        // Undo takes back the copy the save made.
        h.seam.clear();
        h.seam.answers = {true};
        ui->ButtonUndo->click();
        QCOMPARE(h.seam.log().last(), QStringLiteral("Information: The last change was undone."));
        QVERIFY(!QFileInfo::exists(mirCopy));
        QVERIFY(!ui->CheckBox9->isChecked());
    }
    QCOMPARE(snapshot(inst.root), before);
}

void TestVirtualStore::importAndRestoreDoTheRest_data()
{
    QTest::addColumn<QString>("action");  // "restore" or "import"
    QTest::addColumn<bool>("copy");       // the store holds a copy of orrerium.cfg
    QTest::addColumn<bool>("unwritable"); // the folder takes no new file (else: as administrator)
    QTest::addColumn<bool>("addon");      // Kuiper Belt is in extras, and the action parks it

    QTest::newRow("restore, protected, copy, an add-on to park") << "restore" << true << true << true;
    QTest::newRow("restore, protected, no copy, nothing to switch") << "restore" << false << true << false;
    QTest::newRow("import, protected, no copy, an add-on to park") << "import" << false << true << true;
    // An elevated copy may change the folder: it writes the store's copies
    // where they exist, since those are what the simulator reads, and the
    // rest in the folder, where it moves the add-on folders too.
    QTest::newRow("restore as administrator, copy, an add-on to park") << "restore" << true << false << true;
    QTest::newRow("restore as administrator, no copy") << "restore" << false << false << true;
}

// In a virtualized installation import and restore write every file where
// the simulator reads it: orrerium.cfg gets the values the same action gives
// any installation; the add-on folders that cannot be moved there are named,
// and the protected folder itself is left as it was.
void TestVirtualStore::importAndRestoreDoTheRest()
{
    QFETCH(QString, action);
    QFETCH(bool, copy);
    QFETCH(bool, unwritable);
    QFETCH(bool, addon);

    // The settings file the import reads: Kuiper Belt off, another orbit detail.
    QTemporaryDir elsewhere;
    const QString settingsFile = elsewhere.filePath(QStringLiteral("settings.cfg"));
    const auto layOut = [&](const QString &root) {
        if (addon)
            layOutFolderAddon(root, "CheckBox17", AddonPlace::Extras);
        writeCatalogue(root, addonRow("CheckBox9"), spacecraftCatalogue("Mir", true));
    };
    const auto run = [&](FormHarness &h) {
        h.show();
        h.seam.clear();
        h.seam.answers = {true};
        h.seam.fileAnswers = {settingsFile};
        if (action == QLatin1String("restore"))
            h.ui()->BitBtn4->click();
        else
            h.ui()->Button3->click();
    };
    // Not the stock values, nor those of the settings file.
    const QByteArray original = withOrbit("200");
    // What the action writes into an installation that nothing redirects.
    QByteArray expected;
    {
        QTemporaryDir plain;
        InstallationOptions options;
        options.orreriumCfgBytes = original;
        makeInstallation(plain.path(), options);
        layOut(plain.path());
        FormHarness h(plain.path());
        h.show();
        h.ui()->CheckBox17->setChecked(false);
        h.ui()->Edit2->setText(QStringLiteral("300"));
        h.seam.fileAnswers = {settingsFile};
        h.ui()->Button4->click();
        FormHarness again(plain.path());
        run(again);
        expected = readFile(plain.filePath(QStringLiteral("orrerium.cfg")));
    }
    QVERIFY(expected != original);

    Installation inst(QStringLiteral("i686-none"), original);
    QVERIFY(inst.ok);
    layOut(inst.root);
    if (copy)
        inst.copyInStore(withOrbit("250"));
    const QMap<QString, QByteArray> before = snapshot(inst.root);
    std::optional<UnwritableFolder> locked;
    if (unwritable) {
        locked.emplace(inst.root);
        if (!locked->made())
            QSKIP("no folder can be made unwritable here (not under Wine, or no chattr)");
    }
    FormHarness h(inst.root);
    run(h);

    // After the restore's own question, one box.
    const QStringList log = h.seam.log();
    QCOMPARE(log.size(), action == QLatin1String("restore") ? 2 : 1);
    const QString done = action == QLatin1String("restore") ? QStringLiteral("Default settings were restored")
                                                            : QStringLiteral("Settings were imported");
    if (unwritable && addon) {
        QCOMPARE(log.last(),
                 QStringLiteral("Warning: ") + done
                     + QStringLiteral(", but these add-ons could not be switched:\nKuiper Belt: ")
                     + notSwitched(inst.root, "extras/Kuiper_Belt") + QStringLiteral("\n\n")
                     + switchingRemedy(inst.root));
    } else {
        QCOMPARE(log.last(), QStringLiteral("Information: ") + done + QStringLiteral(" successfully!"));
    }
    locked.reset();
    if (unwritable || copy) {
        QCOMPARE(inst.copy(), expected);
        QCOMPARE(inst.original(), before.value(QStringLiteral("orrerium.cfg")));
    } else {
        QCOMPARE(inst.original(), expected);
        QVERIFY(!QFileInfo::exists(inst.store + QStringLiteral("orrerium.cfg")));
    }
    if (unwritable) {
        QCOMPARE(snapshot(inst.root), before);
    } else if (addon) {
        QVERIFY(QFileInfo(inst.root + QStringLiteral("temp/Kuiper_Belt")).isDir());
        QVERIFY(!QFileInfo::exists(inst.root + QStringLiteral("extras/Kuiper_Belt")));
    }
}

void TestVirtualStore::secondStartChangesNothing_data()
{
    QTest::addColumn<bool>("unwritable");
    QTest::addColumn<bool>("saved"); // a save ran before: the store holds the program's folders too
    QTest::newRow("copies in the store") << false << false;
    QTest::newRow("protected") << true << false;
    QTest::newRow("protected, after a save") << true << true;
}

// Neither the folder nor its counterpart in the store: no time moves, no
// entry comes or goes.
void TestVirtualStore::secondStartChangesNothing()
{
    QFETCH(bool, unwritable);
    QFETCH(bool, saved);
    // A folder that takes no file cannot be left one by a probe either.
    if (!unwritable && !folderAccessLeavesNoTrace())
        QSKIP("files::folderAccess still makes a file to find out what it asks");
    Installation inst(QStringLiteral("i686-none"));
    QVERIFY(inst.ok);
    makeDemoAddons(inst.root);
    inst.copyInStore(withOrbit("250"));
    std::optional<UnwritableFolder> locked;
    if (unwritable) {
        locked.emplace(inst.root);
        if (!locked->made())
            QSKIP("no folder can be made unwritable here (not under Wine, or no chattr)");
    }
    const auto start = [&] {
        QThread::msleep(20);
        FormHarness h(inst.root);
        h.show();
        QVERIFY(h.form->isVisible());
        QCOMPARE(h.seam.log(), QStringList());
    };
    start();
    if (saved) {
        FormHarness h(inst.root);
        h.show();
        h.ui()->Edit2->setText(QStringLiteral("300"));
        h.ui()->BitBtn1->click();
        QCOMPARE(h.seam.log(), QStringList{QStringLiteral("Information: Settings were saved successfully!")});
        QVERIFY(QFileInfo::exists(inst.store + QStringLiteral("manager/backups")));
    }
    const QMap<QString, QString> folder = treeStamps(inst.root);
    const QMap<QString, QString> store = treeStamps(inst.store);
    start();
    QCOMPARE(treeStamps(inst.root), folder);
    QCOMPARE(treeStamps(inst.store), store);
}

QTEST_MAIN(TestVirtualStore)
#include "tst_virtualstore_win.moc"
