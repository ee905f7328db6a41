// The settings tab through the main window: export to a settings file, import
// from one, and restore of the stock settings, checked on the files they leave
// on disk and on the boxes they show.
#include "ui_tmainform.h"

#include <QDirIterator>
#include <QtTest>
#include <QtWidgets>

#include "app/texts.h"
#include "files/errors.h"
#include "files/formats/settingsfile.h"
#include "files/text/systemlocale.h"
#include "model/addontable.h"
#include "model/texts.h"
#include "support/formharness.h"
#include "support/objectnames.h"
#include "support/sample.h"
#include "support/sample_lua.h"
#include "support/treecompare.h"
#include "widgets/radiogroup.h"
#include "widgets/texts.h"

using namespace ocm;
using ocm::app::TMainForm;
using namespace ocm::files;
using namespace ocm::model;
using namespace ocm::widgets;
using namespace ocm::testsupport;

namespace {

// The keys export writes under [Main], in the order it writes them to a new file.
// exportKeysInOrder() compares the whole list, so a key that is added, dropped or moved in the
// export has to change here too. Cursor has no entry in kMainControls, as three radio buttons
// stand for it and controlState() adds those by name.
const QStringList kMainKeys{"ExtrasDir1",
                            "ExtrasDir2",
                            "ExtrasDir3",
                            "OrbitPathSamplePoints",
                            "RingSystemSections",
                            "Cursor",
                            "ScriptScreenshotDirectory",
                            "ScriptSystemAccessPolicy",
                            "InitScript",
                            "DemoScript",
                            "RotateAcceleration",
                            "MouseRotationSensitivity"};
// These eight keys match the first eight names of kObjectsControls, position by position:
// SunFlares is CheckBox1, JupiterRings CheckBox2.
const QStringList kObjectsTimeKeys{"SunFlares",   "JupiterRings", "KuiperBelt", "JupiterClouds",
                                   "IoVolcanoes", "SpaceLift",    "OortCloud",  "HighlightSaturnRings"};
// These match kObjectsControls from CheckBox9 on, position by position: Mir is CheckBox9 and
// Sputnik1, the fourth key, is CheckBox24.
const QStringList kSpacecraftsKeys{
    "Mir",          "Galileo",  "CassiniHuygens", "Sputnik1", "Sputnik2", "Sputnik3", "Salyut7",     "Mariner",
    "VenusExpress", "Herschel", "NewHorizons",    "Spitzer",  "ISO",      "Envisat",  "Apollo",      "Dawn",
    "DeepImpact",   "Giotto",   "Helios",         "ICE",      "LRO",      "Magellan", "MarsExpress", "Nozomi",
    "Pioneers",     "Planck",   "Rosetta",        "Ulysses",  "Venera",   "Viking",   "Zond3"};
// The keys that the variants with a LuaTools section have in common. ColorScheme is left out
// because one variant alone exports it; exportKeysInOrder_data() appends it there.
const QStringList kLuaKeys{"ShowTools",     "Info",         "Coordinates", "Magnification", "HR",
                           "KeplerParam",   "VirtualPad",   "Compass",     "AsteroidBelt",  "LocalTime",
                           "CenterCompass", "AltAzimuthal", "DateFormat",  "GotoDuration"};

// absolutePath() ends without a slash, so one is added here. The tests rely on it when they build
// paths by plain joining, as in dir + "orrerium.cfg".
QString root(const QString &dir)
{
    return QDir(dir).absolutePath() + QLatin1Char('/');
}

// Finds an add-on by the check box that shows it, so that the tests name the same control on the
// form and on disk. The result refers into what addonTable() returns, which therefore has to
// outlive the call.
const model::AddonRow &row(const char *checkBox)
{
    for (const model::AddonRow &r : model::addonTable()) {
        if (qstrcmp(checkBoxOf(r.id), checkBox) == 0)
            return r;
    }
    // A mistyped check box name stops the test here instead of yielding a path that merely does
    // not exist, which a check for a missing file could take for success.
    throw Error(QStringLiteral("no add-on row for %1").arg(QLatin1String(checkBox)));
}

// Builds both the catalogues of the fixture and the bytes expected after a save, so the two can be
// compared whole. An add-on of this kind is ticked when its Ending line is commented out and
// unticked when the line is active.
QByteArray catalogue(const char *name, bool commented)
{
    // Holds the bytes that constData() points to until crlf() has read them. For "Mir" the line is
    // "Mir" "Sol/Earth", both parts in quotes.
    const QByteArray title = QByteArray("\"") + name + "\" \"Sol/Earth\"";
    return crlf({title.constData(), "{", "\tClass \"spacecraft\"",
                 commented ? "\t#Ending \"2001 03 23\"" : "\tEnding \"2001 03 23\"", "}"});
}

// An installation with the sample orrerium.cfg, a few add-ons (sun flares
// active, Jupiter rings parked, the Mir catalogue with its ending active and
// the Sputnik 1 catalogue with it commented out) and, for a variant number 1
// to 4, that Lua tools variant.
QString makeFixture(const QTemporaryDir &tmp, int luaVariant)
{
    const QString dir = root(tmp.path());
    makeInstallation(dir);
    // Where the file lies decides the box: at the active path CheckBox1 starts ticked, and at the
    // parked path, used next, CheckBox2 starts unticked.
    writeFile(model::activeFilePath(files::Installation(dir), row("CheckBox1")), crlf({"# sun flares"}));
    writeFile(model::parkedFilePath(files::Installation(dir), row("CheckBox2")), crlf({"# Jupiter rings"}));
    writeFile(model::activeFilePath(files::Installation(dir), row("CheckBox9")), catalogue("Mir", false));
    // With its ending commented out Sputnik 1 starts ticked, while Mir above starts unticked. The
    // tests thus have one add-on of each kind in both states.
    writeFile(model::activeFilePath(files::Installation(dir), row("CheckBox24")), catalogue("Sputnik 1", true));
    if (luaVariant > 0)
        makeLuaTools(dir, luaVariant);
    return dir;
}

// Every file below `dir` with its bytes, the undo snapshots left out.
QMap<QString, QByteArray> tree(const QString &dir)
{
    // The map is keyed by the path relative to `dir`, so comparing two of them also shows files
    // that were added, removed or moved. Parking an add-on changes the keys even though its bytes
    // stay the same.
    return snapshot(dir);
}

// The controls the settings file stands for, in the order of its keys.
const QStringList kMainControls{"EditDir1",  "EditDir2",        "EditDir3",       "Edit2", "Edit3", "EditScreenDir",
                                "ComboBox1", "EditStartScript", "EditDemoScript", "Edit5", "Edit1"};
// Holds the boxes of two sections in one list: eight for ObjectsTime, then, from CheckBox9 on,
// those for Spacecrafts.
const QStringList kObjectsControls{
    "CheckBox1",  "CheckBox2",  "CheckBox17", "CheckBox18", "CheckBox19", "CheckBox20", "CheckBox61", "CheckBox62",
    "CheckBox9",  "CheckBox3",  "CheckBox23", "CheckBox24", "CheckBox25", "CheckBox26", "CheckBox27", "CheckBox28",
    "CheckBox29", "CheckBox32", "CheckBox34", "CheckBox35", "CheckBox36", "CheckBox37", "CheckBox39", "CheckBox40",
    "CheckBox41", "CheckBox42", "CheckBox43", "CheckBox44", "CheckBox46", "CheckBox47", "CheckBox48", "CheckBox52",
    "CheckBox54", "CheckBox55", "CheckBox56", "CheckBox57", "CheckBox58", "CheckBox59", "CheckBox60"};
// RadioGroup1 comes last as the control for ColorScheme, the key that is not exported for every
// variant.
const QStringList kLuaControls{"CheckBox4",  "CheckBox5",  "CheckBox6", "CheckBox11", "CheckBox12",
                               "CheckBox7",  "CheckBox13", "CheckBox8", "CheckBox63", "CheckBox14",
                               "CheckBox15", "CheckBox16", "ComboBox2", "Edit4",      "RadioGroup1"};

// The state of every control the settings file stands for, plus the cursor
// buttons, the sliders and the enabled states: "name=value" in a fixed order.
QStringList controlState(const TMainForm &form)
{
    QStringList out;
    const auto describe = [&](const QString &name) {
        // A name the form does not have gives a null pointer. Every cast below then fails as well,
        // and the entry reads "name=" with no value instead of crashing the test.
        const QWidget *w = form.findChild<QWidget *>(name);
        QString value;
        if (const auto *edit = qobject_cast<const QLineEdit *>(w))
            value = edit->text();
        else if (const auto *box = qobject_cast<const QAbstractButton *>(w))
            value = box->isChecked() ? "1" : "0";
        else if (const auto *list = qobject_cast<const QComboBox *>(w))
            value = QString::number(list->currentIndex());
        else if (const auto *group = qobject_cast<const RadioGroup *>(w))
            value = QString::number(group->itemIndex());
        else if (const auto *bar = qobject_cast<const QScrollBar *>(w))
            value = QString::number(bar->value());
        // A ticked box gives "CheckBox9=1", an unticked one that is greyed out "CheckBox3=0
        // (disabled)". A comparison of two states therefore also catches a control that was only
        // enabled or disabled; importSelections() strips the suffix again.
        out << name + QLatin1Char('=') + value + (w && !w->isEnabled() ? " (disabled)" : "");
    };
    for (const QStringList *names : {&kMainControls, &kObjectsControls, &kLuaControls}) {
        for (const QString &name : *names)
            describe(name);
    }
    for (const char *name : {"RadioButton1", "RadioButton2", "RadioButton3", "ScrollBar1", "ScrollBar2"})
        describe(QLatin1String(name));
    return out;
}

// The settings file as "[Section]" and "key=value" lines; a line break other
// than CR LF shows as a line "<bare LF>".
QStringList settingsLines(const QString &path)
{
    const QByteArray bytes = readFile(path);
    QStringList out;
    for (const QByteArray &line : bytes.split('\n')) {
        // The piece after the final LF is empty and is skipped. A blank line ending in CR LF still
        // holds its CR here, so it is kept and shows up as an empty string in the result.
        if (line.isEmpty())
            continue;
        // A last line that has no line break at all has no CR either and is marked the same way.
        if (!line.endsWith('\r'))
            out << "<bare LF>";
        // Takes off the CR where there is one: "Mir=1\r" becomes "Mir=1". Latin-1 maps each byte
        // to one character, so the conversion cannot fail on bytes outside ASCII.
        out << QString::fromLatin1(line.chopped(line.endsWith('\r') ? 1 : 0));
    }
    return out;
}

// Cuts each line at its first '=', so a value that contains one does no harm: "Cursor=" gives
// "Cursor". Section lines are kept whole, which is the form sectionWithKeys() builds for
// comparison.
QStringList keysOf(const QStringList &lines)
{
    QStringList out;
    for (const QString &line : lines)
        out << (line.startsWith('[') ? line : line.section('=', 0, 0));
    return out;
}

// For "Main" this gives "[Main]" followed by the keys. Such lists are joined to describe a whole
// file.
QStringList sectionWithKeys(const char *section, const QStringList &keys)
{
    return QStringList{QStringLiteral("[%1]").arg(QLatin1String(section))} + keys;
}

// Takes the text from the form's own messages, so the expected boxes follow the language the form
// runs in. It serves messages without parameters; those with parameters are fetched from the
// messages directly.
QString message(const FormHarness &h, const files::Text<0> &m)
{
    return h.form->state().messages.text(m);
}

// The path has to be queued before the click, because the handler asks for the file while it runs.
// With nothing queued the dialog counts as cancelled, which other tests use on purpose.
void exportTo(FormHarness &h, const QString &path)
{
    h.seam.fileAnswers << path;
    h.form->Button4Click();
}

// Queues the answer first, as exportTo() does. The import has read the file, saved the tabs and
// shown its boxes by the time this returns, so callers can check the disk at once.
void importFrom(FormHarness &h, const QString &path)
{
    h.seam.fileAnswers << path;
    h.form->Button3Click();
}

// Each button saves its own tab, so all three are needed before tree() reflects the whole form.
// The boxes they show are recorded by the seam, and a test has to clear it before it checks the
// log of a later action.
void saveAllTabs(FormHarness &h)
{
    h.form->BitBtn1Click();
    h.form->BitBtn2Click();
    h.form->BitBtn3Click();
}

} // namespace

