// The objects tab through the main window: detection when the window is
// shown, Save applying every row, Select all, and the errors that stop a save.
#include "ui_tmainform.h"

#include <QtTest>
#include <QtWidgets>

#include "files/text/systemlocale.h"
#include "model/addontable.h"
#include "support/formharness.h"
#include "support/objectnames.h"
#include "support/sample.h"
#include "support/sample_addons.h"

using namespace ocm;
using namespace ocm::files;
using namespace ocm::model;
using namespace ocm::widgets;
using namespace ocm::testsupport;

namespace {

using Tree = QMap<QString, QByteArray>;

// Renames every entry below `from` to lie below `to`, as a folder move does.
void moveKeys(Tree &tree, const QString &from, const QString &to)
{
    // Renamed entries wait in a map of their own until the walk is over, so the loop sees only the
    // original keys.
    Tree moved;
    for (auto it = tree.begin(); it != tree.end();) {
        if (it.key().startsWith(from)) {
            // The rest of the key is kept: with "extras/a/" and "temp/a/", "extras/a/x.ssc"
            // becomes "temp/a/x.ssc". The prefix should end in a slash, or a sibling such as
            // "extras/ab" would move along.
            moved.insert(to + it.key().mid(from.size()), it.value());
            // erase returns the entry after the removed one, so only the other branch steps
            // forward.
            it = tree.erase(it);
        } else {
            ++it;
        }
    }
    tree.insert(moved);
}

QByteArray replaced(QByteArray bytes, const QByteArray &before, const QByteArray &after)
{
    // Works on its own copy and replaces every occurrence. A pattern that does not occur leaves
    // the bytes as they are, without an error.
    return bytes.replace(before, after);
}

const QString kSaved = QStringLiteral("Information: Settings were saved successfully!");

} // namespace

// Each test lays out add-on files in a temporary installation, opens the main form on it through
// FormHarness and calls the button handlers directly. Results are judged by the checkboxes, by the
// boxes the harness's seam recorded and by snapshots of the folder tree. The files have to be in
// place before show(), because that is when the add-ons are detected.
class TestObjectsTab : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void nothingInstalled();
    void loadChangeSave();
    void twoRowCheckbox_data();
    void twoRowCheckbox();
    void selectAll();
    void saveRefusedByUnreadableCatalogue();
    void tooltips_data();
    void tooltips();
    void tooltipsFollowSave();
    void catalogueChangedAfterSaveShown();

private:
    QCheckBox *box(FormHarness &h, const char *name) const
    {
        // The lookup goes by object name through the whole form. A wrong name ends the run at
        // once, since QVERIFY cannot be used in a function that returns a value.
        auto *b = h.form->findChild<QCheckBox *>(QLatin1String(name));
        if (!b)
            qFatal("no checkbox %s", name);
        return b;
    }
    // `which` picks the row for a checkbox that stands for two catalogues: 0 is the first, 1 the
    // second.
    QString file(const char *checkBox, int which = 0) const { return addonFile(m_dir, addonRow(checkBox, which)); }

    std::unique_ptr<QTemporaryDir> m_tmp;
    QString m_dir;
};

void TestObjectsTab::initTestCase()
{
    // Set once for all tests, so that the code page does not depend on the machine they run on.
    files::setAnsiCodePageName("windows-1252");
}

void TestObjectsTab::init()
{
    // Replacing the pointer destroys the previous QTemporaryDir, which deletes its folder, so no
    // test sees files of the one before.
    m_tmp = std::make_unique<QTemporaryDir>();
    QVERIFY(m_tmp->isValid());
    m_dir = m_tmp->path();
    makeInstallation(m_dir);
}

