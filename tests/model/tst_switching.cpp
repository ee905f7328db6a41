// The add-on table and the four switching operations, on real folders and
// catalogue files in a temporary installation.
#include <QtTest>

#include "files/errors.h"
#include "files/text/systemlocale.h"
#include "model/addontable.h"
#include "model/switching.h"
#include "support/objectnames.h"
#include "support/sample.h"
#include "support/sample_addons.h"

using namespace ocm;
using namespace ocm::model;
using namespace ocm::testsupport;

// QTest::addColumn and QFETCH carry values through Qt's meta-type system, so the enum is declared
// to it. The macro has to stand at global scope, outside the namespaces.
Q_DECLARE_METATYPE(ocm::testsupport::AddonPlace)

namespace {

// The switches plan their changes; these apply them at once.
files::ApplyResult moveAddon(const CheckState &box, const QString &exe, const AddonRow &row)
{
    files::ChangeSet changes;
    // The text "Add-on" comes back as the name of a failed move, where moveFolderAddon() checks
    // for it.
    MoveFolderAddon(box, files::Installation(exe), row, QStringLiteral("Add-on"), changes);
    return files::apply(changes);
}

// The apply result is dropped here, so a failure reaches a test only as an exception or as wrong
// bytes on disk.
void applyEndingSwitch(const CheckState &box, const QString &exe, const AddonRow &row)
{
    files::ChangeSet changes;
    ApplyEndingSwitch(box, files::Installation(exe), row, changes);
    files::apply(changes);
}

// Tells which copy of an add-on lies in a folder: the text of its origin.txt, such as "extras" or
// "temp" for the place it was laid out in. An absent file gives an empty string, which the move
// tests read as "no copy here".
QString origin(const QString &folder)
{
    const QString path = folder + QStringLiteral("/origin.txt");
    return QFileInfo::exists(path) ? QString::fromLatin1(readFile(path)) : QString();
}

} // namespace

// Each test lays out sample folders or catalogues below m_exe, runs a detection or a switch on
// them, and then compares the check box state and the files on disk with what is expected. Qt Test
// finds the private slots by name: initTestCase() runs once, init() before each test function and
// again before each of its data rows, and a slot ending in _data fills the table for the function
// of the same name. No test can therefore rely on files left by another.
class TestSwitching : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void table();
    void paths_data();
    void paths();

    void detectFolderAddon_data();
    void detectFolderAddon();
    void moveFolderAddon_data();
    void moveFolderAddon();

    void endingText_data();
    void endingText();
    void endingBytes_data();
    void endingBytes();
    void detectEndingMissingOrFolder();
    void applyEndingDisabledOpensNothing();
    void applyEndingUnreadableRaises_data();
    void applyEndingUnreadableRaises();
    void largeCatalogue();
    void planTakesRememberedBytes_data();
    void planTakesRememberedBytes();

private:
    // Owns the temporary folder. Replacing the pointer in init() destroys the previous
    // QTemporaryDir, which deletes its whole tree.
    std::unique_ptr<QTemporaryDir> m_tmp;
    // Because of the closing "/", the tests can append relative paths such as "extras/..."
    // directly.
    QString m_exe; // the installation, ending with "/"
};

void TestSwitching::initTestCase()
{
    // Catalogues without a mark are read in a fixed code page, whatever the
    // machine's locale.
    files::setAnsiCodePageName("windows-1252");
}

// Gives every test function and data row a fresh installation with the three empty folders the
// switches work in. A failed check here keeps the test function from running.
void TestSwitching::init()
{
    m_tmp = std::make_unique<QTemporaryDir>();
    QVERIFY(m_tmp->isValid());
    m_exe = m_tmp->path() + QLatin1Char('/');
    QDir(m_exe).mkpath(QStringLiteral("extras"));
    QDir(m_exe).mkpath(QStringLiteral("extras-standard"));
    QDir(m_exe).mkpath(QStringLiteral("temp"));
}