// Each test builds its own installation in a temporary folder and works the form through its
// button handlers. The harness's seam takes the place of dialogs and message boxes: answers are
// queued in it beforehand, and what was asked or shown is read from it afterwards. Tests about
// unchanged state take tree() and controlState() before the action and compare them after it.
class TestTransfer : public QObject
{
    Q_OBJECT

private slots:
    // Fixes the code page for every data row, so that reading and writing do not depend on the
    // system the tests run on.
    void init() { files::setAnsiCodePageName("windows-1252"); }
    // Qt Test calls this after each data row, a failed one included, so the name set in init()
    // does not outlast its row.
    void cleanup() { files::setAnsiCodePageName({}); }

    // Qt Test finds a data function by the name of its test plus "_data" and runs the test once
    // for each row it adds. Both have to be slots, and renaming one without the other leaves
    // QFETCH without its data.
    void exportKeysInOrder_data();
    void exportKeysInOrder();
    void exportValuesAndExistingFile();
    void exportWriteErrorStopsAtFailingKey();
    void cancelledDialogsChangeNothing();
    void dialogsOpenWhereLastUsed();
    void importSelections_data();
    void importSelections();
    void importWithoutLuaSectionAppliesDefaults();
    void importRaisingPolicyAsks_data();
    void importRaisingPolicyAsks();
    void unreadableImportChangesNothing_data();
    void unreadableImportChangesNothing();
    void exportThenImportRestoresFiles();
    void saveErrorEndsDriver_data();
    void saveErrorEndsDriver();
    void restoreDefaults_data();
    void restoreDefaults();
    void restoreDeclinedChangesNothing();
};

