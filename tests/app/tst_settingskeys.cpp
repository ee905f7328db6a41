// Each key of the settings file against what the user sees: a control is
// found by its caption or by the label that names it, never by its designer
// name, so a key tied to the wrong control, or two keys swapped, fail here.
#include "ui_tmainform.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include "support/formharness.h"
#include "support/sample.h"
#include "support/sample_addons.h"
#include "support/sample_lua.h"
#include "widgets/radiogroup.h"

using namespace ocm;
using namespace ocm::testsupport;
using ocm::widgets::RadioGroup;

namespace {

// Picks, for a row of the table, which finder looks the control up and how both tests set or read
// it. A new kind needs a case in the three switches: in initTestCase, in the export test and in
// the import test.
enum class Kind {
    Check,
    Text,
    List,
    Cursor,
    Group
};

// One pairing of a key with a control. One key may have several rows: Cursor has two, one for each
// radio button, told apart by caption and value.
struct Row
{
    // This pointer and the key's point at string literals in rows(), so a copied Row stays valid
    // after the list it came from is gone.
    const char *section;
    const char *key;
    Kind kind;
    QString caption; // the box's caption, the field's label, the group's title
    QString value;   // what the file holds when the control is set
};

using Sections = QMap<QString, QMap<QString, QString>>;

// The settings file as section -> key -> value.
Sections parse(const QByteArray &bytes)
{
    // A key that comes twice in a section keeps its last value, and keys above the first header
    // land under an empty section name.
    Sections out;
    QString section;
    for (QByteArray line : bytes.split('\n')) {
        // Trimming takes off the carriage return that split('\n') leaves at the end of a CRLF
        // line; otherwise no header would end with ']' and values would carry it.
        line = line.trimmed();
        if (line.startsWith('[') && line.endsWith(']'))
            section = QString::fromUtf8(line.mid(1, line.size() - 2));
        else if (const qsizetype eq = line.indexOf('='); eq > 0)
            out[section][QString::fromUtf8(line.left(eq))] = QString::fromUtf8(line.mid(eq + 1));
    }
    return out;
}

// Takes out the '&' that marks a keyboard shortcut in a Qt caption, so that the table can hold the
// text as the user reads it. The argument is a copy; the control keeps its caption.
QString plain(QString caption)
{
    return caption.remove(QLatin1Char('&'));
}

// The checkbox whose caption reads `caption`; the alt-azimuth box changes its
// caption with its state, so both of its captions find it.
QCheckBox *checkBox(QWidget *root, const QString &caption)
{
    for (QCheckBox *box : root->findChildren<QCheckBox *>()) {
        const QString text = plain(box->text());
        // The second caption is accepted in one direction: the table lists the box as "disabled",
        // and that text must go on finding it once ticking or unticking has changed the caption.
        if (text == caption
            || (caption == QLatin1String("Alt-azimuth mode disabled")
                && text == QLatin1String("Alt-azimuth mode enabled")))
            return box;
    }
    // The tests use the finders' results without a null check; they rely on initTestCase having
    // found the control of each row, since Qt Test runs no test function once initTestCase has
    // failed.
    return nullptr;
}

// The field a screen reader names after `label` (without its closing colon).
QWidget *namedField(QWidget *root, QString label)
{
    // The table holds labels as shown, some with a colon: "Date format:" is looked up as the
    // accessible name "Date format".
    if (label.endsWith(QLatin1Char(':')))
        label.chop(1);
    for (QWidget *w : root->findChildren<QWidget *>()) {
        // The type test keeps out other widgets, such as a container, that carry the same
        // accessible name. The row's kind must still fit the field: the tests cast a Text row's
        // field to QLineEdit and a List row's to QComboBox, and a wrong kind gives a null pointer
        // there.
        if ((qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w)) && w->accessibleName() == label)
            return w;
    }
    return nullptr;
}

QRadioButton *radio(QWidget *root, const QString &caption)
{
    for (QRadioButton *button : root->findChildren<QRadioButton *>()) {
        if (plain(button->text()) == caption)
            return button;
    }
    return nullptr;
}

RadioGroup *group(QWidget *root, const QString &title)
{
    for (RadioGroup *g : root->findChildren<RadioGroup *>()) {
        if (plain(g->title()) == title)
            return g;
    }
    return nullptr;
}