// Pins the table's shape, which the other tests and the loading order lean on: how many folder
// rows there are, where they stand, and which check boxes can be switched.
void TestSwitching::table()
{
    const auto &rows = addonTable();
    int folders = 0;
    for (const AddonRow &row : rows) {
        if (row.kind == AddonKind::Folder) {
            ++folders;
            QCOMPARE(QByteArray(row.directory), QByteArray("extras/"));
        } else {
            // Only folder rows may carry a download page, so any row of another kind with one
            // fails here.
            QVERIFY(!row.downloadPage);
        }
    }
    // The count alone would accept folder rows scattered over the table. The loop below also ties
    // each row's kind to its index: a folder row at or after kFolderRows fails, and so does
    // another kind before it.
    QCOMPARE(folders, kFolderRows);
    // Folder add-ons come first, as loading and saving run them in order.
    for (int i = 0; i < kAddonRows; ++i)
        QCOMPARE(rows[size_t(i)].kind == AddonKind::Folder, i < kFolderRows);

    // The size and both ends are checked, so a name lost, added or moved to either end of the list
    // shows up.
    const QStringList spacecraft = switchableSpacecraftNames();
    QCOMPARE(spacecraft.size(), 26);
    QCOMPARE(spacecraft.first(), QStringLiteral("CheckBox9"));
    QCOMPARE(spacecraft.last(), QStringLiteral("CheckBox60"));
    // The second argument picks among the rows sharing a check box, counted from 0, so 1 is the
    // second row.
    QCOMPARE(QByteArray(addonRow("CheckBox28", 1).file), QByteArray("mariner 9.ssc"));
    QCOMPARE(QByteArray(addonRow("CheckBox55", 1).file), QByteArray("planck_fov.ssc"));

    int checkedFixed = 0;
    for (const FixedEntry &entry : fixedEntries()) {
        // A fixed entry must not share its check box with a switchable spacecraft, or two rules
        // would govern one box.
        QVERIFY(!spacecraft.contains(QLatin1String(checkBoxOf(entry.id))));
        // The flag adds 1 when set and 0 otherwise, so the sum is the number of entries that are
        // checked.
        checkedFixed += entry.checked;
    }
    QCOMPARE(checkedFixed, 14);
}

// Paths are relative to the installation. An empty "parked" means that the row has no parked path
// to compare, as in the rows below for catalogues switched by their Ending lines.
void TestSwitching::paths_data()
{
    QTest::addColumn<QString>("checkBox");
    QTest::addColumn<int>("which");
    QTest::addColumn<QString>("active");
    QTest::addColumn<QString>("parked");

    QTest::newRow("folder add-on") << "CheckBox20" << 0 << "extras/Space Lift/Space Lift.ssc"
                                   << "temp/Space Lift/Space Lift.ssc";
    QTest::newRow("extras-standard") << "CheckBox9" << 0 << "extras-standard/mir/mir.ssc"
                                     << "";
    // With an empty folder name, plain joining gives "extras//ZORBsalyut7.ssc"; the expected path
    // has a single separator.
    QTest::newRow("empty folder: directly in extras") << "CheckBox27" << 0 << "extras/ZORBsalyut7.ssc"
                                                      << "";
    QTest::newRow("second Mariner row") << "CheckBox28" << 1 << "extras/Mariner9/mariner 9.ssc"
                                        << "";
}

void TestSwitching::paths()
{
    QFETCH(QString, checkBox);
    QFETCH(int, which);
    QFETCH(QString, active);
    QFETCH(QString, parked);
    const AddonRow &row = addonRow(checkBox.toLatin1().constData(), which);
    QCOMPARE(activeFilePath(files::Installation(m_exe), row), m_exe + active);
    if (!parked.isEmpty())
        QCOMPARE(parkedFilePath(files::Installation(m_exe), row), m_exe + parked);

    // The cleaned path designates the very file the doubled separator names.
    writeFile(m_exe + QString::fromUtf8(row.directory) + QString::fromUtf8(row.folder) + QLatin1Char('/')
                  + QString::fromUtf8(row.file),
              "x");
    // The file was written under the plainly joined path, so finding it through activeFilePath()
    // shows that both spellings lead to one file.
    QVERIFY(files::isRegularFile(activeFilePath(files::Installation(m_exe), row)));
}

