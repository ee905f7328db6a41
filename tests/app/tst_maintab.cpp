/*
 * Drives the main tab of the form from loading a configuration file to saving it, and checks the
 * texts shown, the messages raised and the bytes left on disk. Each test builds its own
 * MainTabFixture from the sample or from a variant made by sampleWith(), so no test depends on
 * another. The usual path is to check or change widgets, call save(), which returns the messages
 * of that one save, and then compare cfgBytes() with bytes built independently. A refused save
 * must leave the file exactly as it was, so most refusal cases end with that comparison.
 */
#include <QRandomGenerator>
#include <QtTest>

#include "support/simconfig_fixture.h"
#include "widgets/highlight.h"

using namespace ocm;
using namespace ocm::files;
using namespace ocm::model;
using namespace ocm::widgets;
using namespace ocm::testsupport;

namespace {

// The sample file with some of its lines replaced: `changes` maps a line of
// the sample to its new text.
QByteArray sampleWith(const QList<QPair<QByteArray, QByteArray>> &changes)
{
    // Changes are applied in order to the bytes changed so far, so a later pair can also match
    // text that an earlier pair put in. The match includes the line break, which keeps "100" from
    // matching the start of "1000", but it isn't tied to the start of a line.
    QByteArray bytes = sampleOrreriumCfg();
    for (const auto &change : changes) {
        const QByteArray from = change.first + "\r\n";
        // Stops the whole run when a sample line is missing. Without this, a reworded sample would
        // silently turn a test case into the plain sample.
        if (!bytes.contains(from))
            qFatal("sample line not found: %s", change.first.constData());
        bytes.replace(from, change.second + "\r\n");
    }
    return bytes;
}

// Looks the widget up by object name so that data rows can choose a field by text. The result is
// null if no line edit under MainTab has that name.
QLineEdit *field(Ui::TMainForm *ui, const QString &name)
{
    return ui->MainTab->findChild<QLineEdit *>(name);
}

} // namespace

// Qt Test runs each private slot as a test. A slot ending in _data is run before the slot it is
// named after and supplies the rows that one fetches, so the two names must stay in step.
class TestMainTab : public QObject
{
    Q_OBJECT

private slots:
    void loadFillsTheTab();
    void savingUnchangedKeepsEveryByte();
    void editingEverySettingChangesOnlyItsLine();
    void scrollBarsFollowTheFile_data();
    void scrollBarsFollowTheFile();
    void rangeChecks_data();
    void rangeChecks();
    void onlyTheFirstFailureIsReported();
    void highlightGoesOnTypingOrClicking();
    void requiredTexts_data();
    void requiredTexts();
    void collectedDigitsMustBeReplaced();
    void changesMadeSinceLoadingAreKept();
    void encodingAndLineBreaksAreKept();
    void badFilesLoadWithoutHarm_data();
    void badFilesLoadWithoutHarm();
    void hugeLineSurvives();
    void unreadableFileAtSaving();
};

void TestMainTab::loadFillsTheTab()
{
    MainTabFixture f;
    Ui::TMainForm *ui = f.ui();
    // An empty log means that loading a good file shows the user nothing.
    QCOMPARE(f.seam().log(), QStringList());
    QCOMPARE(ui->EditDir1->text(), QStringLiteral("extras-standard"));
    QCOMPARE(ui->EditDir2->text(), QStringLiteral("extras"));
    // The sample lists only two extras directories, so the third field stays empty.
    QCOMPARE(ui->EditDir3->text(), QString());
    QCOMPARE(ui->Edit2->text(), QStringLiteral("100"));
    QCOMPARE(ui->Edit3->text(), QStringLiteral("100"));
    QVERIFY(ui->RadioButton1->isChecked());
    QVERIFY(!ui->RadioButton2->isChecked() && !ui->RadioButton3->isChecked());
    QCOMPARE(ui->EditScreenDir->text(), QString());
    QCOMPARE(ui->ComboBox1->currentIndex(), 0);
    QCOMPARE(ui->EditStartScript->text(), QStringLiteral("start.orx"));
    QCOMPARE(ui->EditDemoScript->text(), QStringLiteral("demo.orx"));
    // The file says 120.0; the field shows only the whole part.
    QCOMPARE(ui->Edit5->text(), QStringLiteral("120"));
    QCOMPARE(ui->ScrollBar1->value(), 120);
    QCOMPARE(ui->Edit1->text(), QStringLiteral("1.0"));
    // This bar counts in tenths: 1.0 in the file is position 10.
    QCOMPARE(ui->ScrollBar2->value(), 10);

    // Loading also fills the working copies in the state, with an empty string for the unused
    // third directory.
    const AppState &state = f.state();
    QVERIFY((state.extrasDirs == std::array<QString, 3>{"extras-standard", "extras", ""}));
    QCOMPARE(state.initScript, QStringLiteral("start.orx"));
    QCOMPARE(state.demoScript, QStringLiteral("demo.orx"));
}

