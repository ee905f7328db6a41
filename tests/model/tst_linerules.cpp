/*
 * Runs the rules that read and rewrite single settings in a configuration file's lines against
 * tables of sample lines. Each row carries its rule as a callable, so a single test body per
 * direction serves rules whose parameters differ; small helpers bind the key and turn the result
 * of a reader into one string. Sample lines pass through bytes into a LineList before the rule
 * sees them. Readers are judged by the string they give, writers by all lines the list holds
 * afterwards. The rows share no state, so they can be added or reordered freely.
 */
#include <QtTest>

#include <functional>

#include "model/cfgkeys.h"
#include "model/linerules.h"

using namespace ocm::model;
using ocm::files::LineList;
namespace keys = ocm::model::cfgkeys;

using ReadRule = std::function<QString(const LineList &)>;
using WriteRule = std::function<void(LineList &)>;
// Test columns travel as meta types, so both callables are declared here, at global scope and
// before their first use in a column. The two aliases must keep different signatures: with the
// same one this would declare a single type twice.
Q_DECLARE_METATYPE(ReadRule)
Q_DECLARE_METATYPE(WriteRule)

namespace {

// Builds the list the way a file with CR LF line ends would: {"a", "b"} becomes "a\r\nb\r\n". The
// last line is closed as well, and that ending must not count as one more line, which writeRules
// checks by the count. Sample text has to stay within Latin-1, or toLatin1 loses characters.
LineList listOf(const QStringList &lines)
{
    return LineList::fromBytes((lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1(), "ISO-8859-1");
}

QString k(std::string_view literal)
{
    return keys::text(literal);
}

// The rule runs later, in readRules, when the data function has long returned. The captured view
// copies only a pointer and a length, so the key must outlive the table, as a constant does but a
// temporary string would not.
ReadRule digits(std::string_view key)
{
    return [key](const LineList &l) { return readDigits(l, k(key)); };
}
ReadRule column(std::string_view key, int column, bool stop)
{
    return [=](const LineList &l) { return readColumn(l, k(key), column, stop); };
}
ReadRule quoted(std::string_view key)
{
    return [key](const LineList &l) { return readQuoted(l, k(key)); };
}
// Joins the three directories with bars so that empty places stay visible: one directory "a" gives
// "a||", and no list at all gives "||".
ReadRule list()
{
    return [](const LineList &l) {
        const auto dirs = readList(l);
        return dirs[0] + QLatin1Char('|') + dirs[1] + QLatin1Char('|') + dirs[2];
    };
}
// Gives the position in the order crosshair 0, inverting 1, arrow 2, or "none" when the rule has
// no answer. `current` is the choice held before reading, which the rule falls back on when no
// line is equal.
ReadRule cursor(std::optional<int> current = std::nullopt)
{
    return [current](const LineList &l) {
        const QStringList fixed = {k(keys::CursorCrosshair), k(keys::CursorInverting), k(keys::CursorArrow)};
        const std::optional<int> choice = readExactLine(l, fixed, current);
        return choice ? QString::number(*choice) : QStringLiteral("none");
    };
}

} // namespace

class TestLineRules : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test ties a table to its test by the suffix _data on the same name, so the two slots of a
    // pair must be renamed together.
    void readRules_data();
    void readRules();
    void writeRules_data();
    void writeRules();
};

