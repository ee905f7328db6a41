// The Lua tab through the main window: how it is shaped for each Lua tools
// variant, what it loads, and what its Save button writes to disk.
#include "ui_tmainform.h"

#include <QtTest>
#include <QtWidgets>

#include "support/formharness.h"
#include "support/sample.h"
#include "support/sample_lua.h"
#include "widgets/highlight.h"

using namespace ocm;
using namespace ocm::files;
using namespace ocm::model;
using namespace ocm::widgets;
using namespace ocm::testsupport;

namespace {

// Indexed by the variant number used all through this file: 0 none, 1 Kestrel v2, 2 Kestrel v1, 3
// Atlas beta 8, 4 Atlas beta 9. Entry 0 only keeps the numbers in step, and both Atlas versions
// share one key.
const char *const kShowKeys[] = {"", "show_lua_kestrel_tools_v2 = ", "show_lua_kestrel_tools = ",
                                 "show_lua_atlas_tools = ", "show_lua_atlas_tools = "};

// Every control the tab may disable, in the order the tab lists them.
const QStringList kLuaControls{"CheckBox4",  "CheckBox5",  "CheckBox6", "CheckBox11", "CheckBox12",
                               "CheckBox7",  "CheckBox13", "CheckBox8", "CheckBox63", "CheckBox14",
                               "CheckBox15", "CheckBox16", "ComboBox2", "Edit4",      "BitBtn3"};

// The twelve checkboxes in tab order.
QList<QCheckBox *> checkBoxes(Ui::TMainForm *ui)
{
    // The tests compare ticks by position, so a change of order here means changing every expected
    // list. Position 8 is CheckBox63, the asteroid belt, the one tick that comes from the
    // catalogue and not from config.lua.
    return {ui->CheckBox4,  ui->CheckBox5, ui->CheckBox6,  ui->CheckBox11, ui->CheckBox12, ui->CheckBox7,
            ui->CheckBox13, ui->CheckBox8, ui->CheckBox63, ui->CheckBox14, ui->CheckBox15, ui->CheckBox16};
}

// Reads the ticks of disabled boxes too; the tests rely on this for Kestrel v2, where most of the
// boxes are disabled but still loaded.
QList<bool> checked(Ui::TMainForm *ui)
{
    QList<bool> out;
    for (const QCheckBox *box : checkBoxes(ui))
        out << box->isChecked();
    return out;
}

// A byte literal that may hold NULs.
template<size_t N> QByteArray bytes(const char (&literal)[N])
{
    // N counts the closing NUL of the literal, hence N - 1. Without the explicit length QByteArray
    // would stop at the first NUL, and a literal that begins with \x00 would come out empty.
    return QByteArray(literal, qsizetype(N - 1));
}

// Finds the tab by its page, so the order of the tabs does not matter.
QString tabCaption(Ui::TMainForm *ui)
{
    return ui->PageControl1->tabText(ui->PageControl1->indexOf(ui->LuaTab));
}

// A config.lua with lines in every form the rules treat specially; LF line
// ends and a comment in a single-byte code page.
QByteArray trickyConfig(int variant)
{
    // \xE9 alone is not valid UTF-8 here, so the line survives a save only if the bytes are
    // carried through undecoded. The escape ends at "g", which is not a hex digit.
    QByteArray text = "-- Lua tools: r\xE9glages\n";
    text += QByteArray(kShowKeys[variant]) + "true -- open at start\n";
    // How these lines load, as saveWritesEveryLine expects: leading spaces do no harm, but the tab
    // before enable_virtual_pad and the comment after enable_coordinates make both read as off.
    // The show line above is read as on despite its comment, and the duration gives 12. The blank
    // line after cDisplFill matters too: a save with a colour scheme writes its third line there.
    text += "  enable_info = true\n"
            "enable_coordinates = true -- yes\n"
            "enable_magnification = false\n"
            "-- enable_magnification = true\n"
            "enable_HR = true\n"
            "enable_Kepler_param = false\n"
            "\tenable_virtual_pad = true\n"
            "enable_compass = true\n"
            "show_local_time = false\n"
            "  center_compass = true\n"
            "alt_azimuthal_mode = true\n"
            "  date_format = \"month/day/year\"\n"
            "custom_goto_duration = 12 -- seconds\n"
            " cFrameFill = {0.2, 0.4 , 0.3, 0.4}\n"
            " cDisplFill = {0, 0.3, 0.7, 0.4}\n"
            "\n"
            "font_name = \"sans\"\n";
    return text;
}

} // namespace