// Builds the whole table anew at each call, in a fixed order, since the tests refer to a row by
// its position. A value must differ from what the other keys of its section hold, or the export
// test fails: in LuaTools 3, 9 and 2 clash neither with each other nor with the ticks' 0 and 1. A
// List or Group value must not be 0 either, because 0 is what the import test writes as neutral.
QList<Row> rows()
{
    const auto check = [](const char *section, const char *key, const char *caption) {
        // The value is the ticked state; the import test writes "0" for the boxes not under test.
        return Row{section, key, Kind::Check, QLatin1String(caption), QStringLiteral("1")};
    };
    const auto text = [](const char *section, const char *key, const char *label, const char *value) {
        return Row{section, key, Kind::Text, QLatin1String(label), QLatin1String(value)};
    };
    return {
        text("Main", "ExtrasDir1", "Standard addons directory (default)", "first-dir"),
        text("Main", "ExtrasDir2", "Addons directory (default)", "second-dir"),
        text("Main", "ExtrasDir3", "Personal addons directory (optional)", "third-dir"),
        text("Main", "OrbitPathSamplePoints", "How many sample points use to render orbit paths:", "123"),
        text("Main", "RingSystemSections", "Number of segments in which ring systems are rendered:", "1234"),
        {"Main", "Cursor", Kind::Cursor, QStringLiteral("Arrow"), QStringLiteral("arrow")},
        {"Main", "Cursor", Kind::Cursor, QStringLiteral("Inverted crosshair"), QStringLiteral("inverting_crosshair")},
        text("Main", "ScriptScreenshotDirectory", "Script screenshot directory", "shots-dir"),
        {"Main", "ScriptSystemAccessPolicy", Kind::List, QStringLiteral("Script system access policy"),
         QStringLiteral("2")},
        text("Main", "InitScript", "Init script", "first.orx"),
        text("Main", "DemoScript", "Demonstration script", "second.orx"),
        text("Main", "RotateAcceleration",
             "Speed of rotation of observer's camera, when holding keyboard arrows <- or ->", "77"),
        text("Main", "MouseRotationSensitivity", "Mouse rotation sensitivity:", "2.5"),

        check("ObjectsTime", "SunFlares", "Sun flares"),
        check("ObjectsTime", "JupiterRings", "Jupiter rings"),
        check("ObjectsTime", "KuiperBelt", "Kuiper Belt"),
        check("ObjectsTime", "JupiterClouds", "Dynamic clouds of Jupiter"),
        check("ObjectsTime", "IoVolcanoes", "Io 3D volcanoes"),
        check("ObjectsTime", "SpaceLift", "Space lift"),
        check("ObjectsTime", "OortCloud", "Oort Cloud"),
        check("ObjectsTime", "HighlightSaturnRings", "Highlight the particles of Saturn rings"),

        check("Spacecrafts", "Mir", "Mir"),
        check("Spacecrafts", "Galileo", "Galileo"),
        check("Spacecrafts", "CassiniHuygens", "Cassini-Huygens"),
        check("Spacecrafts", "Sputnik1", "Satellite 1"),
        check("Spacecrafts", "Sputnik2", "Satellite 2"),
        check("Spacecrafts", "Sputnik3", "Satellite 3"),
        check("Spacecrafts", "Salyut7", "Salyut 7"),
        check("Spacecrafts", "Mariner", "Mariner"),
        check("Spacecrafts", "VenusExpress", "Venus Express"),
        check("Spacecrafts", "Herschel", "Herschel"),
        check("Spacecrafts", "NewHorizons", "New Horizons"),
        check("Spacecrafts", "Spitzer", "Spitzer"),
        check("Spacecrafts", "ISO", "ISO"),
        check("Spacecrafts", "Envisat", "Envisat"),
        check("Spacecrafts", "Apollo", "Apollo 10 and 11"),
        check("Spacecrafts", "Dawn", "Dawn"),
        check("Spacecrafts", "DeepImpact", "Deep Impact"),
        check("Spacecrafts", "Giotto", "Giotto"),
        check("Spacecrafts", "Helios", "Helios 1 and 2"),
        check("Spacecrafts", "ICE", "ICE"),
        check("Spacecrafts", "LRO", "LRO"),
        check("Spacecrafts", "Magellan", "Magellan"),
        check("Spacecrafts", "MarsExpress", "Mars Express"),
        check("Spacecrafts", "Nozomi", "Nozomi"),
        check("Spacecrafts", "Pioneers", "Pioneers"),
        check("Spacecrafts", "Planck", "Planck"),
        check("Spacecrafts", "Rosetta", "Rosetta"),
        check("Spacecrafts", "Ulysses", "Ulysses"),
        check("Spacecrafts", "Venera", "Venera"),
        check("Spacecrafts", "Viking", "Viking"),
        check("Spacecrafts", "Zond3", "Zond 3"),

        check("LuaTools", "ShowTools", "Show at Orrerium startup"),
        check("LuaTools", "Info", "Information about objects"),
        check("LuaTools", "Coordinates", "Coordinates"),
        check("LuaTools", "Magnification", "Magnification mode"),
        check("LuaTools", "HR", "H-R Diagram"),
        check("LuaTools", "KeplerParam", "Keplerian params"),
        check("LuaTools", "VirtualPad", "Virtual pad"),
        check("LuaTools", "Compass", "Compass"),
        check("LuaTools", "AsteroidBelt", "Asteroid Belt"),
        check("LuaTools", "LocalTime", "Show local time"),
        check("LuaTools", "CenterCompass", "Center compass"),
        check("LuaTools", "AltAzimuthal", "Alt-azimuth mode disabled"),
        {"LuaTools", "DateFormat", Kind::List, QStringLiteral("Date format:"), QStringLiteral("3")},
        text("LuaTools", "GotoDuration", "Custom goto duration", "9"),
        {"LuaTools", "ColorScheme", Kind::Group, QStringLiteral("Color scheme"), QStringLiteral("2")},
    };
}