void TestObjectsTab::nothingInstalled()
{
    FormHarness h(m_dir);
    h.show();
    QCOMPARE(h.seam.log(), QStringList());

    for (const model::AddonRow &row : model::addonTable()) {
        QVERIFY2(!box(h, checkBoxOf(row.id))->isEnabled(), checkBoxOf(row.id));
        QVERIFY2(!box(h, checkBoxOf(row.id))->isChecked(), checkBoxOf(row.id));
    }
    // isHidden() asks whether the label itself was hidden; isVisible() would also be false for a
    // label on a tab that is not in front.
    for (QLabel *label : {h.ui()->Label13, h.ui()->Label33, h.ui()->Label15, h.ui()->Label8})
        QVERIFY2(!label->isHidden(), qPrintable(label->objectName()));
    // Fixed entries are greyed as well, but their tick comes from the table and not from the disk.
    for (const model::FixedEntry &entry : model::fixedEntries()) {
        QVERIFY2(!box(h, checkBoxOf(entry.id))->isEnabled(), checkBoxOf(entry.id));
        QCOMPARE(box(h, checkBoxOf(entry.id))->isChecked(), entry.checked);
    }
    QVERIFY(!h.ui()->CheckBox62->isChecked());
    QVERIFY(h.ui()->CheckBox3->isChecked());
    QVERIFY(h.ui()->CheckBox22->isEnabled() && !h.ui()->CheckBox22->isChecked());

    // A save changes nothing on disk and still confirms.
    const Tree before = snapshot(m_dir);
    // Calls the handler of the Save button on the objects tab; BitBtn1Click, used further down,
    // saves the main tab.
    h.form->BitBtn2Click();
    QCOMPARE(snapshot(m_dir), before);
    QCOMPARE(h.seam.log(), QStringList{kSaved});
    QCOMPARE(h.seam.boxes.first().caption, h.form->state().appTitle);
}

