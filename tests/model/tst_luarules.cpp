// Which Lua tools are installed, and the rules by which config.lua and the
// asteroid belt catalogue are read and rewritten.
#include <QtTest>

#include "files/errors.h"
#include "model/luarules.h"
#include "model/luavariants.h"
#include "support/sample.h"
#include "support/sample_lua.h"

using namespace ocm;
using namespace ocm::model;
using namespace ocm::testsupport;
using ocm::files::LineList;

namespace {

// Closes every line with CR LF, so an empty QStringList gives no bytes at all, not one blank line.
// The text goes through UTF-8, so samples may hold characters beyond Latin-1.
LineList listOf(const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += line.toUtf8() + "\r\n";
    return LineList::fromBytes(bytes, "UTF-8");
}

// Makes a new Installation for the same root on each call. The temporary folder must stay alive
// while the result is used, because its destructor removes the files.
files::Installation installationIn(const QTemporaryDir &dir)
{
    return files::Installation(dir.path());
}

} // namespace

// The rules for config.lua run on lists in memory, while detection and the belt catalogue need
// real files. Those tests create their temporary folder inside the test body, so every row starts
// from an empty one and leaves nothing for the next.
class TestLuaRules : public QObject
{
    Q_OBJECT

private slots:
    void detection_data();
    void detection();

    void switchRule_data();
    void switchRule();
    void showRule_data();
    void showRule();
    void dateLines_data();
    void dateLines();
    void gotoDigits_data();
    void gotoDigits();
    void colourBlock_data();
    void colourBlock();
    void colourBlockRunsPastTheEnd_data();
    void colourBlockRunsPastTheEnd();

    void asteroidBelt_data();
    void asteroidBelt();
    void asteroidBeltFileErrors();
};

// The rows pin down two separate results. The highest variant that has a config.lua file is the
// one detected, but the flags add up over all installed ones: variants 1 and 2 offer colour
// schemes, and variant 1 alone brings the limited settings.
void TestLuaRules::detection_data()
{
    QTest::addColumn<QList<int>>("installed");      // variants with a config.lua file (1 to 4)
    QTest::addColumn<QList<int>>("foldersOnly");    // variant folders without one
    QTest::addColumn<QList<int>>("configIsFolder"); // variant folders with a folder named config.lua
    // The tables count variants from 1 so that 0 can stand for none; the detected value counts
    // from 0, and the test body converts.
    QTest::addColumn<int>("variant");               // detected variant (1 to 4), 0 for none
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("colourSchemes");
    QTest::addColumn<bool>("limited");

    QTest::newRow("nothing installed") << QList<int>{} << QList<int>{} << QList<int>{} << 0 << "" << false << false;
    QTest::newRow("only variant 4") << QList<int>{4} << QList<int>{} << QList<int>{} << 4
                                    << "extras/lua_atlas_tools-b9/" << false << false;
    // Variant 3 is chosen and its folder reported, yet both flags are true, which variant 3 by
    // itself does not give (see the row with the empty folder of 4). They come from variant 1.
    QTest::newRow("1 and 3: flags of 1 stay")
        << QList<int>{1, 3} << QList<int>{} << QList<int>{} << 3 << "extras/lua_atlas_tools/" << true << true;
    // Variant 2 adds the colour schemes to variant 4 but not the limited settings, which shows
    // that the two flags are set independently.
    QTest::newRow("2 and 4") << QList<int>{2, 4} << QList<int>{} << QList<int>{} << 4 << "extras/lua_atlas_tools-b9/"
                             << true << false;
    QTest::newRow("only variant 1") << QList<int>{1} << QList<int>{} << QList<int>{} << 1
                                    << "extras/lua_kestrel_tools_v2/" << true << true;
    QTest::newRow("only variant 2") << QList<int>{2} << QList<int>{} << QList<int>{} << 2 << "extras/lua_kestrel_tools/"
                                    << true << false;
    QTest::newRow("all four") << QList<int>{1, 2, 3, 4} << QList<int>{} << QList<int>{} << 4
                              << "extras/lua_atlas_tools-b9/" << true << true;
    QTest::newRow("empty folder of 2") << QList<int>{} << QList<int>{2} << QList<int>{} << 0 << "" << false << false;
    // A higher variant without config.lua must not hide a lower one that is complete, so 3 remains
    // the answer.
    QTest::newRow("empty folder of 4 after 3")
        << QList<int>{3} << QList<int>{4} << QList<int>{} << 3 << "extras/lua_atlas_tools/" << false << false;
    // The name alone is not enough: config.lua has to be a file. A bare check for existence would
    // take this folder for an installed variant 1.
    QTest::newRow("config.lua folder in 1")
        << QList<int>{} << QList<int>{} << QList<int>{1} << 0 << "" << false << false;
    QTest::newRow("config.lua folder in 4 after 2")
        << QList<int>{2} << QList<int>{} << QList<int>{4} << 2 << "extras/lua_kestrel_tools/" << true << false;
}