void TestMainTab::savingUnchangedKeepsEveryByte()
{
    MainTabFixture f;
    QCOMPARE(f.save(), QStringList{SavedMessage});
    // Compares the entire file, so a change in spacing, comments or line breaks would fail here
    // too.
    QCOMPARE(f.cfgBytes(), sampleOrreriumCfg());
}

void TestMainTab::editingEverySettingChangesOnlyItsLine()
{
    MainTabFixture f;
    Ui::TMainForm *ui = f.ui();
    const QString mine = f.dir.filePath(QStringLiteral("mine"));
    QDir().mkpath(mine);

    // The answer has to be queued before the click, because the click is what asks for the folder.
    f.seam().folderAnswers << QDir::toNativeSeparators(mine);
    ui->ButtonDir3->click();
    // Typed keys are added to the text already there, so each field is emptied first. Typing also
    // passes through the field's key filtering, which setText() skips.
    ui->Edit2->clear();
    QTest::keyClicks(ui->Edit2, QStringLiteral("200"));
    ui->Edit3->clear();
    QTest::keyClicks(ui->Edit3, QStringLiteral("500"));
    ui->RadioButton3->click();
    ui->EditScreenDir->clear();
    QTest::keyClicks(ui->EditScreenDir, QStringLiteral("C:\\Shots"));
    ui->ComboBox1->setCurrentIndex(2);
    ui->EditStartScript->clear();
    QTest::keyClicks(ui->EditStartScript, QStringLiteral("scripts\\x.orx"));
    ui->EditDemoScript->clear();
    QTest::keyClicks(ui->EditDemoScript, QStringLiteral("d.orx"));
    // Only the bars are moved here. The values reach the file through the edits that follow them:
    // 200 is saved as 200.0, and 23 tenths as 2.3.
    ui->ScrollBar1->setValue(200);
    ui->ScrollBar2->setValue(23);

    QCOMPARE(f.save(), QStringList{SavedMessage});
    // Ten lines differ from the sample and the rest must match byte for byte. Paths are entered
    // with native separators but are written with forward slashes, so C:\Shots becomes C:/Shots.
    const QByteArray expected = sampleWith({
        {"  ExtrasDirectories [ \"extras-standard\" \"extras\" ]",
         "  ExtrasDirectories [ \"extras-standard\" \"extras\" \"" + mine.toUtf8() + "\" ]"},
        {"  OrbitPathSamplePoints  100", "  OrbitPathSamplePoints  200"},
        {"  RingSystemSections     100", "  RingSystemSections     500"},
        {"  Cursor           \"crosshair\"", "  Cursor           \"arrow\""},
        {"  ScriptScreenshotDirectory \"\"", "  ScriptScreenshotDirectory \"C:/Shots\""},
        {"  ScriptSystemAccessPolicy \"ask\"", "  ScriptSystemAccessPolicy \"deny\""},
        {"  InitScript \"start.orx\"", "  InitScript \"scripts/x.orx\""},
        {"  DemoScript \"demo.orx\"", "  DemoScript \"d.orx\""},
        {"  RotateAcceleration 120.0", "  RotateAcceleration 200.0"},
        {"  MouseRotationSensitivity 1.0", "  MouseRotationSensitivity 2.3"},
    });
    QCOMPARE(f.cfgBytes(), expected);

    // The working copies follow the saved fields.
    QCOMPARE(f.state().screenDir, QStringLiteral("C:\\Shots"));
    // The state keeps the native separators of the field, unlike the file.
    QCOMPARE(f.state().extrasDirs[2], QDir::toNativeSeparators(mine));

    // A second save without changes gives the same bytes.
    QCOMPARE(f.save(), QStringList{SavedMessage});
    // Saving again must not add the third directory a second time or convert a value twice.
    QCOMPARE(f.cfgBytes(), expected);
}