void TestTransfer::exportKeysInOrder_data()
{
    QTest::addColumn<int>("variant");
    QTest::addColumn<QStringList>("luaKeys"); // empty: no LuaTools section

    QTest::newRow("no Lua tools") << 0 << QStringList();
    // Lua tools are installed in this row and still no LuaTools section is expected, unlike in the
    // rows below.
    QTest::newRow("Kestrel v1.5/2.0: notice shown") << 1 << QStringList();
    // The extra key is expected after the common ones, as the last line of the file.
    QTest::newRow("Kestrel v1.0: colour scheme") << 2 << kLuaKeys + QStringList{"ColorScheme"};
    QTest::newRow("Atlas beta 8") << 3 << kLuaKeys;
    QTest::newRow("Atlas beta 9") << 4 << kLuaKeys;
}

void TestTransfer::exportKeysInOrder()
{
    QFETCH(int, variant);
    QFETCH(QStringList, luaKeys);
    QTemporaryDir tmp, out;
    const QString dir = makeFixture(tmp, variant);
    FormHarness h(dir);
    h.show();
    // Drops what was recorded while the form opened, such as the notice of variant 1, so that the
    // counts and index 0 below refer to the export alone.
    h.seam.clear();
    // Taken after the form is shown, so anything written on opening does not count as a change
    // made by the export.
    const QMap<QString, QByteArray> before = tree(dir);
    const QStringList controlsBefore = controlState(*h.form);

    // A name without an extension stays without one.
    const QString path = out.filePath("my settings");
    exportTo(h, path);

    QStringList expected = sectionWithKeys("Main", kMainKeys) + sectionWithKeys("ObjectsTime", kObjectsTimeKeys)
        + sectionWithKeys("Spacecrafts", kSpacecraftsKeys);
    if (!luaKeys.isEmpty())
        expected += sectionWithKeys("LuaTools", luaKeys);
    // The file is new, so each of its lines comes from the export. Comparing the full list catches
    // a missing, extra or misplaced key as well as a blank line between sections.
    QCOMPARE(keysOf(settingsLines(path)), expected);

    QCOMPARE(h.seam.fileRequests.size(), 1);
    QVERIFY(h.seam.fileRequests[0].save);
    QCOMPARE(h.seam.fileRequests[0].proposedName, QStringLiteral("settings.cfg"));
    QCOMPARE(h.seam.fileRequests[0].filter, QStringLiteral("Configuration files (*.cfg)"));
    // The whole log is compared, so a second box would fail here too. The path is expected with
    // the platform's separators, on Windows with backslashes.
    QCOMPARE(h.seam.log(),
             QStringList{"Information: " + message(h, model::texts::Exported) + " " + QDir::toNativeSeparators(path)});
    QCOMPARE(h.seam.boxes[0].caption, h.form->state().appTitle);
    // Export reads and changes nothing of the installation or the controls.
    QCOMPARE(tree(dir), before);
    QCOMPARE(controlState(*h.form), controlsBefore);
}

void TestTransfer::exportValuesAndExistingFile()
{
    QTemporaryDir tmp, out;
    // Variant 2 is the one that exports ColorScheme, which is checked below.
    FormHarness h(makeFixture(tmp, 2));
    h.show();
    Ui::TMainForm *ui = h.ui();
    // None of these changes is saved. The values expected below therefore show that export reads
    // the controls: SunFlares is 0 although its file still lies at the active path.
    ui->CheckBox9->setChecked(true);
    ui->CheckBox1->setChecked(false);
    ui->RadioButton2->setChecked(true);
    // No selection is exported as the index -1, not left out.
    ui->ComboBox2->setCurrentIndex(-1);
    ui->RadioGroup1->setItemIndex(3);
    ui->EditDir3->setText("my extras");

    // An existing file keeps its comments and other sections; its keys are
    // updated in place.
    const QString path = out.filePath("settings.cfg");
    writeFile(path, crlf({"; kept", "[Main]", "OrbitPathSamplePoints=999", "Unknown=x", "", "[Other]", "a=b"}));
    exportTo(h, path);

    const QStringList lines = settingsLines(path);
    // OrbitPathSamplePoints goes from 999 to 100 on its own line, and the key the export does not
    // know stays where it was.
    QCOMPARE(lines.mid(0, 4), (QStringList{"; kept", "[Main]", "OrbitPathSamplePoints=100", "Unknown=x"}));
    // Keys the section lacked are added after its last entry and before the blank line, in export
    // order. OrbitPathSamplePoints is not added again.
    QCOMPARE(lines.mid(4, 2), (QStringList{"ExtrasDir1=extras-standard", "ExtrasDir2=extras"}));
    QVERIFY(lines.contains("[Other]") && lines.contains("a=b"));
    // Mixes controls changed above with values that come from the sample files untouched, such as
    // RotateAcceleration=120 and GotoDuration=5. The policy is exported as an index, where 0
    // stands for "ask".
    for (const char *entry : {"ExtrasDir3=my extras", "Cursor=inverting_crosshair", "ScriptSystemAccessPolicy=0",
                              "RotateAcceleration=120", "MouseRotationSensitivity=1.0", "Mir=1", "SunFlares=0",
                              "JupiterRings=0", "Sputnik1=1", "DateFormat=-1", "ColorScheme=3", "GotoDuration=5"})
        QVERIFY2(lines.contains(QLatin1String(entry)), entry);
    QVERIFY(!lines.contains("<bare LF>"));

    // No cursor button checked: an empty value.
    ui->RadioButton2->setAutoExclusive(false);
    // This has an effect only because the button is no longer auto-exclusive: Qt ignores
    // setChecked(false) on the checked button of an exclusive group.
    ui->RadioButton2->setChecked(false);
    // Exports to the same file again, so the empty value has to replace "inverting_crosshair" and
    // not merely be missing.
    exportTo(h, path);
    QVERIFY(settingsLines(path).contains("Cursor="));
}