// Plants the three kinds of folder, runs the detection once and then checks that its parts agree
// with each other as well as with the table.
void TestLuaRules::detection()
{
    QFETCH(QList<int>, installed);
    QFETCH(QList<int>, foldersOnly);
    QFETCH(QList<int>, configIsFolder);
    QFETCH(int, variant);
    QFETCH(QString, folder);
    QFETCH(bool, colourSchemes);
    QFETCH(bool, limited);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    makeInstallation(dir.path());
    for (int n : installed)
        makeLuaTools(dir.path(), n);
    // Creates the parent folder of config.lua and leaves the file out.
    for (int n : foldersOnly)
        QVERIFY(QDir().mkpath(QFileInfo(configLuaFile(dir.path(), n)).path()));
    // Uses the full path, so config.lua itself becomes a folder.
    for (int n : configIsFolder)
        QVERIFY(QDir().mkpath(configLuaFile(dir.path(), n)));

    const LuaToolsDetection found = DetectLuaTools(installationIn(dir));
    // Compared before the value is read: a failed QCOMPARE leaves the function, so the dereference
    // below is reached only when there is a variant.
    QCOMPARE(found.variant.has_value(), variant != 0);
    // From the table's 1 to 4 to the detection's 0 to 3.
    if (variant != 0)
        QCOMPARE(*found.variant, variant - 1);
    QCOMPARE(found.folder, folder);
    QCOMPARE(found.colourSchemesOffered, colourSchemes);
    QCOMPARE(found.limitedSettings, limited);
    if (variant != 0) {
        // The way back must agree: the reported folder leads to the same variant, and the path
        // composed from it leads to a file that is really there.
        QCOMPARE(variantOfFolder(found.folder), found.variant);
        QVERIFY(QFileInfo::exists(configLuaPath(installationIn(dir), found.folder)));
    } else {
        // With nothing detected the folder is the empty string, and looking that up must give no
        // variant either.
        QVERIFY(!found.detected());
        QVERIFY(!variantOfFolder(found.folder));
    }
}

// Here `on` is the state read before anything is written. Only a whole line with no indentation or
// exactly two spaces counts as true, and the last line that holds the key decides, even one that
// is commented out.
void TestLuaRules::switchRule_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("on");

    QTest::newRow("plain true") << QStringList{"enable_info = true"} << true;
    QTest::newRow("two spaces") << QStringList{"  enable_info = true"} << true;
    QTest::newRow("false") << QStringList{"enable_info = false"} << false;
    // The line is compared whole, so a single space after the value already turns the answer to
    // false. The show rule further down is looser.
    QTest::newRow("trailing space") << QStringList{"enable_info = true "} << false;
    QTest::newRow("trailing comment") << QStringList{"enable_info = true -- shown"} << false;
    // Indentation is not trimmed: one space, three spaces and a tab all fail where two spaces
    // pass.
    QTest::newRow("one space") << QStringList{" enable_info = true"} << false;
    QTest::newRow("three spaces") << QStringList{"   enable_info = true"} << false;
    QTest::newRow("tab") << QStringList{"\tenable_info = true"} << false;
    QTest::newRow("commented out") << QStringList{"--enable_info = true"} << false;
    QTest::newRow("upper case value") << QStringList{"enable_info = True"} << false;
    QTest::newRow("no key") << QStringList{"-- nothing here", "enable_coordinates = true"} << false;
    QTest::newRow("key without spaces") << QStringList{"enable_info=true"} << false;
    // The comment holds the key and comes last, so it overrides the true line above it; comment
    // signs do not take a line out of the search.
    QTest::newRow("later comment decides") << QStringList{"enable_info = true", "-- enable_info = false"} << false;
    QTest::newRow("later true decides") << QStringList{"enable_info = false", "x", "  enable_info = true"} << true;
}