// The three bool columns after "withMarker" are the expected state after detection. CheckBox17 and
// CheckBox1 lie in the same place in the two "neither" rows and differ only in whether a Download
// label appears.
void TestSwitching::detectFolderAddon_data()
{
    QTest::addColumn<QString>("checkBox");
    QTest::addColumn<AddonPlace>("place");
    QTest::addColumn<bool>("withMarker");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<bool>("download");

    QTest::newRow("extras only") << "CheckBox17" << AddonPlace::Extras << true << true << true << false;
    QTest::newRow("temp only") << "CheckBox17" << AddonPlace::Temp << true << true << false << false;
    // The copy in extras decides: with one in each place, the add-on counts as switched on.
    QTest::newRow("both") << "CheckBox17" << AddonPlace::Both << true << true << true << false;
    QTest::newRow("neither, with Download") << "CheckBox17" << AddonPlace::Nowhere << true << false << false << true;
    QTest::newRow("neither, no Download label")
        << "CheckBox1" << AddonPlace::Nowhere << true << false << false << false;
    // Folders in both places are not enough. Without the marker file the add-on counts as not
    // installed, so the box is disabled and Download is offered.
    QTest::newRow("folder without marker") << "CheckBox61" << AddonPlace::Both << false << false << false << true;
}

void TestSwitching::detectFolderAddon()
{
    QFETCH(QString, checkBox);
    QFETCH(AddonPlace, place);
    QFETCH(bool, withMarker);
    QFETCH(bool, enabled);
    QFETCH(bool, checked);
    QFETCH(bool, download);
    const QByteArray name = checkBox.toLatin1();
    layOutFolderAddon(m_exe, name.constData(), place, withMarker);
    // Taken after the layout and compared after detection, to show that detecting only reads.
    const auto before = snapshot(m_exe);

    // Start from the opposite of the outcome, so each field is really set.
    CheckState box{!enabled, !checked, false};
    DetectFolderAddon(box, files::Installation(m_exe), addonRow(name.constData()));
    QCOMPARE(box.enabled, enabled);
    QCOMPARE(box.checked, checked);
    QCOMPARE(box.downloadVisible, download);
    QCOMPARE(snapshot(m_exe), before);

    // A shown Download label is never hidden again.
    box.downloadVisible = true;
    // The rows that expect no label, such as "extras only", are the telling ones: detection has to
    // leave the flag alone there instead of writing false.
    DetectFolderAddon(box, files::Installation(m_exe), addonRow(name.constData()));
    QVERIFY(box.downloadVisible);
}

// Covers both directions against each starting place. A move with nothing to move is silent, while
// switching off reports an occupied target or an absent temp folder. In every failing row the
// active copy stays where it was.
void TestSwitching::moveFolderAddon_data()
{
    QTest::addColumn<AddonPlace>("place");
    QTest::addColumn<bool>("withMarker");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("prepare");  // "no temp", "empty target"
    QTest::addColumn<QString>("inExtras"); // origin of the copy found there afterwards
    QTest::addColumn<QString>("inTemp");
    QTest::addColumn<QString>("reported"); // why the move failed; empty: nothing to report

    const QString inTemp = QStringLiteral("a folder of that name is already in temp");
    QTest::newRow("switch off") << AddonPlace::Extras << true << false << true << ""
                                << ""
                                << "extras"
                                << "";
    QTest::newRow("switch on") << AddonPlace::Temp << true << true << true << ""
                               << "temp"
                               << ""
                               << "";
    // The source folder is absent because the add-on is already parked. That is the wanted end
    // state, so no failure is reported.
    QTest::newRow("off, already parked") << AddonPlace::Temp << true << false << true << ""
                                         << ""
                                         << "temp"
                                         << "";
    QTest::newRow("on, already active") << AddonPlace::Extras << true << true << true << ""
                                        << "extras"
                                        << ""
                                        << "";
    QTest::newRow("off, target exists") << AddonPlace::Both << true << false << true << ""
                                        << "extras"
                                        << "temp" << inTemp;
    // Unlike switching off, switching on with both copies present reports nothing: the copy in
    // extras stays active and the one in temp is left alone.
    QTest::newRow("on, target exists") << AddonPlace::Both << true << true << true << ""
                                       << "extras"
                                       << "temp"
                                       << "";
    // Even an empty folder of that name blocks the move; it is neither replaced nor merged into.
    QTest::newRow("off, empty target folder") << AddonPlace::Extras << true << false << true << "empty target"
                                              << "extras"
                                              << "" << inTemp;
    QTest::newRow("off, no temp") << AddonPlace::Extras << true << false << true << "no temp"
                                  << "extras"
                                  << ""
                                  << "the folder temp does not exist";
    // The enabled flag does not hold back a folder move, in contrast to the Ending switch, which
    // leaves the catalogue alone when its box is disabled.
    QTest::newRow("disabled is moved too") << AddonPlace::Temp << true << true << false << ""
                                           << "temp"
                                           << ""
                                           << "";
    // Detection needs the marker file, but moving does not: the folder is moved whatever it holds.
    QTest::newRow("folder without marker is parked") << AddonPlace::Extras << false << false << false << ""
                                                     << ""
                                                     << "extras"
                                                     << "";
    QTest::newRow("neither place") << AddonPlace::Nowhere << true << true << true << ""
                                   << ""
                                   << ""
                                   << "";
}

