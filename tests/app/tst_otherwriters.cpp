// Other writers: a file changed outside the program after it was loaded is
// not silently written over, and export and import touch only settings files.
#include "ui_tmainform.h"

#include <QDir>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QtTest>

#include "model/texts.h"
#include "support/formharness.h"
#include "support/modalanswer.h"
#include "support/sample.h"
#include "support/sample_addons.h"
#include "support/sample_lua.h"
#include "widgets/uiseam.h"

using namespace ocm;
using namespace ocm::files;
using namespace ocm::model;
using namespace ocm::widgets;
using namespace ocm::testsupport;

namespace {

// Checks what the main form does when another program changes its files between load and save, and
// which files export and import accept. Each test opens one or two forms on a whole installation
// in a temporary folder and calls the button handlers. The harness's seam plays the user: answers
// and file names are queued before the call that asks for them, and its log tells which boxes came
// up. Snapshots taken before and after show whether a refused action wrote anything.
const QString kSaved = QStringLiteral("Information: Settings were saved successfully!");
// Only the opening line of the question. The file's path and the SaveAnyway text follow it, so
// tests that do not care about those compare with startsWith.
const QString kChangedOutside =
    QStringLiteral("Question: These files were changed by another program after they were loaded:");

QByteArray replaced(QByteArray bytes, const QByteArray &from, const QByteArray &to)
{
    // If the sample no longer held this text, the file would be written back unchanged and the
    // test would check an outside change that never took place.
    Q_ASSERT(bytes.contains(from));
    return bytes.replace(from, to);
}

} // namespace

class TestOtherWriters : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void outsideChangeAsksFirst_data();
    void outsideChangeAsksFirst();
    void twoWindowsSaveInTurn();
    void ownSavesNeverAsk();

    void exportRefusesOtherFiles_data();
    void exportRefusesOtherFiles();
    void exportUpdatesSettingsFileWithoutAsking();
    void saveDialogAsksNothingAboutExistingFile();
    void importRefusesOtherFiles_data();
    void importRefusesOtherFiles();

private:
    QString path(const QString &relative) const { return m_dir->path() + QLatin1Char('/') + relative; }
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestOtherWriters::init()
{
    // Runs before every data row too, so each row gets an untouched installation, and the folder
    // of the previous one is deleted.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    makeWholeInstallation(m_dir->path());
}

void TestOtherWriters::outsideChangeAsksFirst_data()
{
    QTest::addColumn<QString>("tab");
    QTest::addColumn<bool>("yes");
    for (const char *tab : {"main", "objects", "lua"}) {
        QTest::addRow("%s, Yes", tab) << tab << true;
        QTest::addRow("%s, No", tab) << tab << false;
    }
}

void TestOtherWriters::outsideChangeAsksFirst()
{
    QFETCH(QString, tab);
    QFETCH(bool, yes);
    FormHarness h(m_dir->path());
    h.show();
    Ui::TMainForm *ui = h.ui();

    // The user changes one setting; meanwhile another program edits the file.
    QString file;
    QByteArray outside;
    // Each branch edits one setting in the form and a different one on disk. On the main tab the
    // user changes Edit3 while the outside edit turns 100 into 150 in the line that Edit2 shows,
    // so a plain save would put 100 back.
    if (tab == QLatin1String("main")) {
        file = path(QStringLiteral("orrerium.cfg"));
        ui->Edit3->setText(QStringLiteral("300"));
        outside = replaced(readFile(file), "OrbitPathSamplePoints  100", "OrbitPathSamplePoints  150");
    } else if (tab == QLatin1String("objects")) {
        file = addonFile(m_dir->path(), addonRow("CheckBox24")); // Sputnik 1, commented at load
        // The user ticks another add-on than the one whose catalogue changes, so the question
        // concerns a file behind a box nobody touched.
        ui->CheckBox9->setChecked(true);
        outside = spacecraftCatalogue("Sputnik 1", false);
    } else {
        file = configLuaFile(m_dir->path(), 2);
        ui->CheckBox14->setChecked(!ui->CheckBox14->isChecked());
        outside = replaced(readFile(file), "enable_info = true", "enable_info = false");
    }
    writeFile(file, outside);
    const auto before = snapshot(m_dir->path());

    // Queued before the save, which asks while it runs.
    h.seam.answers = {yes};
    if (tab == QLatin1String("main"))
        h.form->BitBtn1Click();
    else if (tab == QLatin1String("objects"))
        h.form->BitBtn2Click();
    else
        h.form->BitBtn3Click();

    const QStringList log = h.seam.log();
    // Yes logs the question and the confirmation, No the question alone.
    QCOMPARE(log.size(), yes ? 2 : 1);
    QCOMPARE(log[0],
             kChangedOutside + QLatin1Char('\n') + QDir::toNativeSeparators(file) + QStringLiteral("\n\n")
                 + h.form->state().messages.text(ocm::model::texts::SaveAnyway));
    if (!yes) {
        // Nothing written; the tab shows the files as they are now.
        QCOMPARE(snapshot(m_dir->path()), before);
        // No also drops the user's own pending edit: the tab is loaded again, so CheckBox9 is back
        // to unticked while Edit2 shows the 150 from outside.
        if (tab == QLatin1String("main"))
            QCOMPARE(ui->Edit2->text(), QStringLiteral("150"));
        else if (tab == QLatin1String("objects"))
            QVERIFY(!ui->CheckBox24->isChecked() && !ui->CheckBox9->isChecked());
        else
            QVERIFY(!ui->CheckBox5->isChecked());
        return;
    }
    QCOMPARE(log[1], kSaved);
    // The program's values replace the lines it owns.
    if (tab == QLatin1String("main")) {
        // Edit2 still held the loaded 100, which replaces the 150, and the 300 typed into Edit3
        // goes out in the same save.
        QVERIFY(readFile(file).contains("OrbitPathSamplePoints  100"));
        QVERIFY(readFile(file).contains("RingSystemSections     300"));
    } else if (tab == QLatin1String("objects")) {
        // Sputnik 1 is commented again, as its box still said, along with the change to Mir that
        // the user asked for.
        QCOMPARE(readFile(file), spacecraftCatalogue("Sputnik 1", true));
        QCOMPARE(readFile(addonFile(m_dir->path(), addonRow("CheckBox9"))), spacecraftCatalogue("Mir", true));
    } else {
        QVERIFY(readFile(file).contains("enable_info = true"));
    }
}