// Every test lays out its own installation, then builds FormHarness and calls show(), which loads
// the tab. The files must be in place before that. Changes are made on the controls,
// BitBtn3Click() saves them, and the results are read from config.lua and from the asteroid belt
// catalogue, two files that the save writes one after the other.
class TestLuaTab : public QObject
{
    Q_OBJECT

private slots:
    void shaping_data();
    void shaping();
    void saveWritesEveryLine_data();
    void saveWritesEveryLine();
    void gotoDurationCheck_data();
    void gotoDurationCheck();
    void colourBlockPastTheEnd();
    void missingAsteroidBelt();
    void damagedConfig_data();
    void damagedConfig();
};

void TestLuaTab::shaping_data()
{
    QTest::addColumn<int>("variant"); // 0: none installed
    QTest::addColumn<QString>("caption");
    // Whether the colour scheme group is shown; the height of its surrounding box goes with it.
    QTest::addColumn<bool>("schemes");
    QTest::addColumn<QString>("notice"); // Label11 text, empty when hidden
    QTest::addColumn<QStringList>("disabled");

    // The leading blanks belong to the label's text and are compared exactly, 50 here and 22 in
    // the other notice.
    const QString notFound = QString(50, QLatin1Char(' ')) + QStringLiteral("Lua Tools not found!");
    const QString limitedNotice =
        QString(22, QLatin1Char(' ')) + QStringLiteral("In Lua Kestrel Tools v1.5/2.0 some parameters are not used.");

    // All fifteen controls are disabled, the Save button among them, so the user cannot start a
    // save without tools.
    QTest::newRow("none") << 0 << "Lua Tools" << false << notFound << kLuaControls;
    // Nine of the twelve checkboxes are disabled. CheckBox4, CheckBox63 and CheckBox14 stay
    // usable, as do the date format, the duration and Save.
    QTest::newRow("Kestrel v2") << 1 << "Lua Kestrel Tools v1.5/2.0" << true << limitedNotice
                                << QStringList{"CheckBox5",  "CheckBox6", "CheckBox11", "CheckBox12", "CheckBox7",
                                               "CheckBox13", "CheckBox8", "CheckBox15", "CheckBox16"};
    QTest::newRow("Kestrel v1") << 2 << "Lua Kestrel Tools v1.0" << true << QString() << QStringList{};
    QTest::newRow("Atlas beta 8") << 3 << "Lua Atlas Tools v1.2 beta 8" << false << QString() << QStringList{};
    QTest::newRow("Atlas beta 9") << 4 << "Lua Atlas Tools v1.2 beta 9" << false << QString() << QStringList{};
}