void TestSwitching::moveFolderAddon()
{
    QFETCH(AddonPlace, place);
    QFETCH(bool, withMarker);
    QFETCH(bool, checked);
    QFETCH(bool, enabled);
    QFETCH(QString, prepare);
    QFETCH(QString, inExtras);
    QFETCH(QString, inTemp);
    QFETCH(QString, reported);

    const AddonRow &row = addonRow("CheckBox20"); // "Space Lift": a name with a space
    layOutFolderAddon(m_exe, checkBoxOf(row.id), place, withMarker);
    // init() has already made temp, so this case has to take it away again before the move.
    if (prepare == QLatin1String("no temp"))
        QVERIFY(QDir(m_exe + QStringLiteral("temp")).removeRecursively());
    if (prepare == QLatin1String("empty target"))
        QVERIFY(QDir().mkpath(parkedFolderPath(files::Installation(m_exe), row)));

    // CheckState takes enabled before checked, while the data table lists checked first. Both are
    // bool, so a swap would compile unnoticed.
    const CheckState box{enabled, checked, false};
    const files::ApplyResult result = moveAddon(box, m_exe, row);
    if (reported.isEmpty()) {
        QVERIFY(result.failedMoves.empty());
    } else {
        // The size is compared first because a failed QCOMPARE leaves the function, which guards
        // the index access below.
        QCOMPARE(result.failedMoves.size(), size_t(1));
        QCOMPARE(result.failedMoves[0].name, QStringLiteral("Add-on"));
        QCOMPARE(result.failedMoves[0].reason.english(), reported);
    }

    const QString active = activeFolderPath(files::Installation(m_exe), row);
    const QString parked = parkedFolderPath(files::Installation(m_exe), row);
    // With a copy in both places the two origins differ, so a copy that was overwritten or swapped
    // shows up here, not just one that vanished.
    QCOMPARE(origin(active), inExtras);
    QCOMPARE(origin(parked), inTemp);
    // A moved folder arrives whole.
    for (const QString &folder : {active, parked}) {
        // A file two levels down stands for the rest of the tree; checking origin.txt alone would
        // miss subfolders left behind.
        if (!origin(folder).isEmpty())
            QVERIFY(QFileInfo::exists(folder + QStringLiteral("/textures/medres/surface.jpg")));
    }
    // The failed move must not create the temp folder on its own.
    if (prepare == QLatin1String("no temp"))
        QVERIFY(!QFileInfo::exists(m_exe + QStringLiteral("temp")));
    if (prepare == QLatin1String("empty target"))
        QVERIFY(QDir(parked).isEmpty());
}