void TestObjectsTab::loadChangeSave()
{
    makeDemoAddons(m_dir);
    FormHarness h(m_dir);
    h.show();
    QCOMPARE(h.seam.log(), QStringList());

    struct Expected
    {
        const char *name;
        bool enabled;
        bool checked;
    };
    // Enabled means that the add-on's files were found. For a catalogue the tick stands for a
    // commented Ending line: CheckBox9 has an active one and is unticked, CheckBox24 a commented
    // one and is ticked.
    const Expected states[] = {
        {"CheckBox1", true, true},    // active
        {"CheckBox2", true, false},   // parked
        {"CheckBox17", false, false}, // missing
        {"CheckBox18", true, true},   {"CheckBox19", true, false},
        {"CheckBox20", false, false}, {"CheckBox61", true, true}, // in both places
        {"CheckBox9", true, false},                               // Ending active
        {"CheckBox24", true, true},                               // commented
        {"CheckBox25", false, false},                             // no catalogue
        {"CheckBox27", true, false},                              // directly in extras
        {"CheckBox28", true, true},   {"CheckBox36", true, true}, // UTF-16
        {"CheckBox40", true, false},                              // "# Ending" is not commented
        {"CheckBox55", true, false},  {"CheckBox60", false, false},
    };
    for (const Expected &e : states) {
        QVERIFY2(box(h, e.name)->isEnabled() == e.enabled, e.name);
        QVERIFY2(box(h, e.name)->isChecked() == e.checked, e.name);
    }
    QVERIFY(!h.ui()->Label13->isHidden());
    QVERIFY(h.ui()->Label33->isHidden());
    QVERIFY(!h.ui()->Label15->isHidden());
    QVERIFY(h.ui()->Label8->isHidden());

    // The expected tree starts as a copy of the disk and gets one edit for each switch, so a file
    // the save touches beyond these shows up as a difference.
    Tree expected = snapshot(m_dir);
    box(h, "CheckBox1")->setChecked(false);
    moveKeys(expected, QStringLiteral("extras/sun_flares/"), QStringLiteral("temp/sun_flares/"));
    box(h, "CheckBox19")->setChecked(true);
    moveKeys(expected, QStringLiteral("temp/iovolcanoes/"), QStringLiteral("extras/iovolcanoes/"));
    box(h, "CheckBox61")->setChecked(false); // also in temp: stays active
    box(h, "CheckBox17")->setChecked(true);  // missing: nothing to bring back
    box(h, "CheckBox25")->setChecked(true);  // disabled: its catalogue is never opened
    box(h, "CheckBox9")->setChecked(true);
    expected[QStringLiteral("extras-standard/mir/mir.ssc")] = spacecraftCatalogue("Mir", true);
    box(h, "CheckBox24")->setChecked(false);
    expected[QStringLiteral("extras/Sputnik 1/sputnik-1.ssc")] = spacecraftCatalogue("Sputnik 1", false);
    box(h, "CheckBox40")->setChecked(true);
    QByteArray &dawn = expected[QStringLiteral("extras/Dawn/dawn.ssc")];
    // The new # goes directly before the word, after the # and the space that are already there.
    // Writing through the reference changes the expected tree itself.
    dawn = replaced(dawn, "# Ending", "# #Ending");
    box(h, "CheckBox36")->setChecked(false);
    QByteArray &iso = expected[QStringLiteral("extras/ISO/ZORBiso.ssc")];
    // The catalogue is UTF-16 with the low byte first, so "#E" is four bytes. The lengths are
    // given because a plain string would end at its first zero byte. Removing the # makes the
    // Ending line active again, and the outer call turns every line feed into carriage return and
    // line feed, as the save is expected to write them.
    iso = replaced(replaced(iso, QByteArray("#\0E\0", 4), QByteArray("E\0", 2)), QByteArray("\n\0", 2),
                   QByteArray("\r\0\n\0", 4));

    // Oort Cloud could not be parked: the save says so instead of confirming.
    const QString oortWarning = QStringLiteral("Warning: Settings were saved, but these add-ons could not be "
                                               "switched:\nOort Cloud: a folder of that name is already in temp");
    h.form->BitBtn2Click();
    QCOMPARE(h.seam.log(), QStringList{oortWarning});
    const Tree after = snapshot(m_dir);
    // The names are compared first, so a missing or additional file is reported as such; the
    // contents follow in hex, which keeps the zero bytes of the UTF-16 file readable.
    QCOMPARE(after.keys(), expected.keys());
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        QCOMPARE(after.value(it.key()).toHex(), it.value().toHex());
    // The marker text tells the two Oort Cloud folders apart: the one in extras was not replaced
    // by the one in temp.
    QCOMPARE(readFile(m_dir + QStringLiteral("/extras/Oort_Cloud/origin.txt")), QByteArray("extras"));

    // Afterwards the checkboxes show the disk: Oort Cloud is still active,
    // and the missing Kuiper Belt has nothing to be ticked for.
    QVERIFY(!box(h, "CheckBox17")->isChecked() && !box(h, "CheckBox17")->isEnabled());
    QVERIFY(box(h, "CheckBox61")->isChecked());
    // This greyed catalogue box keeps the tick the test gave it, unlike the greyed folder box
    // CheckBox17, which was cleared.
    QVERIFY(box(h, "CheckBox25")->isChecked() && !box(h, "CheckBox25")->isEnabled());

    // Saving again without changes leaves every file as it is, and confirms.
    h.form->BitBtn2Click();
    // CheckBox61 went back to ticked after the first save, so this one has nothing to park and no
    // warning to give.
    QCOMPARE(snapshot(m_dir), after);
    QCOMPARE(h.seam.log(), (QStringList{oortWarning, kSaved}));
    // Unticking it again brings the same warning: the refusal is worked out anew at each save.
    box(h, "CheckBox61")->setChecked(false);
    h.form->BitBtn2Click();
    QCOMPARE(h.seam.log(), (QStringList{oortWarning, kSaved, oortWarning}));
    QVERIFY(box(h, "CheckBox61")->isChecked());
}

void TestObjectsTab::twoRowCheckbox_data()
{
    QTest::addColumn<QString>("checkBox");
    QTest::addColumn<QString>("first"); // "commented", "active" or "" (missing)
    QTest::addColumn<QString>("second");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("checked");

    // When the two catalogues disagree, the second one sets the tick: commented then active gives
    // unticked, the reverse gives ticked.
    QTest::newRow("Mariner, second decides") << "CheckBox28"
                                             << "commented"
                                             << "active" << true << false;
    QTest::newRow("Mariner, second commented") << "CheckBox28"
                                               << "active"
                                               << "commented" << true << true;
    // One absent catalogue is enough to grey the box, whichever of the two it is, but the box is
    // still ticked.
    QTest::newRow("Mariner 9 missing") << "CheckBox28"
                                       << "commented"
                                       << "" << false << true;
    QTest::newRow("Mariner 2 missing") << "CheckBox28"
                                       << ""
                                       << "commented" << false << true;
    QTest::newRow("Planck, one folder") << "CheckBox55"
                                        << "active"
                                        << "commented" << true << true;
}

