// A save that another program keeps from replacing a file or moving an
// add-on folder: when that program is the simulator running from this
// installation, the error says that it must be closed first; any other
// program is "another program". A file or folder this user may not change is
// not held by anyone: the error gives the system's reason, whether or not
// the simulator runs. A file another program has open without letting it be
// read is waited for a moment before the save reads it. While a save waits
// for a held folder, the window answers and says what it waits for.
#include "ui_tmainform.h"

#include <QtTest>
#include <QtWidgets>
#include <qt_windows.h>

#include <algorithm>
#include <optional>
#include <thread>

#include "model/addontable.h"
#include "support/formharness.h"
#include "support/holder.h"
#include "support/hostile.h"
#include "support/sample.h"
#include "support/sample_addons.h"

using namespace ocm;
using namespace ocm::testsupport;

namespace {

// A save that replaces orrerium.cfg (the main tab's) or moves the first
// add-on folder (the objects tab's).
void saveThrough(FormHarness &h, bool configFile)
{
    if (configFile) {
        h.ui()->Edit2->setText(QStringLiteral("300"));
        h.form->BitBtn1Click();
    } else {
        h.ui()->CheckBox1->setChecked(false);
        h.form->BitBtn2Click();
    }
}

// What a save refused because of `path` shows: one box that names the file
// or folder and ends with `reason`. Empty when it does.
QString refusalMismatch(const QStringList &log, const QString &path, const QString &reason)
{
    if (log.size() != 1)
        return QStringLiteral("%1 boxes: %2").arg(log.size()).arg(log.join(QLatin1Char('\n')));
    if (!log[0].startsWith(QStringLiteral("Exception: The settings were not changed.\n"))
        || !log[0].contains(QDir::toNativeSeparators(path)) || !log[0].endsWith(QLatin1Char(' ') + reason))
        return log[0];
    return {};
}

} // namespace

class TestHeldFiles : public QObject
{
    Q_OBJECT

private slots:
    void heldSaveNamesTheSimulator_data();
    void heldSaveNamesTheSimulator();
    void refusedPermissionIsNotHeld_data();
    void refusedPermissionIsNotHeld();
    void readOfAHeldFileWaits_data();
    void readOfAHeldFileWaits();
    void heldFolderWaitIsShown();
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
        saveThrough(h, held == QLatin1String("orrerium.cfg"));
    }
    const QString mismatch = refusalMismatch(h.seam.log(), dir + QLatin1Char('/') + held, reason);
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    QCOMPARE(readFile(dir + QStringLiteral("/orrerium.cfg")), cfg);
    QVERIFY(QFileInfo(model::activeFolderPath(files::Installation(dir), addonRow("CheckBox1"))).isDir());
}

void TestHeldFiles::refusedPermissionIsNotHeld_data()
{
    QTest::addColumn<QString>("refused");
    QTest::newRow("orrerium.cfg") << "orrerium.cfg";
    QTest::newRow("add-on folder") << "extras/sun_flares";
}

// The main tab's save (orrerium.cfg) or the objects tab's (an add-on folder
// moved to temp) where the system refuses this user the change, while the
// simulator of this installation runs (holding a file of its own): nothing
// changes, and the error names the file or folder with the system's reason,
// neither "in use" nor the simulator.
void TestHeldFiles::refusedPermissionIsNotHeld()
{
    QFETCH(QString, refused);
    QTemporaryDir tmp;
    const QString dir = tmp.filePath(QStringLiteral("sim"));
    QVERIFY(QDir().mkpath(dir));
    makeInstallation(dir);
    layOutFolderAddon(dir, "CheckBox1", AddonPlace::Extras);
    writeFile(dir + QStringLiteral("/orrerium.log"), "started\r\n");
    const QByteArray cfg = readFile(dir + QStringLiteral("/orrerium.cfg"));
    FormHarness h(dir);
    h.show();
    h.seam.clear();

    const QString path = dir + QLatin1Char('/') + refused;
    {
        const HeldOpen simulator(QStringLiteral(OCM_HOLD_FILE), dir + QStringLiteral("/orrerium.exe"),
                                 dir + QStringLiteral("/orrerium.log"));
        QVERIFY(simulator.holding());
        std::optional<UnchangeableFile> file;
        std::optional<UnwritableFolder> folder;
        if (QFileInfo(path).isDir())
            folder.emplace(path);
        else
            file.emplace(path);
        if (!(file ? file->made() : folder->made()))
            QSKIP("This system cannot refuse the change to an administrator (only Wine's Linux side can).");
        saveThrough(h, file.has_value());
    }
    const QString mismatch = refusalMismatch(h.seam.log(), path, refusedReason());
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    QCOMPARE(readFile(dir + QStringLiteral("/orrerium.cfg")), cfg);
    QVERIFY(QFileInfo(model::activeFolderPath(files::Installation(dir), addonRow("CheckBox1"))).isDir());
}