// Reading is strict and writing is broad. The line " enable_info = true" reads as false because of
// its one space, but is still found and replaced, after which it reads as whatever was written.
void TestLuaRules::switchRule()
{
    QFETCH(QStringList, lines);
    QFETCH(bool, on);

    LineList list = listOf(lines);
    QCOMPARE(readSwitch(list, QLatin1String(kEnableInfo)), on);

    // Writing replaces every line with the key, commented or indented, by the
    // bare key line; other lines stay.
    const bool hasKey = lines.join(QLatin1Char('\n')).contains(QLatin1String(kEnableInfo));
    // Both values go through the same list, so the second pass works on lines the first has
    // already rewritten. The expected lines are built from the original row each time, which holds
    // because a line with the key is replaced whole and still has the key afterwards.
    for (bool value : {true, false}) {
        writeSwitch(list, QLatin1String(kEnableInfo), value);
        QStringList expected = lines;
        for (QString &line : expected) {
            if (line.contains(QLatin1String(kEnableInfo)))
                line = QLatin1String(kEnableInfo) + QLatin1String(value ? "true" : "false");
        }
        QCOMPARE(list.lines(), expected);
        // Writing does not add a missing line. Without the key, writing true changes nothing and
        // the switch still reads as false.
        QCOMPARE(readSwitch(list, QLatin1String(kEnableInfo)), hasKey && value);
    }
}

// This rule looks at what directly follows the key, wherever the key stands in the line.
// Indentation, comment signs before it and text after the value make no difference; the last line
// with the key decides.
void TestLuaRules::showRule_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("on");

    // The key includes the " = " after the name. That keeps it from matching the longer name
    // show_lua_kestrel_tools_v2, which another row checks.
    const QString v2 = QStringLiteral("show_lua_kestrel_tools = ");
    const QString atlas = QStringLiteral("show_lua_atlas_tools = ");
    QTest::newRow("plain true") << v2 << QStringList{"show_lua_kestrel_tools = true"} << true;
    QTest::newRow("trailing comment") << v2 << QStringList{"show_lua_kestrel_tools = true -- open at start"} << true;
    QTest::newRow("indented by a tab") << v2 << QStringList{"\tshow_lua_kestrel_tools = true"} << true;
    QTest::newRow("commented out") << v2 << QStringList{"-- show_lua_kestrel_tools = true"} << true;
    // The "true" in the trailing comment must not count: the value is what comes right after the
    // key, not a word found somewhere in the line.
    QTest::newRow("false") << v2 << QStringList{"show_lua_kestrel_tools = false -- true"} << false;
    QTest::newRow("upper case value") << v2 << QStringList{"show_lua_kestrel_tools = TRUE"} << false;
    QTest::newRow("last line decides") << v2
                                       << QStringList{"show_lua_kestrel_tools = true", "show_lua_kestrel_tools = false"}
                                       << false;
    // The commented line is last and holds the key, so its value wins over the active false above
    // it.
    QTest::newRow("commented true last") << v2
                                         << QStringList{"show_lua_kestrel_tools = false",
                                                        "--show_lua_kestrel_tools = true"}
                                         << true;
    QTest::newRow("other variant's key") << v2 << QStringList{"show_lua_kestrel_tools_v2 = true"} << false;
    QTest::newRow("no line") << atlas << QStringList{"enable_info = true"} << false;
    QTest::newRow("atlas key") << atlas << QStringList{"  show_lua_atlas_tools = true  -- beta"} << true;
}