// Each row gives the two lines in the file, the texts and bar positions expected after loading,
// and the outcome of saving at once. Moving a bar rewrites its field, so a value that moves the
// bar comes back rounded or limited, while one that leaves the bar in place keeps its text. The
// bars start at 5 and 0.
void TestMainTab::scrollBarsFollowTheFile_data()
{
    QTest::addColumn<QByteArray>("rotation");
    QTest::addColumn<QByteArray>("mouse");
    QTest::addColumn<QString>("edit5");
    QTest::addColumn<int>("bar1");
    QTest::addColumn<QString>("edit1");
    QTest::addColumn<int>("bar2");
    QTest::addColumn<QString>("saveLog");
    QTest::addColumn<QByteArray>("savedRotation"); // empty: the file stays as it was

    // 2.55 is 25.5 tenths, which is cut to position 25, and the moved bar then rewrites the field
    // as 2.5.
    QTest::newRow("fraction cut, mouse rounded down")
        << QByteArray("  RotateAcceleration 120.5") << QByteArray("  MouseRotationSensitivity 2.55") << "120" << 120
        << "2.5" << 25 << SavedMessage << QByteArray("  RotateAcceleration 120.0");
    // 1000 is limited to the bar's maximum of 400, and 7.0, or 70 tenths, to 50. The fields then
    // take over the limited values, so the save succeeds.
    QTest::newRow("above the ranges") << QByteArray("  RotateAcceleration 1000.0")
                                      << QByteArray("  MouseRotationSensitivity 7.0") << "400" << 400 << "5.0" << 50
                                      << SavedMessage << QByteArray("  RotateAcceleration 400.0");
    // A position that does not change fires no reaction: the text read stays.
    QTest::newRow("design positions keep the texts read")
        << QByteArray("  RotateAcceleration 005.0") << QByteArray("  MouseRotationSensitivity 0.04") << "005" << 5
        << "0.04" << 0 << SavedMessage << QByteArray("  RotateAcceleration 005.0");
    // A whole number without a fraction is accepted, and saving adds the ".0".
    QTest::newRow("mouse zero") << QByteArray("  RotateAcceleration 5") << QByteArray("  MouseRotationSensitivity 0.0")
                                << "5" << 5 << "0.0" << 0 << SavedMessage << QByteArray("  RotateAcceleration 5.0");
    // 1 is limited to 5, where the bar already stands, so the field keeps its "1". The save then
    // refuses it, as it is below the minimum of 5.
    QTest::newRow("below the ranges") << QByteArray("  RotateAcceleration 1")
                                      << QByteArray("  MouseRotationSensitivity -3") << "1" << 5 << "-3" << 0
                                      << InvalidValue << QByteArray();
    // Text that can't be read as a number doesn't move the bar. "1,5" fails because of its comma,
    // but the message is about the rotation value.
    QTest::newRow("not numbers leave the bars")
        << QByteArray("  RotateAcceleration x") << QByteArray("  MouseRotationSensitivity 1,5") << "x" << 5 << "1,5"
        << 0 << "Exception: 'x' is not a valid integer value" << QByteArray();
}

void TestMainTab::scrollBarsFollowTheFile()
{
    QFETCH(QByteArray, rotation);
    QFETCH(QByteArray, mouse);
    QFETCH(QString, edit5);
    QFETCH(int, bar1);
    QFETCH(QString, edit1);
    QFETCH(int, bar2);
    QFETCH(QString, saveLog);
    QFETCH(QByteArray, savedRotation);

    const QByteArray cfg =
        sampleWith({{"  RotateAcceleration 120.0", rotation}, {"  MouseRotationSensitivity 1.0", mouse}});
    MainTabFixture f(cfg);
    Ui::TMainForm *ui = f.ui();
    QCOMPARE(ui->Edit5->text(), edit5);
    QCOMPARE(ui->ScrollBar1->value(), bar1);
    QCOMPARE(ui->Edit1->text(), edit1);
    QCOMPARE(ui->ScrollBar2->value(), bar2);

    QCOMPARE(f.save(), QStringList{saveLog});
    // An empty savedRotation marks a refused save. Otherwise the mouse line is expected to hold
    // the text shown in the field, so "0.04" is written back as it was read.
    if (savedRotation.isEmpty())
        QCOMPARE(f.cfgBytes(), cfg);
    else
        QCOMPARE(f.cfgBytes(),
                 sampleWith({{"  RotateAcceleration 120.0", savedRotation},
                             {"  MouseRotationSensitivity 1.0", "  MouseRotationSensitivity " + edit1.toLatin1()}}));
}