// The rows spell out the matching rule. Checking puts "#" before each "Ending" that has none
// directly in front, unchecking removes one "#" directly in front, and one "#Ending" anywhere is
// enough to be detected as checked. Case counts, word boundaries do not.
void TestSwitching::endingText_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("detected");
    QTest::addColumn<QByteArray>("whenChecked");
    QTest::addColumn<QByteArray>("whenUnchecked");

    QTest::newRow("active") << QByteArray("\tEnding \"2001\"") << false << QByteArray("\t#Ending \"2001\"")
                            << QByteArray("\tEnding \"2001\"");
    QTest::newRow("commented") << QByteArray("\t#Ending \"2001\"") << true << QByteArray("\t#Ending \"2001\"")
                               << QByteArray("\tEnding \"2001\"");
    // The space separates the hash from the word, so the line does not count as switched off, and
    // checking adds a second hash: "# Ending" becomes "# #Ending".
    QTest::newRow("hash and space") << QByteArray("# Ending \"2001\"") << false << QByteArray("# #Ending \"2001\"")
                                    << QByteArray("# Ending \"2001\"");
    // Unchecking takes away one hash only. The result "#Ending" would still be detected as
    // checked.
    QTest::newRow("two hashes") << QByteArray("##Ending \"2001\"") << true << QByteArray("##Ending \"2001\"")
                                << QByteArray("#Ending \"2001\"");
    QTest::newRow("lower case") << QByteArray("#ending ending") << false << QByteArray("#ending ending")
                                << QByteArray("#ending ending");
    QTest::newRow("inside a longer word")
        << QByteArray("\"NeverEnding Story\" EndingX") << false << QByteArray("\"Never#Ending Story\" #EndingX")
        << QByteArray("\"NeverEnding Story\" EndingX");
    // A mixed line is detected as checked. Checking then adds only the second hash, while
    // unchecking removes the first, so both entries end up bare.
    QTest::newRow("commented and active") << QByteArray("#Ending 1 Ending 2") << true
                                          << QByteArray("#Ending 1 #Ending 2") << QByteArray("Ending 1 Ending 2");
    QTest::newRow("back to back") << QByteArray("#Ending#Ending") << true << QByteArray("#Ending#Ending")
                                  << QByteArray("EndingEnding");
    QTest::newRow("none") << QByteArray("Radius 0.05") << false << QByteArray("Radius 0.05")
                          << QByteArray("Radius 0.05");
}

// Detection and both switches on a catalogue holding the line between others.
void TestSwitching::endingText()
{
    QFETCH(QByteArray, line);
    QFETCH(bool, detected);
    QFETCH(QByteArray, whenChecked);
    QFETCH(QByteArray, whenUnchecked);
    const AddonRow &row = addonRow("CheckBox29");
    // Builds the whole catalogue around the line under test, so the expected files differ from the
    // input in that line alone.
    const auto catalogue = [](const QByteArray &middle) {
        return crlf({"\"Venus Express\" \"Sol/Venus\"", "{", middle.constData(), "}"});
    };

    // Running from both start values shows that the result comes from the file and is not just the
    // old state left in place.
    for (const bool start : {false, true}) {
        writeCatalogue(m_exe, row, catalogue(line));
        CheckState box{true, start, false};
        DetectEndingSwitch(box, files::Installation(m_exe), row);
        QCOMPARE(box.checked, detected);
        QVERIFY(box.enabled);
    }

    for (const bool checked : {true, false}) {
        const QByteArray expected = catalogue(checked ? whenChecked : whenUnchecked);
        // Written anew on each pass, since the previous switch has changed the file.
        writeCatalogue(m_exe, row, catalogue(line));
        applyEndingSwitch(CheckState{true, checked, false}, m_exe, row);
        QCOMPARE(readFile(addonFile(m_exe, row)), expected);
    }
    // Applying the checked state again changes nothing.
    writeCatalogue(m_exe, row, catalogue(line));
    applyEndingSwitch(CheckState{true, true, false}, m_exe, row);
    // A second run that did not see the existing hash would produce "##Ending".
    applyEndingSwitch(CheckState{true, true, false}, m_exe, row);
    QCOMPARE(readFile(addonFile(m_exe, row)), catalogue(whenChecked));
}