void TestTransfer::exportWriteErrorStopsAtFailingKey()
{
    QTemporaryDir tmp, out;
    FormHarness h(makeFixture(tmp, 0));
    h.show();
    h.seam.clear();

    // The folder does not exist: the first key fails and the export ends.
    const QString path = out.filePath("missing/settings.cfg");
    exportTo(h, path);
    // One box means that the keys after the failing one were not tried and that no confirmation
    // followed the error.
    QCOMPARE(h.seam.boxes.size(), 1);
    QCOMPARE(h.seam.boxes[0].kind, ScriptedSeam::Kind::Exception);
    QVERIFY2(h.seam.boxes[0].text.startsWith("Unable to write to " + path), qPrintable(h.seam.boxes[0].text));
    QVERIFY(!QFileInfo::exists(path));
}

void TestTransfer::cancelledDialogsChangeNothing()
{
    QTemporaryDir tmp;
    const QString dir = makeFixture(tmp, 2);
    FormHarness h(dir);
    h.show();
    h.seam.clear();
    // An edit that is not saved: if a cancelled import reloaded the form, this value would be lost
    // and the comparison of the controls would fail.
    h.ui()->Edit2->setText("300");
    const QMap<QString, QByteArray> before = tree(dir);
    const QStringList controls = controlState(*h.form);

    // No file answer is queued, so both dialogs are cancelled. The export comes first, which makes
    // request 1 the import's.
    h.form->Button4Click();
    h.form->Button3Click();

    QCOMPARE(h.seam.fileRequests.size(), 2);
    QVERIFY(!h.seam.fileRequests[1].save);
    QCOMPARE(h.seam.fileRequests[1].filter, QStringLiteral("Configuration files (*.cfg)"));
    QVERIFY(h.seam.boxes.isEmpty());
    QCOMPARE(tree(dir), before);
    QCOMPARE(controlState(*h.form), controls);
}

// Export and import open in the installation folder, and then, for the rest
// of the session, in the folder of the file last chosen in either of them; a
// cancelled dialog changes nothing.
void TestTransfer::dialogsOpenWhereLastUsed()
{
    QTemporaryDir tmp, out;
    const QString dir = makeFixture(tmp, 0);
    QVERIFY(QDir(out.path()).mkpath("a") && QDir(out.path()).mkpath("b"));
    FormHarness h(dir);
    h.show();
    h.seam.clear();
    h.form->Button3Click(); // cancelled
    exportTo(h, out.filePath("a/one.cfg"));
    h.form->Button4Click(); // cancelled
    importFrom(h, out.filePath("a/one.cfg"));
    // The copy gives the import a file in "b" without a dialog having been there, so the folder
    // can only change through that import.
    QVERIFY(QFile::copy(out.filePath("a/one.cfg"), out.filePath("b/two.cfg")));
    // Passes the path in the platform's notation, so the folder also has to be found from a name
    // with backslashes on Windows.
    importFrom(h, QDir::toNativeSeparators(out.filePath("b/two.cfg")));
    exportTo(h, out.filePath("b/two.cfg"));

    QStringList folders;
    // Requests may use either kind of separator; they are brought to '/' before the comparison.
    for (const ScriptedSeam::FileRequest &request : h.seam.fileRequests)
        folders << QDir::fromNativeSeparators(request.folder);
    const QString a = QDir(out.filePath("a")).absolutePath(), b = QDir(out.filePath("b")).absolutePath();
    // The six requests in turn: the cancelled import and the first export open in the
    // installation. The cancelled export and both imports open in "a", as the second import is
    // asked before "b" is chosen. The last export opens in "b".
    QCOMPARE(folders, (QStringList{QDir::cleanPath(dir), QDir::cleanPath(dir), a, a, a, b}));
    QCOMPARE(h.seam.fileRequests[1].proposedName, QStringLiteral("settings.cfg"));
}

void TestTransfer::importSelections_data()
{
    // Each row changes one key of an otherwise complete settings file and names the control that
    // shows it, with the value expected in the notation of controlState().
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("expected");

    QTest::newRow("policy valid") << "Main"
                                  << "ScriptSystemAccessPolicy"
                                  << "2"
                                  << "ComboBox1"
                                  << "2";
    QTest::newRow("policy in hex") << "Main"
                                   << "ScriptSystemAccessPolicy"
                                   << "0x2"
                                   << "ComboBox1"
                                   << "2";
    // The list has the entries 0 to 2. An index past its end selects nothing, it is not moved to
    // the last entry.
    QTest::newRow("policy beyond last") << "Main"
                                        << "ScriptSystemAccessPolicy"
                                        << "3"
                                        << "ComboBox1"
                                        << "-1";
    QTest::newRow("policy below -1") << "Main"
                                     << "ScriptSystemAccessPolicy"
                                     << "-7"
                                     << "ComboBox1"
                                     << "-1";
    // Text that is not a number reads as 0 and so selects "ask", even where the text is the name
    // of another policy.
    QTest::newRow("policy not a number") << "Main"
                                         << "ScriptSystemAccessPolicy"
                                         << "deny"
                                         << "ComboBox1"
                                         << "0";
    QTest::newRow("date format beyond") << "LuaTools"
                                        << "DateFormat"
                                        << "9"
                                        << "ComboBox2"
                                        << "-1";
    QTest::newRow("date format none") << "LuaTools"
                                      << "DateFormat"
                                      << "-1"
                                      << "ComboBox2"
                                      << "-1";
    // Here a number past the end does select the last entry, 3, unlike in the lists above. Below
    // -1 both kinds end at no selection.
    QTest::newRow("colour scheme beyond") << "LuaTools"
                                          << "ColorScheme"
                                          << "9"
                                          << "RadioGroup1"
                                          << "3";
    QTest::newRow("colour scheme below -1") << "LuaTools"
                                            << "ColorScheme"
                                            << "-5"
                                            << "RadioGroup1"
                                            << "-1";
    QTest::newRow("colour scheme none") << "LuaTools"
                                        << "ColorScheme"
                                        << "-1"
                                        << "RadioGroup1"
                                        << "-1";
    QTest::newRow("cursor arrow") << "Main"
                                  << "Cursor"
                                  << "arrow"
                                  << "RadioButton3"
                                  << "1";
    // The cursor names are compared with case. An unknown name leaves the buttons as they were,
    // here on the crosshair of the sample.
    QTest::newRow("cursor Arrow keeps crosshair") << "Main"
                                                  << "Cursor"
                                                  << "Arrow"
                                                  << "RadioButton1"
                                                  << "1";
    QTest::newRow("cursor empty keeps crosshair") << "Main"
                                                  << "Cursor"
                                                  << ""
                                                  << "RadioButton1"
                                                  << "1";
    // The quotes around a value are removed on reading, but the space inside them is kept.
    QTest::newRow("quoted text") << "Main"
                                 << "OrbitPathSamplePoints"
                                 << "\" 150\""
                                 << "Edit2"
                                 << " 150";
    // Any number other than 0 ticks a box, a negative one too.
    QTest::newRow("checkbox any number") << "Spacecrafts"
                                         << "Mir"
                                         << "-3"
                                         << "CheckBox9"
                                         << "1";
    // Sun flares are active in the fixture, so the box has to change for this row to pass. "0x0"
    // is read as a hexadecimal zero.
    QTest::newRow("checkbox zero") << "ObjectsTime"
                                   << "SunFlares"
                                   << "0x0"
                                   << "CheckBox1"
                                   << "0";
}