void TestMainTab::rangeChecks_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("highlighted");

    const QString notInteger = QStringLiteral("Exception: '%1' is not a valid integer value");
    // The limits are inclusive, and changing one in the program means changing it here.
    const struct
    {
        const char *name;
        int low, high;
    } ranges[] = {{"Edit2", 80, 400}, {"Edit3", 100, 2000}, {"Edit5", 5, 400}};
    for (const auto &r : ranges) {
        // Tests both sides of each limit. For Edit2 the values 79 and 401 are refused, 80 and 400
        // saved.
        for (const int v : {r.low - 1, r.low, r.high, r.high + 1}) {
            const bool ok = v >= r.low && v <= r.high;
            QTest::addRow("%s %d", r.name, v)
                << r.name << QString::number(v) << (ok ? SavedMessage : InvalidValue) << !ok;
        }
        // An empty field counts as out of range and is highlighted, whereas letters raise the
        // conversion message and leave the field without a highlight.
        QTest::addRow("%s empty", r.name) << r.name << QString() << InvalidValue << true;
        QTest::addRow("%s pasted letters", r.name) << r.name << "1a" << notInteger.arg("1a") << false;
    }
    // This exceeds 2147483647, the largest 32-bit signed value, so it is reported as not being an
    // integer instead of as out of range.
    QTest::newRow("Edit2 beyond 32 bits") << "Edit2"
                                          << "99999999999" << notInteger.arg("99999999999") << false;
}

void TestMainTab::rangeChecks()
{
    QFETCH(QString, name);
    QFETCH(QString, value);
    QFETCH(QString, message);
    QFETCH(bool, highlighted);

    MainTabFixture f;
    QLineEdit *edit = field(f.ui(), name);
    QVERIFY(edit);
    // setText() gets "1a" into the field, as a paste would. The other fields keep valid sample
    // values, so only this one can cause a refusal.
    edit->setText(value);
    QCOMPARE(f.save(), QStringList{message});
    QCOMPARE(widgets::hasErrorHighlight(edit), highlighted);
    if (message != SavedMessage) {
        QCOMPARE(f.cfgBytes(), sampleOrreriumCfg());
        return;
    }
    // The spaces between key and value belong to the expected line, since saving must keep the
    // alignment.
    QByteArray line;
    if (name == QLatin1String("Edit2"))
        line = "  OrbitPathSamplePoints  " + value.toLatin1();
    else if (name == QLatin1String("Edit3"))
        line = "  RingSystemSections     " + value.toLatin1();
    else
        line = "  RotateAcceleration " + value.toLatin1() + ".0";
    // Cuts the value off after the last space, leaving for example "  RotateAcceleration ".
    // Finding that exactly once shows that the old line was replaced and no second one added.
    const QByteArray key = line.left(line.lastIndexOf(' ') + 1);
    QVERIFY(f.cfgBytes().contains("\r\n" + line + "\r\n"));
    QCOMPARE(f.cfgBytes().count(key), 1);
}

void TestMainTab::onlyTheFirstFailureIsReported()
{
    MainTabFixture f;
    Ui::TMainForm *ui = f.ui();
    // Three faults at once: Edit3 is below 100, Edit5 is below 5 and the init script is empty.
    ui->Edit3->setText(QStringLiteral("1"));
    ui->Edit5->setText(QStringLiteral("1"));
    ui->EditStartScript->clear();
    QCOMPARE(f.save(), QStringList{InvalidValue});
    QVERIFY(widgets::hasErrorHighlight(ui->Edit3));
    QVERIFY(!widgets::hasErrorHighlight(ui->Edit5));

    // With Edit3 valid again, the script is reported although Edit5 still holds 1. The script
    // check therefore comes before the one for Edit5.
    ui->Edit3->setText(QStringLiteral("100"));
    QCOMPARE(f.save(), QStringList{QStringLiteral("Error: The 'Init script' must be specified!")});
    QVERIFY(!widgets::hasErrorHighlight(ui->Edit5));
    QCOMPARE(f.cfgBytes(), sampleOrreriumCfg());
}