// Whole files, byte for byte. Saving turns every line break into CR LF and ends the last line with
// one, while the encoding and its mark are kept.
void TestSwitching::endingBytes_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("no final line break") << QByteArray("{\r\n\tEnding \"2001\"\r\n}") << true
                                         << QByteArray("{\r\n\t#Ending \"2001\"\r\n}\r\n");
    // Line breaks are converted even when no Ending line is found to switch.
    QTest::newRow("LF only, nothing to change")
        << QByteArray("{\n\tRadius 1\n}\n") << true << QByteArray("{\r\n\tRadius 1\r\n}\r\n");
    // A lone CR ends a line too, so "a\rb" comes out as two lines.
    QTest::newRow("mixed breaks") << QByteArray("a\rb\n#Ending\r\nc") << false
                                  << QByteArray("a\r\nb\r\nEnding\r\nc\r\n");
    // The final break closes the last line and does not open a new one: four breaks go in and four
    // come out.
    QTest::newRow("empty lines kept") << QByteArray("\n\nEnding\n\n") << true << QByteArray("\r\n\r\n#Ending\r\n\r\n");
    // Unchanged lines keep their bytes, also those the code page cannot map;
    // a changed line is written in the code page.
    QTest::newRow("code page") << QByteArray("# Caf\xE9 \x81\x8D\r\n\"Lun\xE9\" Ending 1\r\n") << true
                               << QByteArray("# Caf\xE9 \x81\x8D\r\n\"Lun\xE9\" #Ending 1\r\n");
    QTest::newRow("UTF-8 with mark") << QByteArray("\xEF\xBB\xBF\"\xD0\x9C\xD0\xB8\xD1\x80\"\n#Ending\n") << false
                                     << QByteArray("\xEF\xBB\xBF\"\xD0\x9C\xD0\xB8\xD1\x80\"\r\nEnding\r\n");
    // The sizes are given because the text holds zero bytes, at which a QByteArray built from the
    // bare pointer would stop. The output grows from 20 to 28 bytes: two added CR, one LF and one
    // "#", at two bytes each.
    QTest::newRow("UTF-16 LE with mark") << QByteArray("\xFF\xFE\x1C\x04\x38\x04\n\0E\0n\0d\0i\0n\0g\0", 20) << true
                                         << QByteArray("\xFF\xFE\x1C\x04\x38\x04\r\0\n\0#\0E\0n\0d\0i\0n\0g\0\r\0\n\0",
                                                       28);
    // Input and output are both 18 bytes long: the "#" that goes and the CR that comes take two
    // bytes each.
    QTest::newRow("UTF-16 BE with mark") << QByteArray("\xFE\xFF\0#\0E\0n\0d\0i\0n\0g\0\n", 18) << false
                                         << QByteArray("\xFE\xFF\0E\0n\0d\0i\0n\0g\0\r\0\n", 18);
    // An empty file has no last line to end, so no line break is added.
    QTest::newRow("empty file") << QByteArray() << true << QByteArray();
}

void TestSwitching::endingBytes()
{
    QFETCH(QByteArray, input);
    QFETCH(bool, checked);
    QFETCH(QByteArray, expected);
    const AddonRow &row = addonRow("CheckBox9");
    writeCatalogue(m_exe, row, input);
    applyEndingSwitch(CheckState{true, checked, false}, m_exe, row);
    QCOMPARE(readFile(addonFile(m_exe, row)), expected);
    // The save leaves no temporary file beside the catalogue.
    QCOMPARE(QDir(QFileInfo(addonFile(m_exe, row)).path()).entryList(QDir::Files),
             QStringList{QStringLiteral("mir.ssc")});
}

// Walks one check box through three states of its catalogue path: nothing there, a folder, and a
// real file. Detection may turn "enabled" off but not on, and it updates "checked" only when there
// is a file to read.
void TestSwitching::detectEndingMissingOrFolder()
{
    const AddonRow &row = addonRow("CheckBox27");
    // Missing: disabled, checked state kept either way.
    for (const bool checked : {false, true}) {
        CheckState box{true, checked, false};
        DetectEndingSwitch(box, files::Installation(m_exe), row);
        QVERIFY(!box.enabled);
        QCOMPARE(box.checked, checked);
    }
    // A folder of the catalogue's name is not a catalogue.
    QVERIFY(QDir().mkpath(addonFile(m_exe, row)));
    CheckState box{true, true, false};
    DetectEndingSwitch(box, files::Installation(m_exe), row);
    QVERIFY(!box.enabled);
    QVERIFY(box.checked);

    // Detection never enables a checkbox.
    QVERIFY(QDir().rmdir(addonFile(m_exe, row)));
    // The folder has to be removed first, as it occupies the catalogue's path. The sample's Ending
    // line is commented out here, which is why the box must end up checked.
    writeCatalogue(m_exe, row, spacecraftCatalogue("Salyut 7", true));
    // Both flags start false, so the file has to turn "checked" on while "enabled" stays off.
    box = CheckState{false, false, false};
    DetectEndingSwitch(box, files::Installation(m_exe), row);
    QVERIFY(!box.enabled);
    QVERIFY(box.checked);
}