void TestLuaTab::shaping()
{
    QFETCH(int, variant);
    QFETCH(QString, caption);
    QFETCH(bool, schemes);
    QFETCH(QString, notice);
    QFETCH(QStringList, disabled);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    makeInstallation(dir.path());
    makeDemoLuaTools(dir.path(), variant);
    FormHarness h(dir.path());
    h.show();
    Ui::TMainForm *ui = h.ui();
    // Missing tools are no error: the tab shows its notice, but no box appears for variant 0
    // either.
    QCOMPARE(h.seam.log(), QStringList{});

    QCOMPARE(tabCaption(ui), caption);
    // The box is 120 pixels lower where the colour schemes are hidden.
    QCOMPARE(ui->GroupBox8->height(), schemes ? 281 : 161);
    // isHidden() asks for the widget's own state. isVisible() would also be false when the Lua tab
    // is not the current page.
    QCOMPARE(!ui->RadioGroup1->isHidden(), schemes);
    QCOMPARE(!ui->Label11->isHidden(), !notice.isEmpty());
    if (!notice.isEmpty())
        QCOMPARE(ui->Label11->text(), notice);
    QCOMPARE(!ui->Label12->isHidden(), variant == 0);
    QCOMPARE(!ui->Label14->isHidden(), variant == 0);
    for (const QString &name : kLuaControls) {
        const QWidget *control = h.form->findChild<QWidget *>(name);
        QVERIFY2(control, qPrintable(name));
        // Checked in both directions: a listed control must be disabled and an unlisted one
        // enabled. The QVERIFY2 above catches a misspelt name before the pointer is used.
        QVERIFY2(control->isEnabled() == !disabled.contains(name), qPrintable(name));
    }

    if (variant == 0) {
        // Nothing read: the start state stays.
        QCOMPARE(h.form->luaToolsFolder(), QString());
        QCOMPARE(checked(ui), QList<bool>(12, false));
        // -1 means that no entry is selected.
        QCOMPARE(ui->ComboBox2->currentIndex(), -1);
        QCOMPARE(ui->Edit4->text(), QString());
        QCOMPARE(ui->RadioGroup1->itemIndex(), -1);
        QCOMPARE(ui->CheckBox16->text(), QStringLiteral("Alt-azimuth mode disabled"));
        // The values below come from the sample files, which exist only for variants 1 to 4.
        return;
    }

    // The sample's values, disabled checkboxes included; the colour scheme
    // is read also where it is hidden.
    QCOMPARE(checked(ui), (QList<bool>{true, true, false, false, false, true, false, true, false, true, false, false}));
    // Kestrel and Atlas give the same values: the variant shapes the tab but does not change what
    // is read.
    QCOMPARE(ui->ComboBox2->currentIndex(), 1);
    QCOMPARE(ui->Edit4->text(), QStringLiteral("5"));
    QCOMPARE(ui->RadioGroup1->itemIndex(), 1);
    QCOMPARE(ui->CheckBox16->text(), QStringLiteral("Alt-azimuth mode disabled"));
}

void TestLuaTab::saveWritesEveryLine_data()
{
    QTest::addColumn<int>("variant");
    // The nine disabled boxes still hold loaded values, and the save writes them back like the
    // others.
    QTest::newRow("Kestrel v2, settings disabled but saved") << 1;
    QTest::newRow("Kestrel v1") << 2;
    // For the Atlas versions the scheme group is hidden, yet its selection is loaded, changed and
    // saved here.
    QTest::newRow("Atlas beta 8, hidden colour scheme") << 3;
    QTest::newRow("Atlas beta 9") << 4;
}

