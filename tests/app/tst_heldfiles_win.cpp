// A save that another program keeps from replacing a file or moving an
// add-on folder: when that program is the simulator running from this
// installation, the error says that it must be closed first; any other
// program is "another program".
#include "ui_tmainform.h"

#include <QtTest>
#include <QtWidgets>

#include "model/addontable.h"
#include "support/formharness.h"
#include "support/holder.h"
#include "support/sample.h"
#include "support/sample_addons.h"

using namespace ocm;
using namespace ocm::testsupport;

class TestHeldFiles : public QObject
{
    Q_OBJECT

private slots:
    void heldSaveNamesTheSimulator_data();
    void heldSaveNamesTheSimulator();
};

void TestHeldFiles::heldSaveNamesTheSimulator_data()
{
    QTest::addColumn<QString>("held");
    QTest::addColumn<QString>("holder");
    QTest::addColumn<QString>("reason");
    const QString running = QStringLiteral("Orrerium is running and must be closed first.");
    const QString inUse = QStringLiteral("The file is in use by another program.");
    QTest::newRow("orrerium.cfg, the simulator") << "orrerium.cfg"
                                                 << "sim/orrerium.exe" << running;
    QTest::newRow("orrerium.cfg, the educational edition") << "orrerium.cfg"
                                                           << "sim/orrerium161-ED.exe" << running;
    QTest::newRow("orrerium.cfg, another program") << "orrerium.cfg"
                                                   << "sim/scanner.exe" << inUse;
    QTest::newRow("orrerium.cfg, a simulator elsewhere") << "orrerium.cfg"
                                                         << "other/orrerium.exe" << inUse;
    QTest::newRow("add-on folder, the simulator") << "extras/sun_flares"
                                                  << "sim/orrerium.exe" << running;
}

// The main tab's save (orrerium.cfg) or the objects tab's (an add-on folder
// moved to temp) while a program holds the file or folder open: nothing
// changes, and the error names the file or folder and
// why. The folder is waited for, as for a virus scanner, before it fails.
void TestHeldFiles::heldSaveNamesTheSimulator()
{
    QFETCH(QString, held);
    QFETCH(QString, holder);
    QFETCH(QString, reason);
    QTemporaryDir tmp;
    const QString dir = tmp.filePath(QStringLiteral("sim"));
    QVERIFY(QDir().mkpath(dir) && QDir().mkpath(tmp.filePath(QStringLiteral("other"))));
    makeInstallation(dir);
    layOutFolderAddon(dir, "CheckBox1", AddonPlace::Extras);
    const QByteArray cfg = readFile(dir + QStringLiteral("/orrerium.cfg"));
    FormHarness h(dir);
    h.show();
    h.seam.clear();

    {
        const HeldOpen program(QStringLiteral(OCM_HOLD_FILE), tmp.filePath(holder), dir + QLatin1Char('/') + held);
        QVERIFY(program.holding());
        if (held == QLatin1String("orrerium.cfg")) {
            h.ui()->Edit2->setText(QStringLiteral("300"));
            h.form->BitBtn1Click();
        } else {
            h.ui()->CheckBox1->setChecked(false);
            h.form->BitBtn2Click();
        }
    }
    const QStringList log = h.seam.log();
    QCOMPARE(log.size(), 1);
    QVERIFY2(log[0].startsWith(QStringLiteral("Exception: The settings were not changed.\n")), qPrintable(log[0]));
    QVERIFY2(log[0].contains(QDir::toNativeSeparators(dir + QLatin1Char('/') + held)), qPrintable(log[0]));
    QVERIFY2(log[0].endsWith(QLatin1Char(' ') + reason), qPrintable(log[0]));
    QCOMPARE(readFile(dir + QStringLiteral("/orrerium.cfg")), cfg);
    QVERIFY(QFileInfo(model::activeFolderPath(files::Installation(dir), addonRow("CheckBox1"))).isDir());
}

QTEST_MAIN(TestHeldFiles)
#include "tst_heldfiles_win.moc"