void TestTransfer::importSelections()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QString, control);
    QFETCH(QString, expected);

    QTemporaryDir tmp, out;
    FormHarness h(makeFixture(tmp, 2));
    h.show();
    const QString path = out.filePath("settings.cfg");
    // Starts from a complete export, because keys missing from a file are imported as defaults.
    // That way the one key written next is the only difference from the form.
    exportTo(h, path);
    files::SettingsFile(path).writeString(section, key, value);
    h.seam.clear();

    importFrom(h, path);

    const QStringList state = controlState(*h.form);
    // The '=' belongs to the prefix: without it "CheckBox1" would also match "CheckBox17=".
    const QString prefix = control + QLatin1Char('=');
    const auto found = std::find_if(state.begin(), state.end(), [&](const QString &s) { return s.startsWith(prefix); });
    QVERIFY(found != state.end());
    QCOMPARE(found->mid(prefix.size()).remove(" (disabled)"), expected);
    // The three cursor buttons exclude each other, so ticking the arrow has to release the other
    // two.
    if (control == QLatin1String("RadioButton3")) {
        QVERIFY(!h.ui()->RadioButton1->isChecked());
        QVERIFY(!h.ui()->RadioButton2->isChecked());
    }
    // A value out of range is no error: the import shows its confirmation and nothing else.
    QCOMPARE(h.seam.log(), QStringList{"Information: " + message(h, model::texts::Imported)});
}

void TestTransfer::importRaisingPolicyAsks_data()
{
    QTest::addColumn<QByteArray>("installed"); // the policy line of orrerium.cfg, empty for none
    QTest::addColumn<QString>("imported");     // ScriptSystemAccessPolicy of the settings file
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QByteArray>("written"); // the policy line afterwards, empty for none

    // The lines are written with the indent they have in orrerium.cfg, as they are searched for
    // byte by byte.
    const QByteArray ask = "  ScriptSystemAccessPolicy \"ask\"";
    const QByteArray allow = "  ScriptSystemAccessPolicy \"allow\"";
    const QByteArray deny = "  ScriptSystemAccessPolicy \"deny\"";
    // The question is expected only when the file brings "allow" (1) and the installation does not
    // have it yet.
    QTest::newRow("allow over ask, refused") << ask << "1" << true << false << ask;
    QTest::newRow("allow over ask, accepted") << ask << "1" << true << true << allow;
    QTest::newRow("allow over deny, refused") << deny << "1" << true << false << deny;
    QTest::newRow("allow over no policy line, refused") << QByteArray() << "1" << true << false << QByteArray();
    // Nothing is asked in this row and the two below, so their `answer` is not used.
    QTest::newRow("allow over allow") << allow << "1" << false << false << allow;
    QTest::newRow("deny over allow") << allow << "2" << false << false << deny;
    QTest::newRow("ask over deny") << deny << "0" << false << false << ask;
}

void TestTransfer::importRaisingPolicyAsks()
{
    // A shared settings file that would let the simulator's scripts reach the
    // whole system is imported whole only when the player says so; refused,
    // the rest of it is imported all the same, as one action.
    QFETCH(QByteArray, installed);
    QFETCH(QString, imported);
    QFETCH(bool, asked);
    QFETCH(bool, answer);
    QFETCH(QByteArray, written);

    QTemporaryDir tmp, out;
    const QString dir = makeFixture(tmp, 0);
    const QString cfg = dir + "orrerium.cfg";
    const QByteArray sample = readFile(cfg);
    const QByteArray sampleLine = "  ScriptSystemAccessPolicy \"ask\"\r\n";
    // replace() does nothing when it finds no match, so without this check every row could run on
    // the unchanged sample.
    QVERIFY(sample.contains(sampleLine));
    // An empty `installed` removes the whole line with its CR LF, leaving no blank line behind.
    // The copy is needed because replace() works in place and `sample` is used again at the end.
    writeFile(cfg, QByteArray(sample).replace(sampleLine, installed.isEmpty() ? QByteArray() : installed + "\r\n"));

    FormHarness h(dir);
    h.show();
    const QString path = out.filePath("shared.cfg");
    exportTo(h, path);
    files::SettingsFile settings(path);
    settings.writeString("Main", "ScriptSystemAccessPolicy", imported);
    settings.writeString("Main", "OrbitPathSamplePoints", "150");
    settings.writeString("Main", "InitScript", "scripts/evil init.orx");
    h.seam.clear();
    // Queued only where a question is expected, so no answer is left over in the other rows.
    if (asked)
        h.seam.answers << answer;

    h.seam.fileAnswers << path;
    // Clicks the button itself instead of calling its handler, so the connection between the two
    // is covered as well.
    QTest::mouseClick(h.ui()->Button3, Qt::LeftButton);

    QStringList expected;
    if (asked) {
        // The question names both scripts: the init script from the changed line and the demo
        // script that came with the export.
        expected << "Question: "
                + h.form->state().messages.text(app::texts::ImportPolicyAllow, "scripts/evil init.orx", "demo.orx");
        QVERIFY(h.seam.boxes.first().text.contains("\"scripts/evil init.orx\""));
        QCOMPARE(h.seam.boxes.first().caption, h.form->windowTitle());
    }
    // The confirmation comes last whether the question was accepted, refused or never asked.
    expected << "Information: " + message(h, model::texts::Imported);
    QCOMPARE(h.seam.log(), expected);

    const QByteArray after = readFile(cfg);
    QVERIFY(after.contains("  OrbitPathSamplePoints  150\r\n"));
    QVERIFY(after.contains("  InitScript \"scripts/evil init.orx\"\r\n"));
    // Looks for all three policies, so the expected line has to be there and the other two must
    // not. Where `written` is empty, none of them may be found.
    for (const char *policy : {"ask", "allow", "deny"}) {
        const QByteArray line = QByteArray("  ScriptSystemAccessPolicy \"") + policy + "\"";
        QCOMPARE(after.contains(line + "\r\n"), line == written);
    }

    // The import is one action: Undo puts every file back as it was.
    h.seam.clear();
    h.seam.answers << true;
    h.form->ButtonUndoClick();
    // The expected bytes are built just as the file was before the form opened, so an installation
    // without a policy line has to be without one again.
    QCOMPARE(readFile(cfg),
             installed.isEmpty() ? QByteArray(sample).replace(sampleLine, "")
                                 : QByteArray(sample).replace(sampleLine, installed + "\r\n"));
}