// The captions of the checkboxes of one section.
QStringList checkCaptions(const QString &section)
{
    // Gives the captions as the table has them, so the alt-azimuth box is listed as "disabled"
    // whatever its state.
    QStringList captions;
    for (const Row &row : rows()) {
        if (row.kind == Kind::Check && QLatin1String(row.section) == section)
            captions << row.caption;
    }
    return captions;
}

} // namespace

// Both tests run once for each row on one shared form, so what a row sets is still there when the
// next begins. Each test therefore puts what it checks into a known state itself.
class TestSettingsKeys : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void exportWritesTheKeyOfWhatWasSet_data() { table(); }
    void exportWritesTheKeyOfWhatWasSet();
    void importSetsWhatItsKeyNames_data() { table(); }
    void importSetsWhatItsKeyNames();

private:
    void table();
    QWidget *root() const { return m_h->form.get(); }

    // Declared before the harness, and so destroyed after it: the form is gone before its
    // installation folder is removed.
    QTemporaryDir m_dir;
    std::unique_ptr<FormHarness> m_h;
};

void TestSettingsKeys::initTestCase()
{
    QVERIFY(m_dir.isValid());
    makeWholeInstallation(m_dir.path());
    // Every folder add-on installed and free to move, so that after an import
    // each checkbox, which then shows the disk, shows what the file set.
    layOutFolderAddon(m_dir.path(), "CheckBox17", AddonPlace::Temp);
    layOutFolderAddon(m_dir.path(), "CheckBox20", AddonPlace::Temp);
    QVERIFY(QDir(m_dir.filePath(QStringLiteral("temp/Oort_Cloud"))).removeRecursively());
    // Made after the add-ons are laid out, so that the form starts on the finished installation.
    m_h = std::make_unique<FormHarness>(m_dir.path());
    m_h->show();
    // An empty log shows that the start raised no message.
    QCOMPARE(m_h->seam.log(), QStringList());
    // Every control of the table is found by what the user reads.
    for (const Row &row : rows()) {
        // Proves the lookups once, so that a changed caption fails here by name instead of as a
        // null pointer in a test.
        bool found = false;
        switch (row.kind) {
        case Kind::Check:
            found = checkBox(root(), row.caption);
            break;
        case Kind::Text:
        case Kind::List:
            found = namedField(root(), row.caption);
            break;
        case Kind::Cursor:
            found = radio(root(), row.caption);
            break;
        case Kind::Group:
            found = group(root(), row.caption);
            break;
        }
        QVERIFY2(found, qPrintable(row.caption));
    }
}

void TestSettingsKeys::table()
{
    // The column carries a row's position, not the row; each test fetches the row again from
    // rows().
    QTest::addColumn<int>("index");
    const QList<Row> all = rows();
    // The caption is part of the name because section and key may repeat: "Main Cursor (Arrow)"
    // and "Main Cursor (Inverted crosshair)".
    for (int i = 0; i < all.size(); ++i)
        QTest::newRow(qPrintable(
            QStringLiteral("%1 %2 (%3)").arg(QLatin1String(all[i].section), QLatin1String(all[i].key), all[i].caption)))
            << i;
}

