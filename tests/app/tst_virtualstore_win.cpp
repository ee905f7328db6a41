#include "ui_tmainform.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>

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
    explicit Installation(const QString &program)
    {
        makeInstallation(dir.path());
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
    void folderMovesAreRefused();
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

// Windows moves no folder for the simulator in its VirtualStore: switching a
// folder add-on there is refused before anything changes, naming it.
void TestVirtualStore::folderMovesAreRefused()
{
    Installation inst(QStringLiteral("i686-none"));
    QVERIFY(inst.ok);
    layOutFolderAddon(inst.root, "CheckBox17", AddonPlace::Extras);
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
        QCheckBox *box = h.ui()->ObjectTab->findChild<QCheckBox *>(QStringLiteral("CheckBox17"));
        QVERIFY(box && box->isChecked());
        h.seam.clear();
        box->setChecked(false);
        h.ui()->BitBtn2->click();
        const QStringList log = h.seam.log();
        QCOMPARE(log.size(), 1);
        QVERIFY2(log.first().startsWith(
                     QStringLiteral("Exception: The settings were not changed.\nKuiper Belt cannot be switched: ")),
                 qPrintable(log.first()));
        QVERIFY2(log.first().contains(QStringLiteral("Windows keeps Orrerium's changes to ")
                                      + QDir::toNativeSeparators(QDir::cleanPath(inst.root))),
                 qPrintable(log.first()));
    }
    QCOMPARE(snapshot(inst.root), before);
    QVERIFY(!QFileInfo::exists(inst.store + QStringLiteral("orrerium.cfg")));
}

QTEST_MAIN(TestVirtualStore)
#include "tst_virtualstore_win.moc"