void TestObjectsTab::twoRowCheckbox()
{
    QFETCH(QString, checkBox);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(bool, enabled);
    QFETCH(bool, checked);
    const QByteArray name = checkBox.toLatin1();
    const QString parts[2] = {first, second};
    for (int i = 0; i < 2; ++i) {
        if (!parts[i].isEmpty()) {
            // An empty state writes no file, which makes that row count as missing. Anything other
            // than "commented" gives an active Ending line.
            writeCatalogue(m_dir, addonRow(name.constData(), i),
                           spacecraftCatalogue("Probe", parts[i] == QLatin1String("commented")));
        }
    }

    FormHarness h(m_dir);
    h.show();
    QCheckBox *b = box(h, name.constData());
    QCOMPARE(b->isEnabled(), enabled);
    QCOMPARE(b->isChecked(), checked);

    // Saving the other state switches both files, or neither when one is missing.
    const Tree before = snapshot(m_dir);
    // setChecked also works on a greyed box, so the save meets a changed tick on an add-on it must
    // leave alone.
    b->setChecked(!checked);
    h.form->BitBtn2Click();
    QCOMPARE(h.seam.log(), QStringList{kSaved});
    if (!enabled) {
        QCOMPARE(snapshot(m_dir), before);
        return;
    }
    // Both files end in the same state even if they started apart: from commented and active, with
    // the box unticked, ticking it leaves both commented.
    for (int i = 0; i < 2; ++i)
        QCOMPARE(readFile(file(name.constData(), i)), spacecraftCatalogue("Probe", !checked));
}

void TestObjectsTab::selectAll()
{
    makeDemoAddons(m_dir);
    FormHarness h(m_dir);
    h.show();
    const Tree before = snapshot(m_dir);
    // These two stand for folder add-ons, which Select all must not touch; their state differs in
    // the demo set, so a change either way would show.
    const bool firstBlock[] = {box(h, "CheckBox1")->isChecked(), box(h, "CheckBox2")->isChecked()};
    const QStringList spacecraft = switchableSpacecraftNames();

    // The box starts unticked and each click toggles it, hence true before false. The click lands
    // near the left edge, where the tick mark is, because the middle of a wide checkbox may lie
    // beside its text.
    for (const bool value : {true, false}) {
        // As the user clicks it.
        QTest::mouseClick(h.ui()->CheckBox22, Qt::LeftButton, {}, QPoint(6, h.ui()->CheckBox22->height() / 2));
        QCOMPARE(h.ui()->CheckBox22->isChecked(), value);
        for (const QString &name : spacecraft)
            QVERIFY2(box(h, name.toLatin1().constData())->isChecked() == value, qPrintable(name));
        for (const model::FixedEntry &entry : model::fixedEntries())
            QCOMPARE(box(h, checkBoxOf(entry.id))->isChecked(), entry.checked);
        QCOMPARE(box(h, "CheckBox1")->isChecked(), firstBlock[0]);
        QCOMPARE(box(h, "CheckBox2")->isChecked(), firstBlock[1]);
        QVERIFY(!box(h, "CheckBox25")->isEnabled()); // disabled ones follow, and stay disabled
    }
    // Nothing is written until Save, and Select all does not follow single edits.
    QCOMPARE(snapshot(m_dir), before);
    h.ui()->CheckBox22->setChecked(true);
    box(h, "CheckBox9")->setChecked(false);
    QVERIFY(h.ui()->CheckBox22->isChecked());
    QCOMPARE(h.seam.log(), QStringList());
}