void TestLineRules::readRules_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<ReadRule>("rule");
    // Rows are filled by position, in the order of the columns, while the test body fetches them
    // by name; a plain literal in a row becomes a QString here.
    QTest::addColumn<QString>("expected");

    // Digits rule: every digit from where the key begins, across every line
    // with the key, commented or not.
    QTest::newRow("digits: comment digits are taken")
        << QStringList{"OrbitPathSamplePoints  100 # 400 is the maximum"} << digits(keys::OrbitRead) << "100400";
    QTest::newRow("digits: collected across lines, commented first")
        << QStringList{"#  OrbitPathSamplePoints  200", "x", "  OrbitPathSamplePoints  100"} << digits(keys::OrbitRead)
        << "200100";
    // The 1 stands before the key and is skipped; after it 2 and 3 are taken and the letter
    // between them is passed over.
    QTest::newRow("digits: nothing before the key")
        << QStringList{"1 RingSystemSections     2a3"} << digits(keys::RingsRead) << "23";
    // The first line does hold digits, yet none are read, because a single space before the value
    // does not match the key's own spacing.
    QTest::newRow("digits: key spacing is exact")
        << QStringList{"  OrbitPathSamplePoints 100", "OrbitPathSamplePoints   "} << digits(keys::OrbitRead) << "";
    QTest::newRow("digits: case-sensitive")
        << QStringList{"  orbitPathSamplePoints  100"} << digits(keys::OrbitRead) << "";

    // Column rule: columns counted from the line's start, not from the key.
    QTest::newRow("column: whole part of the rotation")
        << QStringList{"  RotateAcceleration 120.5"} << column(keys::Rotation, 22, true) << "120";
    QTest::newRow("column: no dot") << QStringList{"  RotateAcceleration 120"} << column(keys::Rotation, 22, true)
                                    << "120";
    QTest::newRow("column: mouse value whole")
        << QStringList{"  MouseRotationSensitivity 1.0"} << column(keys::Mouse, 28, false) << "1.0";
    // The "#" pushes everything one place to the right, so column 22 now holds the space before
    // the value and the result begins with it.
    QTest::newRow("column: shifted by a comment sign")
        << QStringList{"#  RotateAcceleration 120.0"} << column(keys::Rotation, 22, true) << " 120";
    // Each line is cut at its own dot before the pieces are joined: 120 and 90 give 12090, not a
    // number of either line.
    QTest::newRow("column: collected across lines")
        << QStringList{"  RotateAcceleration 120.0", "  RotateAcceleration 90.0"} << column(keys::Rotation, 22, true)
        << "12090";
    // This line is 21 characters long, so column 22 lies just past its end; the rule must give
    // nothing instead of reading beyond it.
    QTest::newRow("column: line ends before the column")
        << QStringList{"  RotateAcceleration "} << column(keys::Rotation, 22, true) << "";

    // Quoted rule: active lines only, the last one decides.
    QTest::newRow("quoted: the second active line decides")
        << QStringList{"  InitScript \"a.orx\"", "  InitScript \"b.orx\""} << quoted(keys::Init) << "b.orx";
    QTest::newRow("quoted: commented line ignored")
        << QStringList{"  InitScript \"a.orx\"", "# InitScript \"b.orx\""} << quoted(keys::Init) << "a.orx";
    QTest::newRow("quoted: two quotes give empty")
        << QStringList{"ScriptScreenshotDirectory \"\""} << quoted(keys::Screenshot) << "";
    QTest::newRow("quoted: indented, two quotes give empty")
        << QStringList{"  ScriptScreenshotDirectory \"\" # none"} << quoted(keys::Screenshot) << "";
    // The last active line decides even when it has no value: "d.orx" is forgotten, not kept as a
    // fallback.
    QTest::newRow("quoted: later line without quotes empties")
        << QStringList{"  DemoScript \"d.orx\"", "  DemoScript none"} << quoted(keys::Demo) << "";
    QTest::newRow("quoted: missing closing quote runs to the end")
        << QStringList{"  DemoScript \"d.orx"} << quoted(keys::Demo) << "d.orx";
    QTest::newRow("quoted: no line") << QStringList{"x"} << quoted(keys::Demo) << "";

    // List rule: the first three quoted strings after "[" of the last active line.
    QTest::newRow("list: the stock line")
        << QStringList{"ExtrasDirectories [ \"extras-standard\" \"extras\" ]"} << list() << "extras-standard|extras|";
    QTest::newRow("list: five directories, three read")
        << QStringList{"  ExtrasDirectories [ \"a\" \"b\" \"c\" \"d\" \"e\" ]"} << list() << "a|b|c";
    QTest::newRow("list: no bracket") << QStringList{"  ExtrasDirectories \"a\""} << list() << "||";
    QTest::newRow("list: text after the closing bracket ignored")
        << QStringList{"  ExtrasDirectories [ \"a\" ] \"x\""} << list() << "a||";
    // The end of the list is looked for outside quotes only; a plain search for the first "]"
    // would cut the name to "a" and lose "c".
    QTest::newRow("list: bracket inside quotes belongs to the name")
        << QStringList{"  ExtrasDirectories [ \"a]b\" \"c\" ]"} << list() << "a]b|c|";
    QTest::newRow("list: last active line decides, commented ignored")
        << QStringList{"  ExtrasDirectories [ \"a\" ]", "  ExtrasDirectories [ \"b\" ]", "#ExtrasDirectories [ \"c\" ]"}
        << list() << "b||";

    // Exact-line rule: whole lines only, the last equal line decides.
    QTest::newRow("exact: arrow") << QStringList{"  Cursor           \"arrow\""} << cursor() << "2";
    QTest::newRow("exact: trailing spaces make it unequal")
        << QStringList{"  Cursor           \"arrow\"  "} << cursor() << "none";
    QTest::newRow("exact: later line overrides")
        << QStringList{"  Cursor           \"arrow\"", "  Cursor           \"inverting crosshair\""} << cursor() << "1";
    // The commented line is not equal to a fixed line, so the choice passed in, 0, comes back;
    // without one the result would be "none", as for the trailing spaces above.
    QTest::newRow("exact: no equal line keeps the current choice")
        << QStringList{"#  Cursor           \"arrow\""} << cursor(0) << "0";
}