void TestTransfer::importWithoutLuaSectionAppliesDefaults()
{
    // A readable file that lacks sections imports their defaults: the Lua save
    // writes the asteroid belt, then refuses the empty goto duration, and the
    // import still goes on to its confirmation.
    QTemporaryDir tmp, out;
    const QString dir = makeFixture(tmp, 3);
    // Written before the form is made, so that it loads with the asteroid belt on. The import then
    // has something to switch off.
    writeFile(asteroidBeltFile(dir, 3), sampleAsteroidBelt(true));
    FormHarness h(dir);
    h.show();
    QVERIFY(h.ui()->CheckBox63->isChecked());
    // A value set only as a marker: it has to survive the import, since this variant has no colour
    // scheme to read.
    h.ui()->RadioGroup1->setItemIndex(2);
    const QString path = out.filePath("settings.cfg");
    writeFile(path,
              crlf({"[Main]", "ExtrasDir1=extras-standard", "Cursor=arrow", "InitScript=a.orx", "DemoScript=b.orx",
                    "OrbitPathSamplePoints=200", "RingSystemSections=300", "RotateAcceleration=50"}));
    const QByteArray configBefore = readFile(configLuaFile(dir, 3));
    h.seam.clear();

    importFrom(h, path);

    // The refused Lua value gives an error box first, and the confirmation still follows it.
    QCOMPARE(h.seam.log(),
             (QStringList{"Error: " + message(h, model::texts::InvalidValue),
                          "Information: " + message(h, model::texts::Imported)}));
    Ui::TMainForm *ui = h.ui();
    for (QCheckBox *box : {ui->CheckBox4, ui->CheckBox5, ui->CheckBox63, ui->CheckBox14, ui->CheckBox16})
        QVERIFY2(!box->isChecked(), qPrintable(box->objectName()));
    QCOMPARE(ui->ComboBox2->currentIndex(), 0);
    QCOMPARE(ui->Edit4->text(), QString());
    QCOMPARE(ui->RadioGroup1->itemIndex(), 2); // not read for the Atlas variants
    // The refusal leaves config.lua untouched byte for byte, while the asteroid belt, in a file of
    // its own, has already been switched off.
    QCOMPARE(readFile(configLuaFile(dir, 3)), configBefore);
    QCOMPARE(readFile(asteroidBeltFile(dir, 3)), sampleAsteroidBelt(false));
    const QByteArray cfg = readFile(dir + "orrerium.cfg");
    QVERIFY(cfg.contains("\r\n  OrbitPathSamplePoints  200\r\n"));
    // ExtrasDir2 and ExtrasDir3 are missing from the file and count as empty, so the list is left
    // with one folder.
    QVERIFY(cfg.contains("ExtrasDirectories [ \"extras-standard\" ]"));
    QVERIFY(cfg.contains("\r\n  Cursor           \"arrow\"\r\n"));
    // Every add-on off, missing keys included.
    QVERIFY(QFileInfo::exists(model::parkedFilePath(files::Installation(dir), row("CheckBox1"))));
    // This catalogue began with its ending commented out, so both checks together show that the
    // import rewrote it.
    QVERIFY(readFile(model::activeFilePath(files::Installation(dir), row("CheckBox24"))).contains("\tEnding"));
    QVERIFY(!readFile(model::activeFilePath(files::Installation(dir), row("CheckBox24"))).contains("#Ending"));
}

void TestTransfer::unreadableImportChangesNothing_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("folder");
    QTest::newRow("vanished") << "gone.cfg" << false;
    // The path exists but cannot be read as a file, so a check for existence alone would not
    // refuse it.
    QTest::newRow("a folder") << "folder.cfg" << true;
}

void TestTransfer::unreadableImportChangesNothing()
{
    QFETCH(QString, name);
    QFETCH(bool, folder);
    QTemporaryDir tmp, out;
    const QString dir = makeFixture(tmp, 2);
    FormHarness h(dir);
    h.show();
    h.ui()->Edit2->setText("300"); // unsaved: an import of defaults would empty it
    h.ui()->CheckBox9->setChecked(true);
    const QString path = out.filePath(name);
    if (folder)
        QVERIFY(QDir().mkpath(path));
    const QMap<QString, QByteArray> before = tree(dir);
    const QStringList controls = controlState(*h.form);
    h.seam.clear();

    importFrom(h, path);

    // The single entry shows that the refusal is the end of the action: no save reports anything
    // and no confirmation follows.
    QCOMPARE(
        h.seam.log(),
        QStringList{"Error: " + message(h, model::texts::ImportUnreadable) + " " + QDir::toNativeSeparators(path)});
    QCOMPARE(h.seam.boxes[0].caption, h.form->state().appTitle);
    QCOMPARE(tree(dir), before);
    QCOMPARE(controlState(*h.form), controls);
}

