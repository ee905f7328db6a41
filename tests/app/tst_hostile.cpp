// The whole program on hostile but ordinary machines: named pipes and devices
// where files should be, a disk that fills up under a save, add-on folders
// that cannot be moved. Nothing hangs, nothing is half-written, and no failure
// ends in a success message.
#include "ui_tmainform.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include "files/io/fileio.h"
#include "support/formharness.h"
#include "support/hostile.h"
#include "support/sample.h"
#include "support/sample_addons.h"
#include "support/sample_lua.h"

using namespace ocm;
using namespace ocm::files;
using namespace ocm::model;
using namespace ocm::widgets;
using namespace ocm::testsupport;

// Qt Test pairs each function with the _data function of the same name and runs it once per row.
// The tests act through the form's own click handlers, read the outcome from the message boxes
// recorded in h.seam, and compare snapshots of the folder to see what reached the disk.
class TestHostile : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before every test function and again before each data row, so what one
    // row breaks does not reach the next.
    void init();

    void specialFilesAtStart_data();
    void specialFilesAtStart();
    void specialFilesChosenInDialogs_data();
    void specialFilesChosenInDialogs();
    void fullDiskSaves_data();
    void fullDiskSaves();
    void failedMoveIsReadBack_data();
    void failedMoveIsReadBack();
    void unsavedTickSurvivesOtherSave();
    void luaSaveWithoutDetection();

private:
    // Takes a path below the installation without a leading slash. The result uses forward
    // slashes, so tests pass it through QDir::toNativeSeparators before looking for it in a
    // message.
    QString path(const QString &relative) const { return m_dir->path() + QLatin1Char('/') + relative; }
    // Held by pointer so that init() can replace it: a QTemporaryDir cannot be pointed at another
    // folder.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestHostile::init()
{
    // The assignment destroys the previous QTemporaryDir, which removes the folder of the row
    // before.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    makeWholeInstallation(m_dir->path());
}

void TestHostile::specialFilesAtStart_data()
{
    // Relative to the installation; the test puts the pipe or device in this place.
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("kind"); // "fifo" or "zero"
    QTest::addColumn<QString>("log");  // what the start shows; %1 is the file

    // Here the start does not accept the folder as an installation: it shows the warning and asks
    // once to quit.
    QTest::newRow("orrerium.cfg is a pipe")
        << "orrerium.cfg"
        << "fifo"
        << "Warning: To run the utility, place it in the root directory of Orrerium.";
    // An empty log means that no box at all may appear. An unreadable language file is passed over
    // and the window keeps its built-in title.
    QTest::newRow("language file is a pipe") << "manager/language/English.lng"
                                             << "fifo"
                                             << "";
    // Also silent: the Lua tools count as not installed and the tab keeps its general caption.
    QTest::newRow("config.lua is a pipe") << "extras/lua_kestrel_tools/config.lua"
                                          << "fifo"
                                          << "";
    // The catalogue's path is composed with a doubled separator.
    QTest::newRow("asteroid belt is a pipe") << "extras/lua_kestrel_tools/adds/Asteroid_Belt/Asteroid_Belt.ssc"
                                             << "fifo"
                                             << "Exception: Cannot open file \"%1\". It is not a regular file.";
    // /dev/zero opens at once but has no end, so reading it to the end would go on without limit.
    // The pipe row covers the other danger, an open that waits.
    QTest::newRow("asteroid belt is /dev/zero") << "extras/lua_kestrel_tools/adds/Asteroid_Belt/Asteroid_Belt.ssc"
                                                << "zero"
                                                << "Exception: Cannot open file \"%1\". It is not a regular file.";
}