void TestOtherWriters::twoWindowsSaveInTurn()
{
    // Both windows load before either saves, so each starts out knowing the same files.
    FormHarness first(m_dir->path());
    first.show();
    FormHarness second(m_dir->path());
    second.show();

    second.ui()->Edit2->setText(QStringLiteral("200"));
    second.form->BitBtn1Click();
    QCOMPARE(second.seam.log(), QStringList{kSaved});

    // The first window would undo that: it asks, and No shows the new value.
    first.ui()->Edit3->setText(QStringLiteral("300"));
    first.seam.answers = {false};
    first.form->BitBtn1Click();
    QCOMPARE(first.seam.log().size(), 1);
    QVERIFY(first.seam.log()[0].startsWith(kChangedOutside));
    // Answering No loads the file again, which throws away the 300 typed before; that is why it is
    // typed once more below. The reload also brings the window up to date, so its next save goes
    // through without a question.
    QCOMPARE(first.ui()->Edit2->text(), QStringLiteral("200"));
    QVERIFY(readFile(path(QStringLiteral("orrerium.cfg"))).contains("OrbitPathSamplePoints  200"));

    // Saved now, and the second window's next save asks in turn.
    first.ui()->Edit3->setText(QStringLiteral("300"));
    first.form->BitBtn1Click();
    QCOMPARE(first.seam.log().last(), kSaved);
    // What the second window remembers dates from its own save, which the first has since
    // overwritten. It asks although nothing was edited in it.
    second.seam.answers = {false};
    second.form->BitBtn1Click();
    QVERIFY(second.seam.log().last().startsWith(kChangedOutside));
}

void TestOtherWriters::ownSavesNeverAsk()
{
    FormHarness h(m_dir->path());
    h.show();
    // The second round saves over files the first round wrote. Every save follows a real change,
    // so files are written each time and what the form remembers has to keep up.
    for (const char *value : {"200", "250"}) {
        h.ui()->Edit2->setText(QLatin1String(value));
        h.form->BitBtn1Click();
        h.ui()->CheckBox9->setChecked(!h.ui()->CheckBox9->isChecked());
        h.ui()->CheckBox1->setChecked(!h.ui()->CheckBox1->isChecked());
        h.form->BitBtn2Click();
        h.ui()->CheckBox63->setChecked(!h.ui()->CheckBox63->isChecked());
        h.form->BitBtn3Click();
    }
    // Import and restore refresh what the tabs remember, too.
    const QString exported = path(QStringLiteral("mine.cfg"));
    // One answer for each dialog: the export writes this file, and the import then reads the same
    // one.
    h.seam.fileAnswers = {exported, exported};
    h.form->Button4Click();
    h.form->Button3Click();
    h.seam.answers = {true};
    h.form->BitBtn4Click();
    // Empties the log, so that only the boxes of the two saves that follow are compared.
    h.seam.clear();
    h.form->BitBtn1Click();
    h.form->BitBtn3Click();
    QCOMPARE(h.seam.log(), (QStringList{kSaved, kSaved}));
    for (const QString &line : h.seam.log())
        QVERIFY(!line.startsWith(QStringLiteral("Question")));
}

void TestOtherWriters::exportRefusesOtherFiles_data()
{
    // Two of the targets end in .cfg just like a settings file, so the name cannot be what
    // decides.
    QTest::addColumn<QString>("target");
    QTest::newRow("orrerium.cfg") << "orrerium.cfg";
    QTest::newRow("config.lua") << "extras/lua_kestrel_tools/config.lua";
    QTest::newRow("a catalogue") << "extras-standard/mir/mir.ssc";
    QTest::newRow("the language file") << "manager/language/English.lng";
    QTest::newRow("a text file") << "notes.cfg";
}