void TestSettingsKeys::exportWritesTheKeyOfWhatWasSet()
{
    QFETCH(int, index);
    // Copied, because the list is a temporary that ends with this statement; a reference into it
    // would dangle.
    const Row row = rows().at(index);
    const QString section = QLatin1String(row.section);

    switch (row.kind) {
    case Kind::Check:
        // Clears the ticks left by earlier rows and by the installation, so that a single 1 is
        // expected in the section.
        for (const QString &caption : checkCaptions(section))
            checkBox(root(), caption)->setChecked(false);
        checkBox(root(), row.caption)->setChecked(true);
        break;
    case Kind::Text:
        qobject_cast<QLineEdit *>(namedField(root(), row.caption))->setText(row.value);
        break;
    case Kind::List:
        qobject_cast<QComboBox *>(namedField(root(), row.caption))->setCurrentIndex(row.value.toInt());
        break;
    case Kind::Cursor:
        // Clicked as a user would, so the button's click signal is sent too, which setChecked
        // would not do.
        radio(root(), row.caption)->click();
        break;
    case Kind::Group:
        group(root(), row.caption)->setItemIndex(row.value.toInt());
        break;
    }

    const QString path = m_dir.filePath(QStringLiteral("export-%1.cfg").arg(index));
    // Drops earlier messages, so that the one message counted below belongs to this export. The
    // path is then queued as the answer to the file dialog.
    m_h->seam.clear();
    m_h->seam.fileAnswers = {path};
    m_h->form->Button4Click();
    QCOMPARE(m_h->seam.log().size(), 1);
    QVERIFY2(m_h->seam.log().first().startsWith(QLatin1String("Information:")), qPrintable(m_h->seam.log().first()));

    // A missing section gives an empty map and a missing key an empty string. No row has an empty
    // value, so either one fails the comparison.
    const QMap<QString, QString> keys = parse(readFile(path)).value(section);
    QCOMPARE(keys.value(QLatin1String(row.key)), row.value);
    if (row.kind == Kind::Check) {
        // Exactly the one box ticked is 1 among the section's ticks.
        for (const Row &other : rows()) {
            // With Mir ticked, Mir must be 1 and Galileo 0; were the two keys swapped, both checks
            // would fail. A key left out of the file fails as well, since its empty value is not
            // "0".
            if (other.kind == Kind::Check && QLatin1String(other.section) == section && other.key != row.key)
                QVERIFY2(keys.value(QLatin1String(other.key)) == QLatin1String("0"), other.key);
        }
    } else {
        // No other key of the section holds the value set.
        for (auto it = keys.cbegin(); it != keys.cend(); ++it) {
            // Whole values are compared, so 123 for OrbitPathSamplePoints does not clash with 1234
            // for RingSystemSections.
            if (it.key() != QLatin1String(row.key))
                QVERIFY2(it.value() != row.value, qPrintable(it.key()));
        }
    }
}

// Goes the other way: writes a settings file by hand, imports it and reads the controls. For the
// Mir row the file holds Mir=1 and 0 for the other boxes of Spacecrafts.
void TestSettingsKeys::importSetsWhatItsKeyNames()
{
    QFETCH(int, index);
    const Row row = rows().at(index);
    const QString section = QLatin1String(row.section);

    // Every key of the section present and neutral but the one under test.
    QByteArray file = "[" + section.toUtf8() + "]\r\n";
    for (const Row &other : rows()) {
        // The two Cursor rows share one key, so when it is under test its line is written after
        // the loop.
        if (QLatin1String(other.section) != section || (other.kind == Kind::Cursor && other.key == row.key))
            continue;
        // Neutral is 0 for a box, a list or a group and empty for the rest. Writing these out, not
        // leaving the keys away, resets what the previous row set on the shared form.
        QString value = other.kind == Kind::Check ? QStringLiteral("0") : QString();
        if (other.kind == Kind::List || other.kind == Kind::Group)
            value = QStringLiteral("0");
        // Comes after the neutral values because it replaces them for the key under test.
        if (qstrcmp(other.key, row.key) == 0)
            value = row.value;
        file += QByteArray(other.key) + "=" + value.toUtf8() + "\r\n";
    }
    // The value comes from the row under test, whichever of the two it is: the second gives
    // Cursor=inverting_crosshair.
    if (row.kind == Kind::Cursor)
        file += QByteArray(row.key) + "=" + row.value.toUtf8() + "\r\n";
    const QString path = m_dir.filePath(QStringLiteral("import-%1.cfg").arg(index));
    writeFile(path, file);

    m_h->seam.clear();
    m_h->seam.fileAnswers = {path};
    m_h->form->Button3Click();

    switch (row.kind) {
    case Kind::Check:
        // Checks the whole section: the row's own box must be ticked and each other one clear, so
        // a key that sets a neighbour's box fails under that box's caption.
        for (const QString &caption : checkCaptions(section))
            QVERIFY2(checkBox(root(), caption)->isChecked() == (caption == row.caption), qPrintable(caption));
        break;
    case Kind::Text:
        QCOMPARE(qobject_cast<QLineEdit *>(namedField(root(), row.caption))->text(), row.value);
        break;
    case Kind::List:
        // The file gives the other lists 0 and this one a nonzero index, so a value that went to
        // another list shows here.
        QCOMPARE(qobject_cast<QComboBox *>(namedField(root(), row.caption))->currentIndex(), row.value.toInt());
        break;
    case Kind::Cursor:
        QVERIFY(radio(root(), row.caption)->isChecked());
        break;
    case Kind::Group:
        QCOMPARE(group(root(), row.caption)->itemIndex(), row.value.toInt());
        break;
    }
}

// Supplies main() with a QApplication, which the widgets need. The moc output is included below
// because the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(TestSettingsKeys)
#include "tst_settingskeys.moc"