void TestHostile::specialFilesAtStart()
{
    QFETCH(QString, file);
    QFETCH(QString, kind);
    QFETCH(QString, log);
    const QString special = path(file);
    // The folder may not exist in the sample, and neither a pipe nor a link can be made without
    // its parent.
    QDir().mkpath(QFileInfo(special).absolutePath());
    // A pipe or link cannot take a name that is in use, so the regular file goes first. The result
    // is ignored because there may be no such file.
    QFile::remove(special);
    if (kind == QLatin1String("fifo") && !makeFifo(special))
        QSKIP("Windows has no named pipes in folders");
    if (kind != QLatin1String("fifo") && !makeDeviceLink(special))
        QSKIP("Windows has no devices in folders");

    // Nobody writes to the pipe, so an ordinary blocking open would wait forever during
    // construction or show(). That the test gets past these lines is part of what it checks.
    FormHarness h(m_dir->path());
    h.show();
    const QStringList expected =
        log.isEmpty() ? QStringList() : QStringList{log.arg(QDir::toNativeSeparators(special))};
    // The whole list is compared, so a second box after the expected one fails too. The
    // orrerium.cfg text has no %1; arg() returns it unchanged and only prints a warning to the
    // debug output.
    QCOMPARE(h.seam.log(), expected);
    if (file == QLatin1String("orrerium.cfg"))
        QCOMPARE(h.quitRequests, 1);
    // With readable tools this caption would carry their name and version.
    if (file.endsWith(QLatin1String("config.lua")))
        QCOMPARE(h.ui()->PageControl1->tabText(2), QStringLiteral("Lua Tools"));
    if (file.endsWith(QLatin1String(".lng")))
        QVERIFY(h.form->windowTitle().startsWith(QStringLiteral("Orrerium Config Manager v")));
}

void TestHostile::specialFilesChosenInDialogs_data()
{
    QTest::addColumn<bool>("import");
    QTest::addColumn<QString>("kind");
    // %1 stands for the chosen file in native spelling.
    QTest::addColumn<QString>("log");
    QTest::newRow("import a pipe") << true << "fifo"
                                   << "Error: The settings file cannot be read: %1";
    QTest::newRow("import /dev/zero") << true << "zero"
                                      << "Error: The settings file cannot be read: %1";
    // There is no export row for /dev/zero: only the pipe is tried as a target.
    QTest::newRow("export onto a pipe") << false << "fifo"
                                        << "Exception: Unable to write to %1\nIt is not a regular file.";
}

void TestHostile::specialFilesChosenInDialogs()
{
    QFETCH(bool, import);
    QFETCH(QString, kind);
    QFETCH(QString, log);
    FormHarness h(m_dir->path());
    h.show();
    // The pipe or device is made only after a clean start, so whatever box appears later comes
    // from the dialog action.
    QCOMPARE(h.seam.log(), QStringList());

    const QString special = path(QStringLiteral("settings.cfg"));
    if (kind == QLatin1String("fifo") && !makeFifo(special))
        QSKIP("Windows has no named pipes in folders");
    if (kind != QLatin1String("fifo") && !makeDeviceLink(special))
        QSKIP("Windows has no devices in folders");
    // Taken after the special file is made, so that file itself does not count as a change.
    const auto before = snapshot(m_dir->path());
    // Answers the next file dialog, which the click below opens.
    h.seam.fileAnswers = {special};
    if (import)
        h.form->Button3Click();
    else
        h.form->Button4Click();
    QCOMPARE(h.seam.log(), QStringList{log.arg(QDir::toNativeSeparators(special))});
    // A refused import has changed no setting on disk, and a refused export has neither replaced
    // the special file nor left another one beside it.
    QCOMPARE(snapshot(m_dir->path()), before);
}

void TestHostile::fullDiskSaves_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("file"); // the file or folder the error names
    // The saves stop at their undo snapshot, the first thing they write.
    QTest::newRow("main save") << "main"
                               << "manager/backups/";
    QTest::newRow("objects save") << "objects"
                                  << "manager/backups/";
    QTest::newRow("Lua save") << "lua"
                              << "manager/backups/";
    // An export writes just the chosen file, so its error names that file and not the backup
    // folder.
    QTest::newRow("export") << "export"
                            << "settings.cfg";
    QTest::newRow("import") << "import"
                            << "manager/backups/";
}