void TestTransfer::exportThenImportRestoresFiles()
{
    QTemporaryDir tmp, out;
    const QString dir = makeFixture(tmp, 2);
    FormHarness h(dir);
    h.show();
    Ui::TMainForm *ui = h.ui();

    // State A, saved by the three Save buttons, then exported.
    ui->Edit2->setText("200");
    ui->EditDir3->setText("more");
    ui->RadioButton3->setChecked(true);
    ui->ComboBox1->setCurrentIndex(2);
    ui->EditStartScript->setText("tour.orx");
    ui->Edit5->setText("60");
    ui->CheckBox1->setChecked(false);
    ui->CheckBox2->setChecked(true);
    ui->CheckBox9->setChecked(true);
    ui->CheckBox5->setChecked(false);
    ui->CheckBox63->setChecked(true);
    ui->CheckBox16->setChecked(true);
    ui->ComboBox2->setCurrentIndex(3);
    ui->Edit4->setText("12");
    ui->RadioGroup1->setItemIndex(2);
    saveAllTabs(h);
    // Both snapshots are taken after the save, when disk and controls agree. They are the state
    // the import has to bring back.
    const QMap<QString, QByteArray> stateA = tree(dir);
    const QStringList controlsA = controlState(*h.form);
    const QString path = out.filePath("settings.cfg");
    exportTo(h, path);

    // State B, saved: every file the export covers differs.
    ui->Edit2->setText("300");
    ui->EditDir3->clear();
    ui->RadioButton2->setChecked(true);
    ui->ComboBox1->setCurrentIndex(1);
    ui->EditStartScript->setText("start.orx");
    ui->Edit5->setText("90");
    ui->CheckBox1->setChecked(true);
    ui->CheckBox2->setChecked(false);
    ui->CheckBox9->setChecked(false);
    ui->CheckBox5->setChecked(true);
    ui->CheckBox63->setChecked(false);
    ui->CheckBox16->setChecked(false);
    ui->ComboBox2->setCurrentIndex(1);
    ui->Edit4->setText("3");
    ui->RadioGroup1->setItemIndex(0);
    saveAllTabs(h);
    const QMap<QString, QByteArray> stateB = tree(dir);
    // Makes sure that state B really differs on disk. If it did not, the comparison after the
    // import would pass without the import doing anything.
    for (const QString &file : {"orrerium.cfg", "extras/lua_kestrel_tools/config.lua"})
        QVERIFY2(stateB.value(file) != stateA.value(file), qPrintable(file));
    // Parking and activating add-ons moves files, so the two states also differ in which paths
    // exist.
    QVERIFY(stateB.keys() != stateA.keys());
    h.seam.clear();

    importFrom(h, path);

    QCOMPARE(h.seam.log(), QStringList{"Information: " + message(h, model::texts::Imported)});
    // No Save button is pressed after the import, so files equal to state A show that the import
    // itself saves every tab.
    QCOMPARE(tree(dir), stateA);
    QCOMPARE(controlState(*h.form), controlsA);
    // The box's caption changes with its state but is not part of controlState(), so it is checked
    // on its own.
    QCOMPARE(ui->CheckBox16->text(), h.form->state().messages.text(widgets::texts::AltAzimuthOn));

    // The flag is down again: a save confirms itself.
    h.form->BitBtn1Click();
    // The import showed no "Saved" boxes of its own saves. This one shows that they were held back
    // for the import only.
    QCOMPARE(h.seam.log().last(), "Information: " + message(h, model::texts::Saved));
}

void TestTransfer::saveErrorEndsDriver_data()
{
    QTest::addColumn<bool>("restore");
    QTest::newRow("import") << false;
    QTest::newRow("restore") << true;
}

void TestTransfer::saveErrorEndsDriver()
{
    QFETCH(bool, restore);
    QTemporaryDir tmp, out;
    const QString dir = makeFixture(tmp, 2);
    FormHarness h(dir);
    h.show();
    const QString path = out.filePath("settings.cfg");
    // Exported while orrerium.cfg is still a file, so that the import has a readable settings file
    // and fails only when it saves.
    exportTo(h, path);

    // orrerium.cfg turns into a folder: the main tab's save fails first.
    QVERIFY(QFile::remove(dir + "orrerium.cfg"));
    // A folder cannot be opened as a file, which makes the save fail without touching permissions.
    QVERIFY(QDir().mkpath(dir + "orrerium.cfg"));
    h.ui()->CheckBox1->setChecked(false);
    const QMap<QString, QByteArray> before = tree(dir);
    h.seam.clear();

    if (restore) {
        h.seam.answers << true;
        h.form->BitBtn4Click();
    } else {
        importFrom(h, path);
    }

    const QStringList log = h.seam.log();
    // Restore asks before it starts and so logs a question and the error; import logs the error
    // alone. Neither may add a confirmation.
    QCOMPARE(log.size(), restore ? 2 : 1);
    QVERIFY(log.first().startsWith(restore ? "Question: " : "Exception: "));
    QVERIFY2(log.last().startsWith("Exception: ") && log.last().contains("orrerium.cfg"), qPrintable(log.last()));
    // The later saves did not run: the sun flares were not parked.
    QCOMPARE(tree(dir), before);
    h.seam.clear();
    // The add-ons can still be saved, and that save confirms itself, so the failed action has not
    // left the confirmations switched off.
    h.form->BitBtn2Click();
    QCOMPARE(h.seam.log(), QStringList{"Information: " + message(h, model::texts::Saved)});
}

void TestTransfer::restoreDefaults_data()
{
    QTest::addColumn<int>("variant");
    QTest::newRow("no Lua tools") << 0;
    QTest::newRow("Kestrel v1.0") << 2;
    QTest::newRow("Atlas beta 9") << 4;
}