void TestLuaTab::saveWritesEveryLine()
{
    QFETCH(int, variant);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    makeInstallation(dir.path());
    // The catalogue starts with the belt off, so the tick set below has something to change.
    makeLuaTools(dir.path(), variant, {trickyConfig(variant), true, sampleAsteroidBelt(false)});
    FormHarness h(dir.path());
    h.show();
    Ui::TMainForm *ui = h.ui();
    QCOMPARE(h.seam.log(), QStringList{});

    // Position 2, enable_coordinates, and position 6, enable_virtual_pad, are off although their
    // lines say true; trickyConfig() shows why. Position 0 is on despite the comment behind its
    // value.
    QCOMPARE(checked(ui), (QList<bool>{true, true, false, false, true, false, false, true, false, false, true, true}));
    QCOMPARE(ui->CheckBox16->text(), QStringLiteral("Alt-azimuth mode enabled"));
    QCOMPARE(ui->ComboBox2->currentIndex(), 2);
    QCOMPARE(ui->Edit4->text(), QStringLiteral("12"));
    // Scheme 2 is recognised from the colour lines, here the cFrameFill line with 0.2, 0.4, 0.3.
    QCOMPARE(ui->RadioGroup1->itemIndex(), 2);

    ui->CheckBox4->setChecked(false);
    // enable_coordinates was read as off, so without this tick the save would write false in place
    // of the file's true. enable_virtual_pad is left alone and does come out as false.
    ui->CheckBox6->setChecked(true);
    ui->CheckBox63->setChecked(true);
    ui->CheckBox14->setChecked(true);
    ui->ComboBox2->setCurrentIndex(0);
    // The text is saved as typed: 007 passes as the number 7 but reaches the file with its zeros.
    ui->Edit4->setText(QStringLiteral("007"));
    ui->RadioGroup1->setItemIndex(1);
    h.form->BitBtn3Click();

    QCOMPARE(h.seam.log(), QStringList{"Information: Settings were saved successfully!"});
    // Line ends become CRLF throughout, while the comment line keeps its single-byte character.
    QByteArray expected = "-- Lua tools: r\xE9glages\r\n";
    expected += QByteArray(kShowKeys[variant]) + "false\r\n";
    // Rewritten lines lose their indentation and trailing comments. The commented-out
    // enable_magnification line is rewritten as well, so the key appears twice. The colour scheme
    // covers three lines counted from cFrameFill, which is why cPanelFill stands where the blank
    // line was. font_name is no setting of this tab and stays as it is.
    expected += crlf({
        "enable_info = true",
        "enable_coordinates = true",
        "enable_magnification = false",
        "enable_magnification = false",
        "enable_HR = true",
        "enable_Kepler_param = false",
        "enable_virtual_pad = false",
        "enable_compass = true",
        "show_local_time = true",
        "center_compass = true",
        "alt_azimuthal_mode = true",
        "date_format = \"country_default\"",
        "custom_goto_duration = 007",
        " cFrameFill = {0, 0 , 0.5, 0.4}",
        " cDisplFill = {0, 0.5, 0.5, 0.4}",
        " cPanelFill = {0.05, 0.1 , 0.1, 0.9}",
        "font_name = \"sans\"",
    });
    QCOMPARE(readFile(configLuaFile(dir.path(), variant)), expected);
    // The belt's tick goes to the catalogue and leaves no line in config.lua.
    QCOMPARE(readFile(asteroidBeltFile(dir.path(), variant)), sampleAsteroidBelt(true));
}

void TestLuaTab::gotoDurationCheck_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QStringList>("log");

    // There are three outcomes: saved, refused as out of range or empty, and an exception for text
    // that cannot be turned into an integer.
    const QStringList saved{"Information: Settings were saved successfully!"};
    const QStringList invalid{"Error: Invalid value!"};
    // 0 and 20 are the ends of the accepted range; 21 and -1 lie just outside it.
    QTest::newRow("0") << "0" << true << saved;
    QTest::newRow("20") << "20" << true << saved;
    QTest::newRow("21") << "21" << false << invalid;
    // An empty field gets the same message as a wrong number, not the exception for unreadable
    // text.
    QTest::newRow("empty") << "" << false << invalid;
    QTest::newRow("negative") << "-1" << false << invalid;
    QTest::newRow("pasted text") << "abc" << false << QStringList{"Exception: 'abc' is not a valid integer value"};
    // Digits only, but far above 2147483647, the largest 32-bit integer, so it fails as "abc"
    // does.
    QTest::newRow("too big for a number")
        << "99999999999" << false << QStringList{"Exception: '99999999999' is not a valid integer value"};
}