// Reading tolerates text around the key and value, but saving drops it: "-- show_lua_kestrel_tools
// = true" comes out as an active line without the comment signs.
void TestLuaRules::showRule()
{
    QFETCH(QString, key);
    QFETCH(QStringList, lines);
    QFETCH(bool, on);

    LineList list = listOf(lines);
    QCOMPARE(readShow(list, key), on);

    // Saving writes the key and the value, without what surrounded them.
    writeSwitch(list, key, true);
    // Compares line by line with the input, which relies on writing neither adding nor removing
    // lines.
    for (qsizetype i = 0; i < list.count(); ++i) {
        // The key is looked for in the original line, since that decides whether the writer had to
        // touch it.
        if (lines.at(i).contains(key))
            QCOMPARE(list.line(i), key + QStringLiteral("true"));
        else
            QCOMPARE(list.line(i), lines.at(i));
    }
}

// The choices are numbered country_default 0, day/month/year 1, month/day/year 2 and
// year/month/day 3. The first rows read one of them and write another, so that a mix-up of two
// numbers shows on either side.
void TestLuaRules::dateLines_data()
{
    QTest::addColumn<QStringList>("lines");
    // The table holds plain numbers, so -1 stands in for an empty optional, both as the result of
    // reading and as the choice to write.
    QTest::addColumn<int>("index"); // -1: no choice
    QTest::addColumn<int>("write"); // -1: no choice
    QTest::addColumn<QStringList>("written");

    QTest::newRow("country default") << QStringList{"date_format = \"country_default\""} << 0 << 3
                                     << QStringList{"date_format = \"year/month/day\""};
    QTest::newRow("day/month/year with two spaces") << QStringList{"  date_format = \"day/month/year\""} << 1 << 1
                                                    << QStringList{"date_format = \"day/month/year\""};
    QTest::newRow("month/day/year") << QStringList{"date_format = \"month/day/year\""} << 2 << 0
                                    << QStringList{"date_format = \"country_default\""};
    QTest::newRow("year/month/day with two spaces") << QStringList{"  date_format = \"year/month/day\""} << 3 << 2
                                                    << QStringList{"date_format = \"month/day/year\""};
    QTest::newRow("upper case word") << QStringList{"date_format = \"DAY/MONTH/YEAR\""} << -1 << 1
                                     << QStringList{"date_format = \"day/month/year\""};
    // Not read as a choice, because only no indentation or two spaces match, but the line has the
    // key and so is rewritten without the space.
    QTest::newRow("one leading space") << QStringList{" date_format = \"day/month/year\""} << -1 << 1
                                       << QStringList{"date_format = \"day/month/year\""};
    QTest::newRow("trailing comment") << QStringList{"date_format = \"day/month/year\" -- d/m/y"} << -1 << 1
                                      << QStringList{"date_format = \"day/month/year\""};
    QTest::newRow("single quotes") << QStringList{"date_format = 'year/month/day'"} << -1 << -1
                                   << QStringList{"date_format = 'year/month/day'"};
    // Month/day/year is read from the third line, the last one known. Writing then changes both
    // lines with the key, removes the indentation and leaves the note and the "x" where they are.
    QTest::newRow("later line decides, all rewritten")
        << QStringList{"date_format = \"country_default\"", "-- note", "  date_format = \"month/day/year\"", "x"} << 2
        << 0 << QStringList{"date_format = \"country_default\"", "-- note", "date_format = \"country_default\"", "x"};
    // Unlike the switch rule, a later line with an unknown value does not reset the result: 2
    // stays. Writing still takes that line, comment signs included, and turns it into an active
    // one.
    QTest::newRow("unknown later line keeps the choice")
        << QStringList{"date_format = \"month/day/year\"", "-- date_format = \"iso\""} << 2 << 3
        << QStringList{"date_format = \"year/month/day\"", "date_format = \"year/month/day\""};
    // The first line differs in case and is not recognised, so 1 comes from the second. Writing
    // without a choice must keep both as they are, indentation included.
    QTest::newRow("no choice leaves lines")
        << QStringList{"date_format = \"Day/Month/Year\"", "  date_format = \"day/month/year\""} << 1 << -1
        << QStringList{"date_format = \"Day/Month/Year\"", "  date_format = \"day/month/year\""};
}