void TestTransfer::restoreDefaults()
{
    QFETCH(int, variant);
    QTemporaryDir tmp;
    const QString dir = makeFixture(tmp, variant);
    FormHarness h(dir);
    h.show();
    Ui::TMainForm *ui = h.ui();

    // Away from the stock values, saved.
    ui->EditDir1->setText("mine");
    ui->EditDir3->setText("more");
    ui->Edit2->setText("250");
    ui->Edit3->setText("400");
    ui->RadioButton3->setChecked(true);
    ui->EditScreenDir->setText("shots");
    ui->ComboBox1->setCurrentIndex(2);
    ui->EditDemoScript->setText("mine.orx");
    ui->ScrollBar1->setValue(300);
    ui->ScrollBar2->setValue(25);
    ui->CheckBox1->setChecked(true);
    ui->CheckBox2->setChecked(false);
    ui->CheckBox24->setChecked(true);
    ui->CheckBox9->setChecked(true);
    ui->CheckBox4->setChecked(false);
    ui->CheckBox5->setChecked(true);
    ui->CheckBox16->setChecked(true);
    ui->ComboBox2->setCurrentIndex(2);
    ui->Edit4->setText("9");
    ui->RadioGroup1->setItemIndex(2);
    saveAllTabs(h);
    // Shows that the changes reached the disk; otherwise the restored file could equal the sample
    // simply because it never changed.
    QVERIFY(readFile(dir + "orrerium.cfg") != sampleOrreriumCfg());
    const QStringList controlsBefore = controlState(*h.form);
    // Variant 0 has no config.lua to read.
    const QByteArray configBefore = variant ? readFile(configLuaFile(dir, variant)) : QByteArray();
    h.seam.clear();

    h.seam.answers << true;
    h.form->BitBtn4Click();

    QCOMPARE(h.seam.log(),
             (QStringList{"Question: " + message(h, model::texts::RestoreQuestion),
                          "Information: " + message(h, model::texts::Restored)}));

    // The sample orrerium.cfg holds the stock values.
    QCOMPARE(readFile(dir + "orrerium.cfg"), sampleOrreriumCfg());
    QCOMPARE(ui->Edit5->text(), QStringLiteral("120"));
    // Each edit and its slider have to agree. The second slider counts in tenths: 1.0 in the edit
    // is 10 on the slider.
    QCOMPARE(ui->ScrollBar1->value(), 120);
    QCOMPARE(ui->Edit1->text(), QStringLiteral("1.0"));
    QCOMPARE(ui->ScrollBar2->value(), 10);
    QVERIFY(ui->RadioButton1->isChecked() && !ui->RadioButton3->isChecked());

    // Add-ons: only the Jupiter rings and clouds stay on; every ending active.
    QVERIFY(QFileInfo::exists(model::parkedFilePath(files::Installation(dir), row("CheckBox1"))));
    QVERIFY(QFileInfo::exists(model::activeFilePath(files::Installation(dir), row("CheckBox2"))));
    QCOMPARE(readFile(model::activeFilePath(files::Installation(dir), row("CheckBox9"))), catalogue("Mir", false));
    // The fixture had this ending commented out, so restoring has to rewrite the catalogue and not
    // just leave it alone.
    QCOMPARE(readFile(model::activeFilePath(files::Installation(dir), row("CheckBox24"))),
             catalogue("Sputnik 1", false));
    // Afterwards the boxes show the disk: a stock add-on that is not
    // installed stays unticked.
    QVERIFY(ui->CheckBox2->isChecked());
    // Compares with the disk instead of a fixed value, so the check holds whether or not the
    // sample installation has this add-on.
    QCOMPARE(ui->CheckBox18->isChecked(),
             QFileInfo::exists(model::activeFilePath(files::Installation(dir), row("CheckBox18"))));
    // These add-ons are not installed in the fixture, so their boxes have to be greyed out as well
    // as unticked.
    for (QCheckBox *box : {ui->CheckBox3, ui->CheckBox23, ui->CheckBox32, ui->CheckBox39, ui->CheckBox46})
        QVERIFY2(!box->isChecked() && !box->isEnabled(), qPrintable(box->objectName()));
    // These boxes stand for no key of the settings file, so controlState() does not cover them.
    for (QCheckBox *box : {ui->CheckBox30, ui->CheckBox31, ui->CheckBox33, ui->CheckBox38, ui->CheckBox45,
                           ui->CheckBox49, ui->CheckBox50, ui->CheckBox51, ui->CheckBox53})
        QVERIFY2(box->isChecked(), qPrintable(box->objectName()));

    const QStringList controlsAfter = controlState(*h.form);
    // Picks the Lua controls out of a full state, in the order of kLuaControls. The '=' in the
    // prefix keeps "CheckBox1" apart from "CheckBox16", as in importSelections().
    const auto luaPart = [](const QStringList &state) {
        QStringList out;
        for (const QString &name : kLuaControls) {
            const QString prefix = name + QLatin1Char('=');
            for (const QString &s : state) {
                if (s.startsWith(prefix))
                    out << s;
            }
        }
        return out;
    };
    // Without Lua tools, restoring has to leave the Lua controls as they were, and there is no
    // config.lua for the checks that follow.
    if (variant == 0) {
        QCOMPARE(luaPart(controlsAfter), luaPart(controlsBefore));
        return;
    }
    QVERIFY(ui->CheckBox4->isChecked() && ui->CheckBox14->isChecked());
    QVERIFY(!ui->CheckBox5->isChecked() && !ui->CheckBox16->isChecked());
    QCOMPARE(ui->CheckBox16->text(), h.form->state().messages.text(widgets::texts::AltAzimuthOff));
    QCOMPARE(ui->ComboBox2->currentIndex(), 0);
    QCOMPARE(ui->Edit4->text(), QStringLiteral("15"));
    // Variant 2 gets its stock colour scheme, 1. Variant 4 has none, so the 2 set above stays.
    QCOMPARE(ui->RadioGroup1->itemIndex(), variant == 2 ? 1 : 2);
    const QByteArray config = readFile(configLuaFile(dir, variant));
    QVERIFY(config != configBefore);
    // Checks the file as well as the controls, since restoring has to save what it sets. 15 in the
    // edit is custom_goto_duration = 15 on disk.
    for (const char *line : {"enable_info = false\r\n", "show_local_time = true\r\n", "alt_azimuthal_mode = false\r\n",
                             "date_format = \"country_default\"\r\n", "custom_goto_duration = 15\r\n"})
        QVERIFY2(config.contains(line), line);
}

void TestTransfer::restoreDeclinedChangesNothing()
{
    QTemporaryDir tmp;
    const QString dir = makeFixture(tmp, 2);
    FormHarness h(dir);
    h.show();
    // Left unsaved, so a restore that reset the controls before asking would be noticed even
    // though the files stay the same.
    h.ui()->Edit2->setText("300");
    const QMap<QString, QByteArray> before = tree(dir);
    const QStringList controls = controlState(*h.form);
    h.seam.clear();

    h.seam.answers << false;
    h.form->BitBtn4Click();

    // The question is the only box: a refusal is not followed by a message.
    QCOMPARE(h.seam.log(), QStringList{"Question: " + message(h, model::texts::RestoreQuestion)});
    QCOMPARE(h.seam.boxes[0].caption, h.form->state().appTitle);
    QCOMPARE(tree(dir), before);
    QCOMPARE(controlState(*h.form), controls);
}

// Supplies a main() that creates the application object widgets need and runs the slots above. The
// .moc file has to be included after it because the Q_OBJECT class is declared in a .cpp file;
// without that its meta-object code would be missing.
QTEST_MAIN(TestTransfer)
#include "tst_transfer.moc"