void TestMainTab::highlightGoesOnTypingOrClicking()
{
    MainTabFixture f;
    Ui::TMainForm *ui = f.ui();
    ui->Edit3->setText(QStringLiteral("99"));
    QCOMPARE(f.save(), QStringList{InvalidValue});
    QVERIFY(widgets::hasErrorHighlight(ui->Edit3));
    // Any accepted key removes the highlight, even before the value is checked again by a save.
    QTest::keyClick(ui->Edit3, Qt::Key_9);
    QVERIFY(!widgets::hasErrorHighlight(ui->Edit3));

    // Edit3 is given a valid value so that the next save gets as far as Edit5, where 401 is one
    // too many.
    ui->Edit5->setText(QStringLiteral("401"));
    ui->Edit3->setText(QStringLiteral("999"));
    QCOMPARE(f.save(), QStringList{InvalidValue});
    QVERIFY(widgets::hasErrorHighlight(ui->Edit5));
    // A click is enough; the text is still 401 and would be refused again.
    QTest::mouseClick(ui->Edit5, Qt::LeftButton);
    QVERIFY(!widgets::hasErrorHighlight(ui->Edit5));

    // A dropped key changes nothing, so the highlight stays.
    ui->Edit2->setText(QStringLiteral("79"));
    QCOMPARE(f.save(), QStringList{InvalidValue});
    // Edit5 still holds 401 here, but Edit2 is checked earlier and so takes the highlight.
    QTest::keyClick(ui->Edit2, Qt::Key_A);
    QVERIFY(widgets::hasErrorHighlight(ui->Edit2));
    QCOMPARE(ui->Edit2->text(), QStringLiteral("79"));
}

// An empty `emptied` leaves all fields as loaded, and an empty `saved` means that the file must
// stay equal to `cfg`.
void TestMainTab::requiredTexts_data()
{
    QTest::addColumn<QByteArray>("cfg");
    QTest::addColumn<QString>("emptied");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QByteArray>("saved");

    QTest::newRow("empty list") << sampleWith(
        {{"  ExtrasDirectories [ \"extras-standard\" \"extras\" ]", "  ExtrasDirectories [ ]"}})
                                << QString() << "Error: Invalid addons folder! The first field must be specified."
                                << QByteArray();
    QTest::newRow("init script required") << sampleOrreriumCfg() << "EditStartScript"
                                          << "Error: The 'Init script' must be specified!" << QByteArray();
    QTest::newRow("demo script required") << sampleOrreriumCfg() << "EditDemoScript"
                                          << "Error: The 'Demo script' must be specified!" << QByteArray();
    // Without an active line for the script, an empty field is fine and
    // nothing is written for it.
    const QByteArray noInit = sampleWith({{"  InitScript \"start.orx\"", "# InitScript \"start.orx\""}});
    QTest::newRow("no init line") << noInit << "EditStartScript" << SavedMessage << noInit;
    // The key alone makes the script required, even though the line has no quoted value to
    // replace.
    const QByteArray noDemo = sampleWith({{"  DemoScript \"demo.orx\"", "  DemoScript"}});
    QTest::newRow("demo line without quotes") << noDemo << "EditDemoScript"
                                              << "Error: The 'Demo script' must be specified!" << QByteArray();
    const QByteArray screenshot =
        sampleWith({{"  ScriptScreenshotDirectory \"\"", "  ScriptScreenshotDirectory \"x\""}});
    // Clearing the directory turns "x" into "", which is the sample's own line, so the result is
    // the plain sample.
    QTest::newRow("screenshot may be empty") << screenshot << "EditScreenDir" << SavedMessage << sampleOrreriumCfg();
}

void TestMainTab::requiredTexts()
{
    QFETCH(QByteArray, cfg);
    QFETCH(QString, emptied);
    QFETCH(QString, message);
    QFETCH(QByteArray, saved);

    MainTabFixture f(cfg);
    if (!emptied.isEmpty())
        field(f.ui(), emptied)->clear();
    QCOMPARE(f.save(), QStringList{message});
    QCOMPARE(f.cfgBytes(), saved.isEmpty() ? cfg : saved);
}