void TestOtherWriters::exportRefusesOtherFiles()
{
    QFETCH(QString, target);
    writeFile(path(QStringLiteral("notes.cfg")), "Things to remember\r\n");
    // The language file even has a [Main] section, as a settings file does, and must be refused
    // all the same.
    writeFile(path(QStringLiteral("manager/language/English.lng")), "[Main]\r\nLabel19=You run:\r\n");
    FormHarness h(m_dir->path());
    h.show();
    // Taken once the form is open, so that anything it might write while starting is not blamed on
    // the export.
    const auto before = snapshot(m_dir->path());
    h.seam.fileAnswers = {QDir::toNativeSeparators(path(target))};
    h.form->Button4Click();
    QCOMPARE(h.seam.log(),
             QStringList{QStringLiteral("Error: This is not a settings file of the program, so it was "
                                        "left alone: ")
                         + QDir::toNativeSeparators(path(target))});
    QCOMPARE(snapshot(m_dir->path()), before);
}

void TestOtherWriters::exportUpdatesSettingsFileWithoutAsking()
{
    const QString file = path(QStringLiteral("settings.cfg"));
    // The comment, the existing key and the key the program does not know stand for content a user
    // added by hand; the export has to update the file around them and not replace it.
    writeFile(file, "; my settings\r\n[Main]\r\nOrbit=1\r\nMine=kept\r\n");
    FormHarness h(m_dir->path());
    h.show();
    h.seam.fileAnswers = {file};
    h.form->Button4Click();
    // A single entry in the log means that no question about overwriting came first.
    QCOMPARE(h.seam.log(),
             QStringList{QStringLiteral("Information: Settings were successfully exported to a file ")
                         + QDir::toNativeSeparators(file)});
    const QByteArray bytes = readFile(file);
    QVERIFY(bytes.startsWith("; my settings\r\n[Main]\r\n"));
    QVERIFY(bytes.contains("Mine=kept\r\n"));
    QVERIFY(bytes.contains("[LuaTools]"));
}

void TestOtherWriters::saveDialogAsksNothingAboutExistingFile()
{
    // The production dialog: no overwrite question of its own, opened in the
    // folder it is given with the proposed name.
    if (QSysInfo::kernelType() == QLatin1String("winnt"))
        QSKIP("Windows' own save dialog takes QFileDialog's place (tst_systemdialogs_win)");
    bool dontConfirm = false;
    bool seen = false;
    QString folder;
    QStringList selected;
    // saveFileName does not return while its dialog is open, so the callback reads the dialog's
    // state and then rejects it, which lets the call below come back.
    ModalAnswer answer([&](QWidget *modal) {
        if (auto *dialog = qobject_cast<QFileDialog *>(modal)) {
            seen = true;
            dontConfirm = dialog->testOption(QFileDialog::DontConfirmOverwrite);
            folder = dialog->directory().absolutePath();
            selected = dialog->selectedFiles();
            dialog->reject();
        }
    });
    // Uses the desktop seam itself, because the scripted one of the other tests opens no dialog
    // that could be inspected.
    const std::optional<QString> chosen = desktopSeam().saveFileName(
        nullptr, m_dir->path(), QStringLiteral("settings.cfg"), QStringLiteral("Configuration files (*.cfg)"));
    QVERIFY(seen);
    QVERIFY(dontConfirm);
    QCOMPARE(folder, QDir(m_dir->path()).absolutePath());
    QCOMPARE(selected, QStringList{QDir(m_dir->path()).absoluteFilePath(QStringLiteral("settings.cfg"))});
    // A cancelled dialog gives an empty optional, not an empty file name.
    QVERIFY(!chosen);
}

void TestOtherWriters::importRefusesOtherFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // The key Orbit is there but no section above it, so a matching line alone does not make a
    // settings file.
    QTest::newRow("a text file") << QByteArray("Things to remember\r\nOrbit=1\r\n");
    QTest::newRow("an empty file") << QByteArray();
    QTest::newRow("orrerium.cfg") << sampleOrreriumCfg();
}

void TestOtherWriters::importRefusesOtherFiles()
{
    QFETCH(QByteArray, bytes);
    const QString file = path(QStringLiteral("chosen.cfg"));
    writeFile(file, bytes);
    FormHarness h(m_dir->path());
    h.show();
    const auto before = snapshot(m_dir->path());
    // A refused import must leave the form as it was, not only the disk, so a field is remembered
    // too.
    const QString edit2 = h.ui()->Edit2->text();
    h.seam.fileAnswers = {file};
    h.form->Button3Click();
    QCOMPARE(h.seam.log(),
             QStringList{QStringLiteral("Error: This is not a settings file of the program, so nothing "
                                        "was imported: ")
                         + QDir::toNativeSeparators(file)});
    QCOMPARE(snapshot(m_dir->path()), before);
    QCOMPARE(h.ui()->Edit2->text(), edit2);
}

QTEST_MAIN(TestOtherWriters)
#include "tst_otherwriters.moc"