void TestLineRules::readRules()
{
    QFETCH(QStringList, lines);
    QFETCH(ReadRule, rule);
    QFETCH(QString, expected);
    QCOMPARE(rule(listOf(lines)), expected);
}

void TestLineRules::writeRules_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<WriteRule>("rule");
    QTest::addColumn<QStringList>("expected");

    // The key is captured as a QString by value, so each row's rule owns its copy after this
    // function returns.
    const QString orbit = k(keys::OrbitWrite);
    const WriteRule orbit150 = [orbit](LineList &l) { rewriteKeyLine(l, orbit, QStringLiteral("150")); };

    // Key-line rewrite: every line with the key, commented ones too.
    QTest::newRow("key-line: commented and active lines both rewritten")
        << QStringList{"#  OrbitPathSamplePoints  200", "x", "  OrbitPathSamplePoints  100"} << orbit150
        << QStringList{"  OrbitPathSamplePoints  150", "x", "  OrbitPathSamplePoints  150"};
    // The key for writing includes the indentation, unlike the one for reading, which finds its
    // digits in an unindented line too.
    QTest::newRow("key-line: unindented orbit line is not rewritten")
        << QStringList{"OrbitPathSamplePoints  100"} << orbit150 << QStringList{"OrbitPathSamplePoints  100"};
    QTest::newRow("key-line: missing key adds nothing") << QStringList{"a", "b"} << orbit150 << QStringList{"a", "b"};
    // The line is built anew from key, value and suffix, so the old fraction and the comment both
    // go: 120.5 becomes 120.0.
    QTest::newRow("key-line: rotation with suffix")
        << QStringList{"  RotateAcceleration 120.5 # fast"} << WriteRule([](LineList &l) {
               rewriteKeyLine(l, k(keys::Rotation), QStringLiteral("120"), QStringLiteral(".0"));
           })
        << QStringList{"  RotateAcceleration 120.0"};

    // Fixed-line rewrite: every line containing the prefix.
    QTest::newRow("fixed-line: every cursor line replaced")
        << QStringList{"  Cursor           \"arrow\"  ", "#  Cursor           \"x\"", "  Cursor \"y\""}
        << WriteRule([](LineList &l) { rewriteFixedLine(l, k(keys::Cursor), k(keys::CursorCrosshair)); })
        << QStringList{"  Cursor           \"crosshair\"", "  Cursor           \"crosshair\"", "  Cursor \"y\""};
    QTest::newRow("fixed-line: policy") << QStringList{"  ScriptSystemAccessPolicy \"ask\" # default"}
                                        << WriteRule([](LineList &l) {
                                               rewriteFixedLine(l, k(keys::Policy), k(keys::PolicyDeny));
                                           })
                                        << QStringList{"  ScriptSystemAccessPolicy \"deny\""};

    // Quoted rewrite: the first active line with the key and a quote.
    const WriteRule initScript = [](LineList &l) { rewriteQuoted(l, k(keys::Init), QStringLiteral("C:\\s\\go.orx")); };
    // "InitScript none" is active but has no quote, so it is passed over and the line with "a" is
    // the one rewritten. The later "b" stays, although in reading the last active line decides.
    QTest::newRow("quoted: first active line, comment dropped, slashes forward")
        << QStringList{"#  InitScript \"old\"", "  InitScript none", "  InitScript \"a\" # first", "  InitScript \"b\""}
        << initScript
        << QStringList{"#  InitScript \"old\"", "  InitScript none", "  InitScript \"C:/s/go.orx\"",
                       "  InitScript \"b\""};
    QTest::newRow("quoted: empty value") << QStringList{"  ScriptScreenshotDirectory \"shots\""}
                                         << WriteRule(
                                                [](LineList &l) { rewriteQuoted(l, k(keys::Screenshot), QString()); })
                                         << QStringList{"  ScriptScreenshotDirectory \"\""};

    // List rewrite: the first active line with the key and "[".
    const auto listRule = [](QString d1, QString d2, QString d3) {
        // The strings are copied into the rule. An empty directory is left out of the written
        // list, not written as an empty pair of quotes, so three arguments can give two names.
        return WriteRule([=](LineList &l) { rewriteList(l, {d1, d2, d3}); });
    };
    QTest::newRow("list: the stock line comes back as it was")
        << QStringList{"  ExtrasDirectories [ \"extras-standard\" \"extras\" ]"}
        << listRule("extras-standard", "extras", "")
        << QStringList{"  ExtrasDirectories [ \"extras-standard\" \"extras\" ]"};
    QTest::newRow("list: five become three, comment dropped")
        << QStringList{"ExtrasDirectories [ \"a\" \"b\" \"c\" \"d\" \"e\" ] # all"} << listRule("a", "b", "c")
        << QStringList{"ExtrasDirectories [ \"a\" \"b\" \"c\" ]"};
    // What stands before the bracket is kept, here without a space, and only the list after it is
    // written anew. The commented line and the one without a bracket are passed over, and the
    // later list stays.
    QTest::newRow("list: backslashes, empty second")
        << QStringList{"#ExtrasDirectories [ \"x\" ]", "ExtrasDirectories none", "ExtrasDirectories[\"a\"]",
                       "ExtrasDirectories [ \"b\" ]"}
        << listRule("C:\\Addons", "", "D:\\More")
        << QStringList{"#ExtrasDirectories [ \"x\" ]", "ExtrasDirectories none",
                       "ExtrasDirectories[ \"C:/Addons\" \"D:/More\" ]", "ExtrasDirectories [ \"b\" ]"};
}

void TestLineRules::writeRules()
{
    QFETCH(QStringList, lines);
    QFETCH(WriteRule, rule);
    QFETCH(QStringList, expected);
    LineList list = listOf(lines);
    rule(list);
    QCOMPARE(list.lines(), expected);
    // Rewriting replaces lines one for one; the count must match the input even when the key is
    // missing.
    QCOMPARE(list.count(), qsizetype(lines.size()));
}

QTEST_GUILESS_MAIN(TestLineRules)
#include "tst_linerules.moc"