void TestLuaRules::dateLines()
{
    QFETCH(QStringList, lines);
    QFETCH(int, index);
    QFETCH(int, write);
    QFETCH(QStringList, written);

    LineList list = listOf(lines);
    QCOMPARE(readDateFormat(list).value_or(-1), index);
    // A negative number becomes an empty optional here, which tells the writer to leave the lines
    // alone.
    writeDateFormat(list, write >= 0 ? std::optional<int>(write) : std::nullopt);
    QCOMPARE(list.lines(), written);
}

// The result is text made of every digit after the key, across all lines that have it. It is not
// parsed as a number, so digits from comments and leading zeros all show up in it.
void TestLuaRules::gotoDigits_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("digits");

    QTest::newRow("plain") << QStringList{"custom_goto_duration = 5"} << "5";
    // The 5 is followed by the 0 and the 20 of the comment, which gives "5020".
    QTest::newRow("comment digits count") << QStringList{"custom_goto_duration = 5 -- 0 to 20"} << "5020";
    QTest::newRow("collected across lines")
        << QStringList{"custom_goto_duration = 7", "-- other", "custom_goto_duration = 12"} << "712";
    QTest::newRow("leading zeros kept") << QStringList{"custom_goto_duration = 007"} << "007";
    QTest::newRow("commented line counts") << QStringList{"-- custom_goto_duration = 3"} << "3";
    // The 9 and the 1 stand before the key and are skipped; only the 4 after it is taken.
    QTest::newRow("digits before the key ignored") << QStringList{"x9 = 1; custom_goto_duration = 4"} << "4";
    QTest::newRow("no digits") << QStringList{"custom_goto_duration = nil"} << "";
    // The shorter name is not the key, so its 8 is not picked up.
    QTest::newRow("no line") << QStringList{"goto_duration = 8"} << "";
}

// Checks reading on the row's lines, then writes one fixed value over them, whatever they held
// before.
void TestLuaRules::gotoDigits()
{
    QFETCH(QStringList, lines);
    QFETCH(QString, digits);

    LineList list = listOf(lines);
    QCOMPARE(readGotoDuration(list), digits);

    // Written as typed, on every line with the key.
    writeGotoDuration(list, QStringLiteral("007"));
    // A line with the key is replaced whole: the row that begins with "x9 = 1;" loses that part,
    // and the commented row becomes an active line.
    for (qsizetype i = 0; i < list.count(); ++i) {
        const bool hasKey = lines.at(i).contains(QLatin1String(kCustomGotoDuration));
        QCOMPARE(list.line(i), hasKey ? QStringLiteral("custom_goto_duration = 007") : lines.at(i));
    }
}