void TestObjectsTab::saveRefusedByUnreadableCatalogue()
{
    makeDemoAddons(m_dir);
    // Written before the form opens, so that the row loads normally and only the later save runs
    // into trouble.
    writeCatalogue(m_dir, addonRow("CheckBox35"), spacecraftCatalogue("Spitzer", false)); // row 17
    FormHarness h(m_dir);
    h.show();
    QVERIFY(box(h, "CheckBox35")->isEnabled());

    // After loading, the Spitzer catalogue is replaced by a folder of its name.
    QVERIFY(QFile::remove(file("CheckBox35")));
    // A folder cannot be read as a file by anyone, whereas taking away the read permission would
    // not stop an administrator.
    QVERIFY(QDir().mkpath(file("CheckBox35")));
    // The changes lie on both sides of row 17. A save that worked row by row would have parked a
    // folder and rewritten a catalogue before it reached the unreadable one.
    box(h, "CheckBox1")->setChecked(false); // row 1
    box(h, "CheckBox9")->setChecked(true);  // row 8
    box(h, "CheckBox55")->setChecked(true); // rows 29-30
    // Taken after the catalogue was swapped for a folder, so only what the save itself does can
    // make a difference.
    const Tree before = snapshot(m_dir);
    h.form->BitBtn2Click();

    QCOMPARE(h.seam.boxes.size(), 1);
    // The failure arrives as one exception box with no confirmation after it, and its text has to
    // name the catalogue.
    QCOMPARE(h.seam.boxes.first().kind, ScriptedSeam::Kind::Exception);
    QCOMPARE(h.seam.boxes.first().caption, h.form->state().appTitle);
    QVERIFY2(h.seam.boxes.first().text.contains(QStringLiteral("ZORBspitzer-xyz.ssc")),
             qPrintable(h.seam.boxes.first().text));
    // Every row is planned before anything changes: no folder moved, no
    // catalogue rewritten.
    QCOMPARE(snapshot(m_dir), before);
}

void TestObjectsTab::tooltips_data()
{
    QTest::addColumn<QString>("checkBox");
    QTest::addColumn<QString>("layout"); // where the add-on's files are laid out
    QTest::addColumn<QString>("tooltip");

    const QString missing = QStringLiteral("This add-on is not installed.");
    // The tooltips show paths with the platform's own separators, so the expected texts are
    // converted as well.
    const auto native = [](const char *path) { return QDir::toNativeSeparators(QLatin1String(path)); };
    QTest::newRow("folder in extras") << "CheckBox17"
                                      << "extras"
                                      << "The add-on's files are in " + native("extras/Kuiper_Belt");
    QTest::newRow("folder parked") << "CheckBox20"
                                   << "temp"
                                   << "The add-on's files are parked in " + native("temp/Space Lift");
    // With a folder in both places the tooltip names the one in extras, the active one.
    QTest::newRow("folder in both") << "CheckBox1"
                                    << "both"
                                    << "The add-on's files are in " + native("extras/sun_flares");
    QTest::newRow("folder missing") << "CheckBox18"
                                    << "nowhere" << missing;
    // The folder exists here but lacks its marker file, and that counts as not installed.
    QTest::newRow("folder without marker") << "CheckBox2"
                                           << "no marker" << missing;
    QTest::newRow("catalogue in extras itself") << "CheckBox27"
                                                << "catalogue"
                                                << "Catalogue file: " + native("extras/ZORBsalyut7.ssc");
    QTest::newRow("two catalogues") << "CheckBox55"
                                    << "catalogue"
                                    << "Catalogue file: " + native("extras/planck/planck.ssc") + "\n"
            + native("extras/planck/planck_fov.ssc");
    QTest::newRow("catalogue missing") << "CheckBox9"
                                       << "nowhere" << missing;
    // Having only the first of two catalogues is reported like having none.
    QTest::newRow("one of two catalogues missing") << "CheckBox28"
                                                   << "first catalogue" << missing;
    QTest::newRow("fixed entry") << "CheckBox3"
                                 << "nowhere"
                                 << "This entry cannot be switched on or off.";
}