void TestLuaTab::gotoDurationCheck()
{
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    QFETCH(QStringList, log);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    makeInstallation(dir.path());
    makeLuaTools(dir.path(), 2);
    const QByteArray before = readFile(configLuaFile(dir.path(), 2));
    FormHarness h(dir.path());
    h.show();
    Ui::TMainForm *ui = h.ui();
    QCOMPARE(h.seam.log(), QStringList{});

    // One change for each file: this tick belongs to config.lua, the next to the catalogue. The
    // checks below can therefore tell which of the two was written.
    ui->CheckBox5->setChecked(false);
    ui->CheckBox63->setChecked(true);
    ui->Edit4->setText(text);
    h.form->BitBtn3Click();

    QCOMPARE(h.seam.log(), log);
    // The catalogue is written before the check, whatever its outcome.
    QCOMPARE(readFile(asteroidBeltFile(dir.path(), 2)), sampleAsteroidBelt(true));
    const QByteArray after = readFile(configLuaFile(dir.path(), 2));
    if (accepted) {
        // The line breaks on both sides pin the whole line, so nothing may follow the value.
        QVERIFY(after.contains("\r\nenable_info = false\r\n"));
        QVERIFY(after.contains("\r\ncustom_goto_duration = " + text.toLatin1() + "\r\n"));
    } else {
        // Byte for byte the old file: a refused duration also holds back the enable_info change.
        QCOMPARE(after, before);
    }
    // Only a refused number is highlighted; a text that is not a number at all
    // is not.
    QCOMPARE(widgets::hasErrorHighlight(ui->Edit4), log == QStringList{"Error: Invalid value!"});
}

void TestLuaTab::colourBlockPastTheEnd()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    makeInstallation(dir.path());
    // Only cDisplFill follows cFrameFill. A scheme needs a third line after it, and the file ends
    // before that.
    const QByteArray config = crlf({"enable_info = true", "custom_goto_duration = 3",
                                    " cFrameFill = {0.4, 0.3, 0.6, 0.4}", " cDisplFill = {0, 0.5, 0.5, 0.4}"});
    makeLuaTools(dir.path(), 3, {config, true, sampleAsteroidBelt(false)});
    FormHarness h(dir.path());
    h.show();
    Ui::TMainForm *ui = h.ui();
    QCOMPARE(h.seam.log(), QStringList{});
    // Loading does not need the missing line: scheme 3 is recognised all the same.
    QCOMPARE(ui->RadioGroup1->itemIndex(), 3);

    ui->CheckBox5->setChecked(false);
    ui->CheckBox63->setChecked(true);
    h.form->BitBtn3Click();

    QCOMPARE(h.seam.boxes.size(), 1);
    QCOMPARE(h.seam.boxes[0].kind, ScriptedSeam::Kind::Exception);
    QVERIFY2(h.seam.boxes[0].text.contains(QLatin1String("config.lua")), qPrintable(h.seam.boxes[0].text));
    // The exception comes before anything is written to config.lua, so the changed enable_info is
    // not there either.
    QCOMPARE(readFile(configLuaFile(dir.path(), 3)), config);
    // The catalogue is saved first and keeps its change although the save as a whole fails.
    QCOMPARE(readFile(asteroidBeltFile(dir.path(), 3)), sampleAsteroidBelt(true));

    // Without a colour scheme chosen the same file saves.
    ui->RadioGroup1->setItemIndex(-1);
    h.seam.clear();
    h.form->BitBtn3Click();
    QCOMPARE(h.seam.log(), QStringList{"Information: Settings were saved successfully!"});
    // With no scheme selected the colour lines are left as they were, and the enable_info change
    // that failed before now goes through.
    QCOMPARE(readFile(configLuaFile(dir.path(), 3)),
             crlf({"enable_info = false", "custom_goto_duration = 3", " cFrameFill = {0.4, 0.3, 0.6, 0.4}",
                   " cDisplFill = {0, 0.5, 0.5, 0.4}"}));
}