// A colour block is three lines: frame, display and a third that holds the panel colour in scheme
// 1 and is blank in the others. Writing replaces all three whatever the last two held, starting at
// a line where a space comes before cFrameFill.
void TestLuaRules::colourBlock_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("scheme"); // read, -1: none
    QTest::addColumn<int>("write");  // -1: no choice
    QTest::addColumn<QStringList>("written");

    // The spacing inside the braces is part of the text that is matched. Making the spaces before
    // the commas even would break recognition, as the row with the missing space shows.
    const QString f0 = QStringLiteral(" cFrameFill = {0, 0 , 0, 0}");
    const QString d0 = QStringLiteral(" cDisplFill = {0, 0 , 0, 0}");
    const QString f1 = QStringLiteral(" cFrameFill = {0, 0 , 0.5, 0.4}");
    const QString d1 = QStringLiteral(" cDisplFill = {0, 0.5, 0.5, 0.4}");
    const QString p1 = QStringLiteral(" cPanelFill = {0.05, 0.1 , 0.1, 0.9}");
    const QString f2 = QStringLiteral(" cFrameFill = {0.2, 0.4 , 0.3, 0.4}");
    const QString d2 = QStringLiteral(" cDisplFill = {0, 0.3, 0.7, 0.4}");
    const QString f3 = QStringLiteral(" cFrameFill = {0.4, 0.3, 0.6, 0.4}");
    // Schemes 1 and 3 have the same display line, so that line alone cannot tell them apart; the
    // frame line does.
    const QString d3 = d1;

    // Scheme 2 has no panel colour, so the third line is emptied, not removed. The lines after the
    // block keep their places.
    QTest::newRow("scheme 1 to 2") << QStringList{"-- colours", f1, d1, p1, "end"} << 1 << 2
                                   << QStringList{"-- colours", f2, d2, "", "end"};
    // The blank third line is the place where the panel line of scheme 1 goes back in.
    QTest::newRow("scheme 2 to 1 puts the panel back")
        << QStringList{f2, d2, "", "end"} << 2 << 1 << QStringList{f1, d1, p1, "end"};
    QTest::newRow("scheme 3 to 0") << QStringList{f3, d3, "", "x"} << 3 << 0 << QStringList{f0, d0, "", "x"};
    QTest::newRow("scheme 0 to 3") << QStringList{f0, d0, "", "x"} << 0 << 3 << QStringList{f3, d3, "", "x"};
    // The second space keeps the line from matching scheme 0 exactly, but it is still a frame
    // line. Its two followers are overwritten although they hold no colours at all.
    QTest::newRow("two spaces: no scheme, still replaced")
        << QStringList{"  cFrameFill = {0, 0 , 0, 0}", "old display", "old third", "kept"} << -1 << 1
        << QStringList{f1, d1, p1, "kept"};
    // Without a space before the name the line does not begin a block, so nothing is replaced, not
    // even the two lines after it.
    QTest::newRow("no space: not a frame line") << QStringList{"cFrameFill = {0, 0 , 0, 0}", "a", "b"} << -1 << 1
                                                << QStringList{"cFrameFill = {0, 0 , 0, 0}", "a", "b"};
    QTest::newRow("trailing comment: no scheme")
        << QStringList{f2 + " -- green", d2, "", "z"} << -1 << 2 << QStringList{f2, d2, "", "z"};
    QTest::newRow("missing space before comma: no scheme")
        << QStringList{" cFrameFill = {0.2, 0.4, 0.3, 0.4}", d2, ""} << -1 << 3 << QStringList{f3, d3, ""};
    // Reading takes the last frame line, scheme 3, while writing goes through both blocks and
    // leaves the line between them alone.
    QTest::newRow("last frame line decides, both blocks rewritten")
        << QStringList{f0, d0, "", "-- second", f3, d3, ""} << 3 << 1
        << QStringList{f1, d1, p1, "-- second", f1, d1, p1};
    // The first block covers the second frame line, which is then no longer there to begin a block
    // of its own; "b" therefore stays. Collecting all frame lines before writing would give a
    // different result. Reading 2 here also shows that the display line is not consulted.
    QTest::newRow("adjacent frame lines are overwritten")
        << QStringList{f2, f2, "a", "b"} << 2 << 1 << QStringList{f1, d1, p1, "b"};
    // The block ends on the very last line, the limit of what can be written; one line fewer is an
    // error, which the next test covers.
    QTest::newRow("exactly two lines after the frame")
        << QStringList{"x", f1, d1, p1} << 1 << 0 << QStringList{"x", f0, d0, ""};
    QTest::newRow("no choice: unchanged") << QStringList{f1, d1, p1} << 1 << -1 << QStringList{f1, d1, p1};
    QTest::newRow("no frame line") << QStringList{"a", "b"} << -1 << 2 << QStringList{"a", "b"};
}