// Every add-on checkbox says why it is greyed, or where its files are.
void TestObjectsTab::tooltips()
{
    QFETCH(QString, checkBox);
    QFETCH(QString, layout);
    QFETCH(QString, tooltip);
    const QByteArray name = checkBox.toLatin1();
    // "no marker" also lies in extras, but the last argument of layOutFolderAddon leaves the
    // marker out. Layouts that are not in this map, such as "nowhere", create no folder.
    const QMap<QString, AddonPlace> places = {{"extras", AddonPlace::Extras},
                                              {"temp", AddonPlace::Temp},
                                              {"both", AddonPlace::Both},
                                              {"no marker", AddonPlace::Extras}};
    if (places.contains(layout))
        layOutFolderAddon(m_dir, name.constData(), places.value(layout), layout != QLatin1String("no marker"));
    // "catalogue": every catalogue of the checkbox; "first catalogue": only its first.
    int written = 0;
    // The whole table is walked because one checkbox may own two rows. Both catalogue layouts end
    // in "catalogue"; for "first catalogue" the counter stops the writing after one file.
    for (const model::AddonRow &row : model::addonTable()) {
        if (checkBox == QLatin1String(checkBoxOf(row.id)) && layout.endsWith(QLatin1String("catalogue"))
            && (layout == QLatin1String("catalogue") || written == 0)) {
            writeCatalogue(m_dir, row, spacecraftCatalogue("Probe", true));
            ++written;
        }
    }

    FormHarness h(m_dir);
    h.show();
    QCOMPARE(box(h, name.constData())->toolTip(), tooltip);
}

// The tooltips tell where the files are after a save has moved them; a
// greyed checkbox shows its tooltip when hovered.
void TestObjectsTab::tooltipsFollowSave()
{
    layOutFolderAddon(m_dir, "CheckBox17", AddonPlace::Extras);
    FormHarness h(m_dir);
    h.show();
    h.ui()->CheckBox17->setChecked(false);
    h.form->BitBtn2Click();
    QCOMPARE(h.ui()->CheckBox17->toolTip(),
             "The add-on's files are parked in " + QDir::toNativeSeparators(QStringLiteral("temp/Kuiper_Belt")));

    QCheckBox *greyed = h.ui()->CheckBox18;
    QVERIFY(!greyed->isEnabled());
    // The box's tab has to be in front, so that the box is really on screen at the position the
    // event gives.
    h.ui()->PageControl1->setCurrentWidget(h.ui()->ObjectTab);
    const QPoint centre = greyed->rect().center();
    // Sent straight to the widget in place of a real mouse movement. The event carries the
    // position twice, within the widget and on the screen.
    QHelpEvent hover(QEvent::ToolTip, centre, greyed->mapToGlobal(centre));
    QApplication::sendEvent(greyed, &hover);
    // Polls for a while, as the tooltip need not be up at once. It is hidden afterwards so that it
    // does not stay on the screen.
    QTRY_COMPARE(QToolTip::text(), QStringLiteral("This add-on is not installed."));
    QToolTip::hideText();
}

// What the save wrote is known without reading it again, but a catalogue
// another program rewrote since (here with the same size) is read when the
// disk is shown after the next action.
void TestObjectsTab::catalogueChangedAfterSaveShown()
{
    writeCatalogue(m_dir, addonRow("CheckBox9"), spacecraftCatalogue("Mir", false));
    FormHarness h(m_dir);
    h.show();
    h.ui()->CheckBox9->setChecked(true);
    h.form->BitBtn2Click();
    QCOMPARE(readFile(file("CheckBox9")), spacecraftCatalogue("Mir", true));
    QVERIFY(h.ui()->CheckBox9->isChecked());

    // "#Ending" and "Ending " are both seven bytes long, so the size gives no hint of the change
    // and only the time or the contents can.
    const QByteArray outside = replaced(spacecraftCatalogue("Mir", true), "#Ending", "Ending ");
    QCOMPARE(outside.size(), spacecraftCatalogue("Mir", true).size());
    writeFile(file("CheckBox9"), outside);
    QFile touched(file("CheckBox9"));
    QVERIFY(touched.open(QIODevice::ReadWrite));
    // Five seconds ahead is clearly later than the save, even on a file system that keeps coarse
    // times or when both writes fall into the same moment.
    QVERIFY(touched.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime));
    touched.close();

    // The next action is a save of the main tab, which has nothing to do with the catalogue;
    // still, CheckBox9 must show the outside change afterwards.
    h.ui()->Edit2->setText(QStringLiteral("200"));
    h.form->BitBtn1Click();
    QCOMPARE(h.seam.log().last(), kSaved);
    QVERIFY(!h.ui()->CheckBox9->isChecked());
}

// The tests create widgets, so they need the QApplication that this macro sets up.
QTEST_MAIN(TestObjectsTab)
#include "tst_objectstab.moc"