void TestLuaTab::missingAsteroidBelt()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    makeInstallation(dir.path());
    // The second value, false, leaves out the catalogue; the other tests pass true there.
    // config.lua itself exists, as the next line reads it.
    makeLuaTools(dir.path(), 2, {std::nullopt, false, {}});
    const QByteArray before = readFile(configLuaFile(dir.path(), 2));
    FormHarness h(dir.path());
    h.show();
    Ui::TMainForm *ui = h.ui();

    // The load stops at the catalogue: the switches before it are set, the
    // controls after it keep their start state.
    QCOMPARE(h.seam.boxes.size(), 1);
    QCOMPARE(h.seam.boxes[0].kind, ScriptedSeam::Kind::Exception);
    QVERIFY2(h.seam.boxes[0].text.contains(QLatin1String("Asteroid_Belt.ssc")), qPrintable(h.seam.boxes[0].text));
    // The first eight ticks have the sample's values. Position 9, CheckBox14, is on in the sample
    // but off here, because it is read after the catalogue.
    QCOMPARE(checked(ui),
             (QList<bool>{true, true, false, false, false, true, false, true, false, false, false, false}));
    QCOMPARE(ui->ComboBox2->currentIndex(), -1);
    QCOMPARE(ui->Edit4->text(), QString());
    QCOMPARE(ui->RadioGroup1->itemIndex(), -1);

    // Saving stops at the catalogue too: config.lua stays as it was.
    ui->Edit4->setText(QStringLiteral("4"));
    h.seam.clear();
    // The duration field was given a valid number first, so the box that follows does not come
    // from the range check.
    h.form->BitBtn3Click();
    QCOMPARE(h.seam.boxes.size(), 1);
    QCOMPARE(h.seam.boxes[0].kind, ScriptedSeam::Kind::Exception);
    QCOMPARE(readFile(configLuaFile(dir.path(), 2)), before);
    // Nor does the save create the missing catalogue.
    QVERIFY(!QFileInfo::exists(asteroidBeltFile(dir.path(), 2)));
}

void TestLuaTab::damagedConfig_data()
{
    QTest::addColumn<QByteArray>("config");
    QTest::addColumn<QByteArray>("saved");

    // A save adds no lines for missing keys, so an empty file stays empty.
    QTest::newRow("empty") << QByteArray() << QByteArray();
    // Holds NULs, bytes that are not valid UTF-8 and CRLF line ends. The line ends already have
    // the form a save writes, so the file must come back identical.
    const QByteArray binary = bytes("\x00\x89PNG\x1A\x00\xFF\xFE\x80\x81\x9D\r\n\x00\x00\xC3\x28\r\n");
    QTest::newRow("binary") << binary << binary;
    // The bytes after "true" make the value read as off. The save then replaces the whole line,
    // which drops those bytes and turns the LF into CRLF; the first line stays as it is.
    QTest::newRow("binary with a key line")
        << bytes("\x00\x8F\r\nenable_info = true\x00\x81\n") << bytes("\x00\x8F\r\nenable_info = false\r\n");
}

void TestLuaTab::damagedConfig()
{
    QFETCH(QByteArray, config);
    QFETCH(QByteArray, saved);

    // A damaged config.lua is still detected, reads as all off and is saved
    // with its other bytes untouched.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    makeInstallation(dir.path());
    // The belt is on in the catalogue, which shows that a damaged config.lua does not stop the
    // load from reaching it.
    makeLuaTools(dir.path(), 4, {config, true, sampleAsteroidBelt(true)});
    FormHarness h(dir.path());
    h.show();
    Ui::TMainForm *ui = h.ui();
    QCOMPARE(h.seam.log(), QStringList{});
    QCOMPARE(tabCaption(ui), QStringLiteral("Lua Atlas Tools v1.2 beta 9"));
    QList<bool> expected(12, false);
    expected[8] = true; // the asteroid belt, from its catalogue
    QCOMPARE(checked(ui), expected);
    // No duration line was found, so the field is empty.
    QCOMPARE(ui->Edit4->text(), QString());

    // An empty duration would be refused, so the save needs a number here. The files in these rows
    // have no custom_goto_duration line, and the 3 does not appear in the saved bytes.
    ui->Edit4->setText(QStringLiteral("3"));
    h.form->BitBtn3Click();
    QCOMPARE(h.seam.log(), QStringList{"Information: Settings were saved successfully!"});
    QCOMPARE(readFile(configLuaFile(dir.path(), 4)), saved);
}

// The .moc file has to be included below because a class with Q_OBJECT is defined in this .cpp and
// not in a header.
QTEST_MAIN(TestLuaTab)
#include "tst_luatab.moc"