void TestHostile::fullDiskSaves()
{
    QFETCH(QString, action);
    QFETCH(QString, file);
    FormHarness h(m_dir->path());
    h.show();
    QCOMPARE(h.seam.log(), QStringList());
    // An import needs a file to read, and it has to be written while there is still room. Clearing
    // the seam drops the box of this export, so that the count below sees the failure alone.
    if (action == QLatin1String("import")) {
        h.seam.fileAnswers = {path(QStringLiteral("exported.cfg"))};
        h.form->Button4Click();
        h.seam.clear();
    }
    h.ui()->CheckBox9->setChecked(!h.ui()->CheckBox9->isChecked());
    // Taken after the preparing export, so exported.cfg belongs to the expected state.
    const auto before = snapshot(m_dir->path());

    if (!FileSizeLimit::supported())
        QSKIP("Windows cannot limit the size of a process's files; a full disk is tested by fault points there");
    {
        // Not one byte fits on the disk any more.
        const FileSizeLimit full(0);
        // The actions run inside the block that holds the limit; the checks come after it.
        if (action == QLatin1String("main"))
            h.form->BitBtn1Click();
        else if (action == QLatin1String("objects"))
            h.form->BitBtn2Click();
        else if (action == QLatin1String("lua"))
            h.form->BitBtn3Click();
        else if (action == QLatin1String("export")) {
            h.seam.fileAnswers = {path(QStringLiteral("settings.cfg"))};
            h.form->Button4Click();
        } else {
            h.seam.fileAnswers = {path(QStringLiteral("exported.cfg"))};
            h.form->Button3Click();
        }
    }
    // Exactly one box: the failure is reported once and no success message follows it.
    QCOMPARE(h.seam.boxes.size(), 1);
    const ScriptedSeam::Box &box = h.seam.boxes.first();
    QCOMPARE(box.kind, ScriptedSeam::Kind::Exception);
    QVERIFY2(box.text.contains(QDir::toNativeSeparators(path(file))), qPrintable(box.text));
    // This is the system's text for EFBIG, the error of a write beyond the process's file size
    // limit. A disk that is really full gives a different text, so this check fits only the limit
    // used here.
    QVERIFY2(box.text.contains(QStringLiteral("File too large")), qPrintable(box.text));
    QCOMPARE(snapshot(m_dir->path()), before);
    // Looks separately for hidden names, where a temporary file of an interrupted write could be
    // left behind.
    QCOMPARE(hiddenEntries(m_dir->path()), QStringList());
}

void TestHostile::failedMoveIsReadBack_data()
{
    QTest::addColumn<QString>("action");
    // Each action has its own opening sentence; the line naming the add-on and the reason is the
    // same for all three and is added in the test.
    QTest::addColumn<QString>("warning");
    QTest::newRow("objects save") << "objects"
                                  << "Settings were saved, but these add-ons could not be switched:";
    QTest::newRow("import") << "import"
                            << "Settings were imported, but these add-ons could not be switched:";
    QTest::newRow("restore") << "restore"
                             << "Default settings were restored, but these add-ons could not be switched:";
}

// Oort Cloud lies in extras and in temp: parking it cannot work. The warning
// says what the action did, the checkbox shows the add-on where it still is,
// and the export that follows writes that truth.
void TestHostile::failedMoveIsReadBack()
{
    QFETCH(QString, action);
    QFETCH(QString, warning);
    FormHarness h(m_dir->path());
    h.show();
    QCheckBox *oort = h.ui()->CheckBox61;
    QVERIFY(oort->isChecked());
    // Clearing the tick asks for the folder to be moved to temp, which fails because the name is
    // taken there.
    oort->setChecked(false);
    if (action == QLatin1String("objects")) {
        h.form->BitBtn2Click();
    } else if (action == QLatin1String("import")) {
        // A settings file that says Oort Cloud is off.
        h.seam.fileAnswers = {path(QStringLiteral("off.cfg")), path(QStringLiteral("off.cfg"))};
        // The first of the two answers names the file this export writes, the second hands the
        // same file to the import below.
        h.form->Button4Click();
        // The export takes the tick from the window, not from the disk: it writes 0 although the
        // folder still lies in extras.
        QVERIFY(readFile(path(QStringLiteral("off.cfg"))).contains("OortCloud=0\r\n"));
        h.form->Button3Click();
    } else {
        // Says yes to the question that restoring asks first.
        h.seam.answers = {true};
        h.form->BitBtn4Click();
    }
    // Only the last entry counts, because the import and restore branches have logged earlier
    // boxes by now.
    QCOMPARE(h.seam.log().constLast(),
             QStringLiteral("Warning: ") + warning
                 + QStringLiteral("\nOort Cloud: a folder of that name is already in temp"));
    // The tick was cleared above, so it can be set here only because the form read the folders
    // again after the failed move.
    QVERIFY(oort->isChecked());
    QVERIFY2(oort->toolTip().contains(QLatin1String("extras")), qPrintable(oort->toolTip()));

    h.seam.fileAnswers = {path(QStringLiteral("after.cfg"))};
    h.form->Button4Click();
    // The counterpart of the 0 exported in the import branch: after the read-back, window, disk
    // and export agree.
    QVERIFY(readFile(path(QStringLiteral("after.cfg"))).contains("OortCloud=1\r\n"));
}