void TestLuaRules::colourBlock()
{
    QFETCH(QStringList, lines);
    QFETCH(int, scheme);
    QFETCH(int, write);
    QFETCH(QStringList, written);

    LineList list = listOf(lines);
    QCOMPARE(readColourScheme(list).value_or(-1), scheme);
    // The name passed last is used to tell which file an error is about; the blocks here all fit,
    // so any name will do.
    writeColourBlock(list, write >= 0 ? std::optional<int>(write) : std::nullopt, QStringLiteral("config.lua"));
    QCOMPARE(list.lines(), written);
    // A block is overwritten in place, so the number of lines must be the same as before.
    QCOMPARE(list.count(), qsizetype(lines.size()));
}

// Each row has a frame line with fewer than two lines after it, so its block would run past the
// end of the list.
void TestLuaRules::colourBlockRunsPastTheEnd_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("scheme");

    const QString f1 = QStringLiteral(" cFrameFill = {0, 0 , 0.5, 0.4}");
    QTest::newRow("second-to-last line") << QStringList{"a", f1, "b"} << 1;
    QTest::newRow("last line") << QStringList{"a", "b", f1} << 1;
    QTest::newRow("second block too short") << QStringList{f1, "b", "c", "d", f1, "e"} << 1;
    // The line matches no scheme and reads as none, yet its indentation makes it a frame line, so
    // writing has to fail here too.
    QTest::newRow("indented frame line last") << QStringList{"a", "    cFrameFill = junk"} << -1;
}

void TestLuaRules::colourBlockRunsPastTheEnd()
{
    QFETCH(QStringList, lines);
    QFETCH(int, scheme);

    // Reading is unaffected, writing fails with the file named.
    LineList list = listOf(lines);
    // The frame line alone gives the scheme, so a block cut short can still be read.
    QCOMPARE(readColourScheme(list).value_or(-1), scheme);
    // Caught by hand because the message is examined too, not only the type of the exception.
    // QFAIL is reached only if the write returns normally.
    try {
        writeColourBlock(list, 2, QStringLiteral("/tools/config.lua"));
        QFAIL("a colour block past the end was written");
    } catch (const Error &e) {
        // The error names the file in its display form, so the path given is converted the same
        // way before it is looked for.
        QVERIFY2(e.message().contains(files::displayPath(QStringLiteral("/tools/config.lua"))),
                 qPrintable(e.message()));
    }
    // Without a choice there is nothing to write and no error.
    LineList untouched = listOf(lines);
    // A fresh list is used, since what the failed write left in the first one is not checked here.
    // An exception from this call would fail the test.
    writeColourBlock(untouched, std::nullopt, QStringLiteral("config.lua"));
    QCOMPARE(untouched.lines(), lines);
}