void TestMainTab::collectedDigitsMustBeReplaced()
{
    // A commented and an active orbit line: the field shows the digits of both
    // (too long for typing, but shown whole), the save refuses them until a
    // valid number is entered, then both lines become the same active line.
    const QByteArray cfg =
        sampleWith({{"  OrbitPathSamplePoints  100", "#  OrbitPathSamplePoints  200\r\n  OrbitPathSamplePoints  100"},
                    {"  RingSystemSections     100", "RingSystemSections     300 # 2000 at most"}});
    MainTabFixture f(cfg);
    Ui::TMainForm *ui = f.ui();
    // The digits of both lines are joined in file order: 200 and 100 give 200100.
    QCOMPARE(ui->Edit2->text(), QStringLiteral("200100"));
    // Digits in the trailing comment are collected as well, so 300 and 2000 give 3002000.
    QCOMPARE(ui->Edit3->text(), QStringLiteral("3002000"));
    // Both numbers fit in 32 bits, so this is a range refusal and not a conversion message.
    QCOMPARE(f.save(), QStringList{InvalidValue});
    QCOMPARE(f.cfgBytes(), cfg);

    ui->Edit2->clear();
    QTest::keyClicks(ui->Edit2, QStringLiteral("150"));
    ui->Edit3->setText(QStringLiteral("300"));
    QCOMPARE(f.save(), QStringList{SavedMessage});
    // The unindented rings line is read but never rewritten.
    QCOMPARE(
        f.cfgBytes(),
        sampleWith({{"  OrbitPathSamplePoints  100", "  OrbitPathSamplePoints  150\r\n  OrbitPathSamplePoints  150"},
                    {"  RingSystemSections     100", "RingSystemSections     300 # 2000 at most"}}));
}

void TestMainTab::changesMadeSinceLoadingAreKept()
{
    MainTabFixture f;
    const QByteArray edited = sampleWith({{"  FaintestVisibleMagnitude 6.0", "  FaintestVisibleMagnitude 7.5"},
                                          {"  Cursor           \"crosshair\"", "  Cursor           \"arrow\""}});
    // Writes to the file after the fixture has loaded it, as another program would.
    writeFile(f.cfg, edited);
    f.ui()->RadioButton2->click();
    // Asked first whether to save over the outside change; Yes.
    f.harness->seam.answers = {true};
    const QStringList log = f.save();
    QCOMPARE(log.size(), 2);
    QVERIFY2(log[0].startsWith(QStringLiteral("Question: These files were changed by another program")),
             qPrintable(log[0]));
    QVERIFY2(log[0].contains(QDir::toNativeSeparators(f.cfg)), qPrintable(log[0]));
    QCOMPARE(log[1], SavedMessage);
    // The magnitude is not on the tab, so the outside value 7.5 survives. The cursor is on the
    // tab, so the choice made there wins over the outside "arrow".
    QCOMPARE(f.cfgBytes(),
             sampleWith({{"  FaintestVisibleMagnitude 6.0", "  FaintestVisibleMagnitude 7.5"},
                         {"  Cursor           \"crosshair\"", "  Cursor           \"inverting crosshair\""}}));
}

void TestMainTab::encodingAndLineBreaksAreKept()
{
    // Starts the file with a UTF-8 byte order mark, which must still be there after saving.
    QByteArray cfg = "\xEF\xBB\xBF" + sampleOrreriumCfg();
    cfg.replace("\r\n", "\n");
    // Puts a two-byte character into a comment line that saving doesn't edit, to check that
    // untouched text keeps its encoding too.
    cfg.replace("# Orrerium main", "# Orr\xC3\xA9rium main");
    MainTabFixture f(cfg);
    f.ui()->EditDemoScript->setText(QString::fromUtf8("d\xC3\xA9mo.orx"));
    QCOMPARE(f.save(), QStringList{SavedMessage});
    QByteArray expected = cfg;
    // Saving writes CRLF throughout, although the loaded file had bare LF. The plain replacement
    // works because no CR is left in `cfg` at this point.
    expected.replace("\n", "\r\n");
    expected.replace("DemoScript \"demo.orx\"", "DemoScript \"d\xC3\xA9mo.orx\"");
    QCOMPARE(f.cfgBytes(), expected);
}