// Another tab's save shows the add-ons from disk again, but a tick the user
// changed and did not save stays as the user left it.
void TestHostile::unsavedTickSurvivesOtherSave()
{
    FormHarness h(m_dir->path());
    h.show();
    // Oort Cloud still lies in extras, so a plain reload from disk would set this tick again.
    h.ui()->CheckBox61->setChecked(false);
    h.ui()->CheckBox1->setChecked(!h.ui()->CheckBox1->isChecked());
    // Remembers the toggled state, so the test does not depend on how the sample sets this box at
    // first.
    const bool sunFlares = h.ui()->CheckBox1->isChecked();
    h.ui()->Edit2->setText(QStringLiteral("200"));
    h.form->BitBtn1Click();
    // One success box and nothing else: no add-on was moved, so there is no warning about one.
    QCOMPARE(h.seam.log(), QStringList{QStringLiteral("Information: Settings were saved successfully!")});
    QVERIFY(!h.ui()->CheckBox61->isChecked());
    QCOMPARE(h.ui()->CheckBox1->isChecked(), sunFlares);
}

void TestHostile::luaSaveWithoutDetection()
{
    // orrerium.cfg is too large to load: the show handler stops at the main
    // tab, and the Lua tools are never detected.
    {
        QFile cfg(path(QStringLiteral("orrerium.cfg")));
        QVERIFY(cfg.open(QIODevice::ReadWrite));
        // One byte above the limit is the smallest size that is refused. resize() reaches it
        // without the test writing that much data; the block then closes the file before the form
        // opens it.
        QVERIFY(cfg.resize(files::kMaxFileSize + 1));
    }
    FormHarness h(m_dir->path());
    h.show();
    QCOMPARE(h.seam.boxes.size(), 1);
    QVERIFY(h.form->luaToolsFolder().isEmpty());
    // Only extras is compared, the folder where the Lua tools live.
    const auto before = snapshot(path(QStringLiteral("extras")));

    // The Lua save looks in an empty folder and names the file it cannot open.
    h.seam.clear();
    // With an empty tools folder the name is resolved against the installation itself, so the
    // message names config.lua directly below the root.
    h.form->BitBtn3Click();
    QCOMPARE(h.seam.log(),
             QStringList{QStringLiteral("Exception: Cannot open file \"%1\". %2")
                             .arg(QDir::toNativeSeparators(path(QStringLiteral("config.lua"))), missingFileReason())});
    // Restore reports no success for values it never wrote.
    h.seam.clear();
    h.seam.answers = {true};
    h.form->BitBtn4Click();
    // The first box is the question, the second the failure. A success message would be a third
    // box.
    QCOMPARE(h.seam.boxes.size(), 2);
    QCOMPARE(h.seam.boxes.last().kind, ScriptedSeam::Kind::Exception);
    QCOMPARE(snapshot(path(QStringLiteral("extras"))), before);
}

// Supplies main() with the QApplication that the widgets need.
QTEST_MAIN(TestHostile)
#include "tst_hostile.moc"