void TestHeldFiles::readOfAHeldFileWaits_data()
{
    QTest::addColumn<bool>("letsGo");
    QTest::newRow("let go in a moment") << true;
    QTest::newRow("held throughout") << false;
}

// The main tab's save reads orrerium.cfg afresh before it writes it. Another
// program that has it open without sharing it at all, for a moment (a virus
// scanner), is waited for and the save goes through; one that holds it
// throughout makes the save fail, naming the file as in use, with nothing
// changed.
void TestHeldFiles::readOfAHeldFileWaits()
{
    QFETCH(bool, letsGo);
    QTemporaryDir tmp;
    const QString dir = tmp.path();
    makeInstallation(dir);
    const QString cfg = dir + QStringLiteral("/orrerium.cfg");
    const QByteArray before = readFile(cfg);
    FormHarness h(dir);
    h.show();
    h.seam.clear();
    h.ui()->Edit2->setText(QStringLiteral("300"));

    const HANDLE held = ::CreateFileW(QDir::toNativeSeparators(cfg).toStdWString().c_str(), GENERIC_READ, 0, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    QVERIFY(held != INVALID_HANDLE_VALUE);
    std::thread scanner([held, letsGo] {
        if (letsGo) {
            ::Sleep(300);
            ::CloseHandle(held);
        }
    });
    h.form->BitBtn1Click();
    scanner.join();
    if (!letsGo)
        ::CloseHandle(held);

    const QStringList log = h.seam.log();
    QCOMPARE(log.size(), 1);
    if (letsGo) {
        QCOMPARE(log[0], QStringLiteral("Information: Settings were saved successfully!"));
        QVERIFY(readFile(cfg).contains("OrbitPathSamplePoints  300"));
    } else {
        QCOMPARE(log[0],
                 QStringLiteral("Exception: Cannot open file \"%1\". The file is in use by another program.")
                     .arg(QDir::toNativeSeparators(cfg)));
        QCOMPARE(readFile(cfg), before);
    }
}

// The objects tab's save while another program (a virus scanner) holds the
// add-on folder it moves, then lets go: meanwhile the window answers (never
// still for half a second), its progress dialog says what the save waits
// for and a click starts no second save; once the folder is let go, the save
// goes through.
void TestHeldFiles::heldFolderWaitIsShown()
{
    QTemporaryDir tmp;
    const QString dir = tmp.filePath(QStringLiteral("sim"));
    QVERIFY(QDir().mkpath(dir));
    makeInstallation(dir);
    layOutFolderAddon(dir, "CheckBox1", AddonPlace::Extras);
    FormHarness h(dir);
    h.show();
    h.seam.clear();
    const model::AddonRow &row = addonRow("CheckBox1");
    const files::Installation installation(dir);
    std::optional<HeldOpen> scanner(std::in_place, QStringLiteral(OCM_HOLD_FILE),
                                    tmp.filePath(QStringLiteral("scanner.exe")),
                                    model::activeFolderPath(installation, row));
    QVERIFY(scanner->holding());
    h.ui()->CheckBox1->setChecked(false);

    // The window's loop ticks every 10 ms; a second after the dialog names
    // the folder, a tick lets the folder go. Only a window whose loop runs
    // while the save waits gets there: otherwise the save would give up.
    QString waiting;
    QElapsedTimer clock;
    qint64 shownAt = -1;
    QTimer tick;
    tick.setInterval(10);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        if (shownAt < 0) {
            const auto *label = h.form->findChild<QLabel *>(QStringLiteral("ActionProgressWaiting"));
            if (!label || !label->isVisible())
                return;
            waiting = label->text();
            shownAt = now;
            QTest::mouseClick(h.ui()->BitBtn1, Qt::LeftButton);
        } else if (scanner && now - shownAt > 1000) {
            scanner.reset(); // lets go
        }
    });
    clock.start();
    tick.start();
    h.form->BitBtn2Click();
    tick.stop();

    QCOMPARE(waiting, QStringLiteral("Waiting for another program to let go of extras\\sun_flares\u2026"));
    QVERIFY(!scanner);
    QCOMPARE(h.seam.log(), QStringList{QStringLiteral("Information: Settings were saved successfully!")});
    QVERIFY(QFileInfo(model::parkedFolderPath(installation, row)).isDir());
    QVERIFY(!QFileInfo::exists(model::activeFolderPath(installation, row)));
}

QTEST_MAIN(TestHeldFiles)
#include "tst_heldfiles_win.moc"