void TestMainTab::badFilesLoadWithoutHarm_data()
{
    QTest::addColumn<QByteArray>("cfg");

    QByteArray garbage(64 * 1024, '\0');
    // The fixed seed gives the same bytes on each run, so a failure can be repeated.
    QRandomGenerator random(42);
    for (char &c : garbage)
        c = char(random.bounded(256));
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("garbage") << garbage;
    // A well-formed file with none of the keys that the tab reads.
    QTest::newRow("no keys") << crlf({"Configuration", "{", "  StarTextures \"stars.png\"", "}"});
}

void TestMainTab::badFilesLoadWithoutHarm()
{
    QFETCH(QByteArray, cfg);
    MainTabFixture f(cfg);
    Ui::TMainForm *ui = f.ui();
    QCOMPARE(f.seam().log(), QStringList());
    QCOMPARE(ui->EditDir1->text(), QString());
    QCOMPARE(ui->Edit2->text(), QString());
    QVERIFY(!ui->RadioButton1->isChecked() && !ui->RadioButton2->isChecked() && !ui->RadioButton3->isChecked());
    // -1 means that no entry is selected, as opposed to index 0, which stands for "ask".
    QCOMPARE(ui->ComboBox1->currentIndex(), -1);
    QCOMPARE(ui->ScrollBar1->value(), 5);
    QCOMPARE(ui->ScrollBar2->value(), 0);

    // Every number valid, but the first extras directory can never be given:
    // the save is refused and the file stays as it was.
    ui->Edit2->setText(QStringLiteral("100"));
    ui->Edit3->setText(QStringLiteral("100"));
    ui->Edit5->setText(QStringLiteral("100"));
    QCOMPARE(f.save(), QStringList{QStringLiteral("Error: Invalid addons folder! The first field must be specified.")});
    QCOMPARE(f.cfgBytes(), cfg);
}

void TestMainTab::hugeLineSurvives()
{
    // 50 MB on one line, half of it digits after the orbit key, before the
    // usual settings.
    QByteArray huge =
        "# " + QByteArray(25 * 1024 * 1024, 'x') + " OrbitPathSamplePoints  " + QByteArray(25 * 1024 * 1024, '7');
    const QByteArray cfg = huge + "\r\n" + sampleOrreriumCfg();
    // Frees this copy of the 50 MB before the fixture loads the file; `cfg` has its own.
    huge.clear();
    MainTabFixture f(cfg);
    Ui::TMainForm *ui = f.ui();
    QCOMPARE(f.seam().log(), QStringList());
    // Only the start is checked, because the digits of the later, normal orbit line are collected
    // behind the sevens.
    QVERIFY(ui->Edit2->text().startsWith(QStringLiteral("777")));
    QCOMPARE(ui->EditStartScript->text(), QStringLiteral("start.orx"));
    const QStringList log = f.save();
    QCOMPARE(log.size(), 1);
    QVERIFY(log.first().startsWith(QStringLiteral("Exception: '777")));
    QVERIFY(log.first().endsWith(QStringLiteral("7' is not a valid integer value")));

    // The huge line has no orbit key with leading spaces, so it is kept.
    ui->Edit2->setText(QStringLiteral("100"));
    // 100 is also the value in the sample's orbit line, so a successful save must give back the
    // same bytes.
    QCOMPARE(f.save(), QStringList{SavedMessage});
    QVERIFY(f.cfgBytes() == cfg);
}

void TestMainTab::unreadableFileAtSaving()
{
    MainTabFixture f;
    // A directory under the file's name makes reading fail without relying on file permissions.
    QVERIFY(QFile::remove(f.cfg));
    QVERIFY(QDir().mkdir(f.cfg));
    f.ui()->Edit2->setText(QStringLiteral("200"));
    const QStringList log = f.save();
    QCOMPARE(log.size(), 1);
    QVERIFY2(log.first().startsWith(QStringLiteral("Exception: ")), qPrintable(log.first()));
    QVERIFY2(log.first().contains(QDir::toNativeSeparators(f.cfg)), qPrintable(log.first()));
    QVERIFY(QFileInfo(f.cfg).isDir());
    // The failed save must leave the directory empty and put no file whose name starts with
    // orrerium.cfg beside it.
    QCOMPARE(QDir(f.cfg).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    QCOMPARE(QDir(f.dir.path()).entryList({QStringLiteral("orrerium.cfg*")}, QDir::Files), QStringList());
}

// The tests use widgets and so need the QApplication that this macro creates. The moc include
// after it is required because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(TestMainTab)
#include "tst_maintab.moc"