void TestSwitching::applyEndingDisabledOpensNothing()
{
    const AddonRow &row = addonRow("CheckBox34");
    // Neither a folder in its place nor a missing file throws.
    QVERIFY(QDir().mkpath(addonFile(m_exe, row)));
    applyEndingSwitch(CheckState{false, true, false}, m_exe, row);
    QVERIFY(QDir().rmdir(addonFile(m_exe, row)));
    applyEndingSwitch(CheckState{false, true, false}, m_exe, row);
    // A disabled switch must not create the file either.
    QVERIFY(!QFileInfo::exists(addonFile(m_exe, row)));
    // A catalogue there stays as it is, line breaks included.
    const QByteArray bytes("\"New Horizons\"\nEnding \"2030\"");
    // With bare LF and no final break, these bytes would change under any rewrite, so equality
    // proves that the file was not saved again.
    writeCatalogue(m_exe, row, bytes);
    applyEndingSwitch(CheckState{false, true, false}, m_exe, row);
    QCOMPARE(readFile(addonFile(m_exe, row)), bytes);
}

void TestSwitching::applyEndingUnreadableRaises_data()
{
    QTest::addColumn<bool>("asFolder");
    QTest::newRow("replaced by a folder") << true;
    QTest::newRow("gone since loading") << false;
}

// The box is enabled, so the user expects the change to be made; a catalogue that cannot be read
// must raise an error naming the file. Compare applyEndingDisabledOpensNothing(), where the same
// two situations pass quietly.
void TestSwitching::applyEndingUnreadableRaises()
{
    QFETCH(bool, asFolder);
    const AddonRow &row = addonRow("CheckBox48"); // "Mars Express/mars express.ssc"
    if (asFolder)
        QVERIFY(QDir().mkpath(addonFile(m_exe, row)));
    const auto before = snapshot(m_exe);
    for (const bool checked : {true, false}) {
        try {
            applyEndingSwitch(CheckState{true, checked, false}, m_exe, row);
            // Reached only if the switch returned normally. QFAIL records the failure and leaves
            // the function.
            QFAIL("no error raised");
        } catch (const FileError &e) {
            QVERIFY2(e.message().contains(QStringLiteral("mars express.ssc")), qPrintable(e.message()));
        }
    }
    // Neither attempt may leave anything behind, such as a new catalogue or a temporary file.
    QCOMPARE(snapshot(m_exe), before);
}

void TestSwitching::largeCatalogue()
{
    // About 50 MB of entries, every thousandth with an Ending line.
    const AddonRow &row = addonRow("CheckBox59");
    QByteArray bytes;
    // The loop stops at the first line that reaches 50 MB, so the total passes it by less than one
    // line and the reserved space is never outgrown.
    bytes.reserve(52 * 1000 * 1000);
    for (int i = 0; bytes.size() < 50 * 1000 * 1000; ++i)
        bytes += (i % 1000 == 0) ? QByteArray("\tEnding \"2001 03 23\" # entry\n")
                                 : QByteArray("\tOrbit 0.123456789 0.987654321 1.5\n");
    writeCatalogue(m_exe, row, bytes);

    // Started after the input is written, so the limit of 60 seconds covers only detection and
    // switching together.
    QElapsedTimer timer;
    timer.start();
    CheckState box;
    DetectEndingSwitch(box, files::Installation(m_exe), row);
    QVERIFY(!box.checked);
    applyEndingSwitch(CheckState{true, true, false}, m_exe, row);
    QVERIFY2(timer.elapsed() < 60000, qPrintable(QString::number(timer.elapsed())));

    QByteArray expected = bytes;
    expected.replace("\tEnding", "\t#Ending");
    // Correct only because the input has bare LF breaks; an existing CR LF would get a second CR.
    expected.replace("\n", "\r\n");
    QVERIFY(readFile(addonFile(m_exe, row)) == expected);
}