// The belt counts as on when at least one "Visible true" is in the file, and writing sets every
// marker to the same value. Whole files are compared as bytes, so line ends and encoding are part
// of what is checked.
void TestLuaRules::asteroidBelt_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("on");
    QTest::addColumn<bool>("write");
    QTest::addColumn<QByteArray>("written");

    QTest::newRow("two false switched on, lower case untouched")
        << QByteArray(
               "\"A\" \"Sol\"\r\n{\r\n Visible false\r\n}\r\n# visible false\r\n\"B\" \"Sol\" { Visible false }\r\n")
        << false << true
        << QByteArray(
               "\"A\" \"Sol\"\r\n{\r\n Visible true\r\n}\r\n# visible false\r\n\"B\" \"Sol\" { Visible true }\r\n");
    QTest::newRow("true switched off") << QByteArray("{\r\n\tVisible true\r\n}\r\n") << true << false
                                       << QByteArray("{\r\n\tVisible false\r\n}\r\n");
    // One true among the markers is enough to read as on; switching off then leaves the false one
    // as it is and changes the other.
    QTest::newRow("mixed switched off") << QByteArray("Visible false\r\nVisible true\r\n") << true << false
                                        << QByteArray("Visible false\r\nVisible false\r\n");
    // Even with no marker to change, the file is written again: LF becomes CR LF and the last line
    // gets the ending it lacked.
    QTest::newRow("no marker: rewritten with CR LF") << QByteArray("\"A\" \"Sol\"\n{\n Radius 5\n}") << false << true
                                                     << QByteArray("\"A\" \"Sol\"\r\n{\r\n Radius 5\r\n}\r\n");
    // Two markers on one line with nothing between them must both change, so replacing one per
    // line would not do.
    QTest::newRow("markers side by side")
        << QByteArray("Visible falseVisible false\r\n") << false << true << QByteArray("Visible trueVisible true\r\n");
    QTest::newRow("upper case marker is no marker")
        << QByteArray("VISIBLE TRUE\r\n") << false << false << QByteArray("VISIBLE TRUE\r\n");
    // The three bytes at the start and the two-byte letter must come back unchanged, neither
    // dropped nor encoded a second time.
    QTest::newRow("UTF-8 mark kept") << QByteArray("\xEF\xBB\xBF# B\xC3\xA9lt\r\nVisible false\r\n") << false << true
                                     << QByteArray("\xEF\xBB\xBF# B\xC3\xA9lt\r\nVisible true\r\n");
    // An empty file stays empty and does not gain a lone line end.
    QTest::newRow("empty file") << QByteArray() << false << true << QByteArray();
}

// Reads, writes and reads again through the composed path, and checks the bytes on disk in
// between.
void TestLuaRules::asteroidBelt()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, on);
    QFETCH(bool, write);
    QFETCH(QByteArray, written);

    // The catalogue is reached through the composed path with its doubled separator.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Variant 2 gets the row's bytes as its catalogue, in a folder made for this row alone.
    makeLuaTools(dir.path(), 2, {std::nullopt, true, content});
    const QString path = asteroidBeltPath(installationIn(dir), QStringLiteral("extras/lua_kestrel_tools/"));
    QVERIFY(path.contains(QLatin1String("lua_kestrel_tools//adds/Asteroid_Belt/Asteroid_Belt.ssc")));

    QCOMPARE(readAsteroidBelt(path), on);
    writeAsteroidBelt(path, write);
    // Read through the test helper's own path, so this also proves that the composed path with the
    // doubled separator reached the same file.
    QCOMPARE(readFile(asteroidBeltFile(dir.path(), 2)), written);
    // Expected from the written bytes and not from `write`: a file without a marker still reads as
    // off after being switched on.
    QCOMPARE(readAsteroidBelt(path), written.contains("Visible true"));
}

void TestLuaRules::asteroidBeltFileErrors()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = QStringLiteral("extras/lua_atlas_tools/");
    // Variant 3 is installed without a catalogue, so its folder is there and only the file is
    // missing.
    makeLuaTools(dir.path(), 3, {std::nullopt, false, {}});
    const QString path = asteroidBeltPath(installationIn(dir), folder);

    // Missing: reading and writing both fail, and nothing is created.
    QVERIFY_THROWS_EXCEPTION(FileError, readAsteroidBelt(path));
    // Writing has to read the existing catalogue to find its markers, so it must fail here too
    // instead of starting a new file.
    QVERIFY_THROWS_EXCEPTION(FileError, writeAsteroidBelt(path, true));
    QVERIFY(!QFileInfo::exists(asteroidBeltFile(dir.path(), 3)));

    // A folder of that name.
    QVERIFY(QDir().mkpath(asteroidBeltFile(dir.path(), 3)));
    QVERIFY_THROWS_EXCEPTION(FileError, readAsteroidBelt(path));
    QVERIFY_THROWS_EXCEPTION(FileError, writeAsteroidBelt(path, false));
    // The failed write must not have removed the folder or put a file in its place.
    QVERIFY(QFileInfo(asteroidBeltFile(dir.path(), 3)).isDir());
}

// Starts the tests with a QCoreApplication, so no display is needed. The moc file is included
// after it because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestLuaRules)
#include "tst_luarules.moc"