void TestSwitching::planTakesRememberedBytes_data()
{
    QTest::addColumn<bool>("rewritten");
    QTest::addColumn<bool>("timePutBack");
    // "timePutBack" has an effect only together with "rewritten", so the fourth combination is
    // left out.
    QTest::newRow("unchanged") << false << false;
    // Another program writes other bytes of the same size and sets the old
    // modification time again: the rewrite still shows.
    QTest::newRow("rewritten, size and time put back") << true << true;
    QTest::newRow("rewritten") << true << false;
}

// The save plan switches a catalogue from the bytes remembered for it while
// the file is exactly as it was, and from the file after any rewrite; after
// the write, what it planned is what it remembers.
void TestSwitching::planTakesRememberedBytes()
{
    QFETCH(bool, rewritten);
    QFETCH(bool, timePutBack);
    const AddonRow &row = addonRow("CheckBox9");
    const QString file = addonFile(m_exe, row);
    const QByteArray remembered = spacecraftCatalogue("Mir", false);
    writeCatalogue(m_exe, row, remembered);

    CatalogueMemory memory;
    CheckState box;
    // Detection also fills the memory with the bytes it read, which the plan further down may use
    // instead of reading the file again.
    DetectEndingSwitch(box, files::Installation(m_exe), row, nullptr, &memory);
    QVERIFY(!box.checked);
    const bool exactLooks = files::ExactLook::of(file).has_value(); // not on Windows
    // Bytes are recalled only against an exact look at the file. Where the platform gives none,
    // nothing may be recalled, and the plan has to read the file.
    QCOMPARE(memory.recallBytes(file, files::ExactLook::of(file)).has_value(), exactLooks);

    QByteArray other = remembered;
    // Both names have three letters, so the size does not change and cannot give the rewrite away.
    other.replace("Mir", "Zar");
    if (rewritten) {
        // Read before the file is opened for writing, which changes the time.
        const QDateTime time = QFileInfo(file).lastModified();
        QFile outside(file);
        // The flush pushes the data out before the time is set; otherwise the write on closing
        // would move the modification time again.
        QVERIFY(outside.open(QIODevice::WriteOnly) && outside.write(other) == other.size() && outside.flush());
        if (timePutBack)
            QVERIFY(outside.setFileTime(time, QFileDevice::FileModificationTime));
        outside.close();
        // From here on the remembered bytes are stale and must not be offered, even with the size
        // and time as before.
        QVERIFY(!memory.recallBytes(file, files::ExactLook::of(file)));
    }

    files::ChangeSet changes;
    QHash<QString, PlannedCatalogue> planned;
    ApplyEndingSwitch(CheckState{true, true, false}, files::Installation(m_exe), row, changes, &planned, &memory);
    const files::ApplyResult result = files::apply(changes);

    // After a rewrite the other program's text has to survive. A plan made from the stale bytes
    // would bring "Mir" back.
    QByteArray expected = rewritten ? other : remembered;
    // Nothing but the hash is added, so the sample must already have CR LF breaks and a final one;
    // the switch would add them otherwise.
    expected.replace("Ending", "#Ending");
    QCOMPARE(readFile(file), expected);
    QVERIFY(planned.value(file).commented);
    // The plan's bytes must equal what is now on disk, since they are what is remembered next
    // without another read.
    QCOMPARE(planned.value(file).bytes, std::optional<QByteArray>(expected));
    // Comes after apply(), because the look has to be taken of the file as written. One taken
    // before would no longer match, and the bytes could not be recalled.
    memory.remember(file, result.written.value(file), true, planned.value(file).bytes, files::ExactLook::of(file));
    const auto known = memory.recallBytes(file, files::ExactLook::of(file));
    QCOMPARE(known.has_value(), exactLooks);
    // Without exact looks nothing is recalled, and there are no bytes to compare.
    if (known)
        QCOMPARE(known->second, expected);
}

// Runs the tests with a QCoreApplication, so no display is needed. The .moc include below is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestSwitching)
#include "tst_switching.moc"
