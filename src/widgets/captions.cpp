/*
 * Holds the interface's fixed texts as two tables and writes them into a widget tree.
 * applyCaptions indexes the widgets below the root by object name, then walks the caption table:
 * each row's text is looked up in the language file, wrapped in its prefix and suffix, and handed
 * to setControlText, which picks the setter by widget type. The choice lists are filled next from
 * the second table. Accessible names come last, because they are read back from the label texts
 * set before. The tables are shared constants, and the state that changes is in the widgets.
 */
#include "widgets/captions.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>
#include <QWidget>

#include "files/formats/languagefile.h"
#include "widgets/radiogroup.h"
#include "widgets/texts.h"

namespace ocm::widgets {

using namespace ocm::files;

namespace {

// Padding that the Label11 row puts in front of its text. It is joined on after the lookup, so
// neither the English default nor a translation has to carry it.
const char *const kFiftySpaces = "                                                  ";

} // namespace

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid. Rows point at string literals and own nothing; a text computed at run time can't be
// a row's default and has to come through runtimeDefaults.
const std::vector<Caption> &captionTable()
{
    // A row reads: section, key, English default, control, prefix, suffix. A key may appear in
    // several rows to feed several controls: Download goes to five labels, and only Label12 adds a
    // colon, so with the default it shows "Download:" and Label13 shows "Download". One
    // translation thus serves them all. The control must match the widget's object name exactly,
    // or the row has no effect.
    static const std::vector<Caption> table = {
        // Main
        {"Main", "Label19", "You are using:", nullptr, "", " "},
        {"Main", "Label32", "Download new version", nullptr, "", ""},
        {"Main", "MainTab", "Main", nullptr, "", ""},
        {"Main", "GroupBox1", "Extras directories", nullptr, "", ""},
        {"Main", "LabelDir1", "Standard addons directory (default)", nullptr, "", ""},
        {"Main", "LabelDir2", "Addons directory (default)", nullptr, "", ""},
        {"Main", "LabelDir3", "Personal addons directory (optional)", nullptr, "", ""},
        {"Main", "LabelDirComment",
         "There are addons folders for the program. You can add or change folders which Orrerium will look for "
         "installed addons.",
         nullptr, "", ""},
        {"Main", "Label5", "How many sample points use to render orbit paths:", nullptr, "", ""},
        {"Main", "Label1", "Allowed values: from 80 to 400", nullptr, "", ""},
        {"Main", "Label6", "Number of segments in which ring systems are rendered:", nullptr, "", ""},
        {"Main", "Label2", "Allowed values: from 100 to 2000", nullptr, "", ""},
        {"Main", "GroupBox4", "Cursor in Orrerium", nullptr, "", ""},
        {"Main", "RadioButton1", "Crosshair", nullptr, "", ""},
        {"Main", "RadioButton2", "Inverted crosshair", nullptr, "", ""},
        {"Main", "RadioButton3", "Arrow", nullptr, "", ""},
        {"Main", "GroupBox7", "Scripts", nullptr, "", ""},
        {"Main", "Label20", "Script screenshot directory", nullptr, "", ""},
        {"Main", "Label21", "Script system access policy", nullptr, "", ""},
        {"Main", "Label22", "Init script", nullptr, "", ""},
        {"Main", "Label23", "Demonstration script", nullptr, "", ""},
        {"Main", "Label24", "Speed of rotation of observer's camera, when holding keyboard arrows <- or ->", nullptr,
         "", ""},
        {"Main", "Label26",
         "Note: This parameter affects the camera rotation speed in 'Planetarium' mode, being near planet surface.",
         nullptr, "", ""},
        {"Main", "Label25", "Mouse rotation sensitivity:", nullptr, "", ""},
        {"Main", "Label27", "Note: The value 0.0 disables this function.", nullptr, "", ""},
        // ObjectsTime
        {"ObjectsTime", "ObjectTab", "Objects and time", nullptr, "", ""},
        {"ObjectsTime", "GroupBox2", "Show", nullptr, "", ""},
        {"ObjectsTime", "CheckBox1", "Sun flares", nullptr, "", ""},
        {"ObjectsTime", "CheckBox2", "Jupiter rings", nullptr, "", ""},
        {"ObjectsTime", "CheckBox17", "Kuiper Belt", nullptr, "", ""},
        {"ObjectsTime", "CheckBox18", "Dynamic clouds of Jupiter", nullptr, "", ""},
        {"ObjectsTime", "CheckBox19", "Io 3D volcanoes", nullptr, "", ""},
        {"ObjectsTime", "CheckBox20", "Space lift", nullptr, "", ""},
        {"ObjectsTime", "CheckBox61", "Oort Cloud", nullptr, "", ""},
        {"ObjectsTime", "CheckBox62", "Highlight the particles of Saturn rings", nullptr, "", ""},
        {"ObjectsTime", "GroupBox5", "Spacecrafts, which doesn't exists anymore", nullptr, "", ""},
        {"ObjectsTime", "Page1", "Page 1", nullptr, "", ""},
        {"ObjectsTime", "Page2", "Page 2", nullptr, "", ""},
        // Spacecrafts
        {"Spacecrafts", "CheckBox9", "Mir", nullptr, "", ""},
        {"Spacecrafts", "CheckBox3", "Galileo", nullptr, "", ""},
        {"Spacecrafts", "CheckBox23", "Cassini-Huygens", nullptr, "", ""},
        {"Spacecrafts", "CheckBox24", "Satellite 1", nullptr, "", ""},
        {"Spacecrafts", "CheckBox25", "Satellite 2", nullptr, "", ""},
        {"Spacecrafts", "CheckBox26", "Satellite 3", nullptr, "", ""},
        {"Spacecrafts", "CheckBox27", "Salyut 7", nullptr, "", ""},
        {"Spacecrafts", "CheckBox28", "Mariner", nullptr, "", ""},
        {"Spacecrafts", "CheckBox29", "Venus Express", nullptr, "", ""},
        {"Spacecrafts", "CheckBox30", "Chandra X-Ray Observatory", nullptr, "", ""},
        {"Spacecrafts", "CheckBox31", "Corot", nullptr, "", ""},
        {"Spacecrafts", "CheckBox32", "Herschel", nullptr, "", ""},
        {"Spacecrafts", "CheckBox33", "Voyager 1 and 2", nullptr, "", ""},
        {"Spacecrafts", "CheckBox34", "New Horizons", nullptr, "", ""},
        {"Spacecrafts", "CheckBox35", "Spitzer", nullptr, "", ""},
        {"Spacecrafts", "CheckBox36", "ISO", nullptr, "", ""},
        {"Spacecrafts", "CheckBox37", "Envisat", nullptr, "", ""},
        {"Spacecrafts", "CheckBox38", "AMSAT-OSCAR 7", nullptr, "", ""},
        {"Spacecrafts", "CheckBox39", "Apollo 10 and 11", nullptr, "", ""},
        {"Spacecrafts", "CheckBox40", "Dawn", nullptr, "", ""},
        {"Spacecrafts", "CheckBox41", "Deep Impact", nullptr, "", ""},
        {"Spacecrafts", "CheckBox42", "Giotto", nullptr, "", ""},
        {"Spacecrafts", "CheckBox43", "Helios 1 and 2", nullptr, "", ""},
        {"Spacecrafts", "CheckBox44", "ICE", nullptr, "", ""},
        {"Spacecrafts", "CheckBox45", "Luna and Lunokhod", nullptr, "", ""},
        {"Spacecrafts", "CheckBox46", "LRO", nullptr, "", ""},
        {"Spacecrafts", "CheckBox47", "Magellan", nullptr, "", ""},
        {"Spacecrafts", "CheckBox48", "Mars Express", nullptr, "", ""},
        {"Spacecrafts", "CheckBox49", "MGS", nullptr, "", ""},
        {"Spacecrafts", "CheckBox50", "MRO", nullptr, "", ""},
        {"Spacecrafts", "CheckBox51", "Messenger", nullptr, "", ""},
        {"Spacecrafts", "CheckBox52", "Nozomi", nullptr, "", ""},
        {"Spacecrafts", "CheckBox53", "Phoenix Lander", nullptr, "", ""},
        {"Spacecrafts", "CheckBox54", "Pioneers", nullptr, "", ""},
        {"Spacecrafts", "CheckBox55", "Planck", nullptr, "", ""},
        {"Spacecrafts", "CheckBox56", "Rosetta", nullptr, "", ""},
        {"Spacecrafts", "CheckBox57", "Ulysses", nullptr, "", ""},
        {"Spacecrafts", "CheckBox58", "Venera", nullptr, "", ""},
        {"Spacecrafts", "CheckBox59", "Viking", nullptr, "", ""},
        {"Spacecrafts", "CheckBox60", "Zond 3", nullptr, "", ""},
        {"Spacecrafts", "CheckBox22", "Select all", nullptr, "", ""},
        // LuaTools
        {"LuaTools", "CheckBox4", "Show at Orrerium startup", nullptr, "", ""},
        {"LuaTools", "GroupBox3", "Show automatically", nullptr, "", ""},
        {"LuaTools", "CheckBox5", "Information about objects", nullptr, "", ""},
        {"LuaTools", "CheckBox6", "Coordinates", nullptr, "", ""},
        {"LuaTools", "CheckBox11", "Magnification mode", nullptr, "", ""},
        {"LuaTools", "CheckBox12", "H-R Diagram", nullptr, "", ""},
        {"LuaTools", "CheckBox7", "Keplerian params", nullptr, "", ""},
        {"LuaTools", "CheckBox13", "Virtual pad", nullptr, "", ""},
        {"LuaTools", "CheckBox8", "Compass", nullptr, "", ""},
        {"LuaTools", "GroupBox13", "Objects from the addons catalog", nullptr, "", ""},
        {"LuaTools", "CheckBox63", "Asteroid Belt", nullptr, "", ""},
        {"LuaTools", "GroupBox8", "Advanced settings", nullptr, "", ""},
        {"LuaTools", "CheckBox14", "Show local time", nullptr, "", ""},
        {"LuaTools", "CheckBox15", "Center compass", nullptr, "", ""},
        {"LuaTools", "CheckBox16", "Alt-azimuth mode disabled", nullptr, "", ""},
        {"LuaTools", "Label29", "Date format:", nullptr, "", ""},
        {"LuaTools", "Label28", "Custom goto duration", nullptr, "", ""},
        {"LuaTools", "RadioGroup1", "Color scheme", nullptr, "", ""},
        {"LuaTools", "Label11", "Lua Tools not found!", nullptr, kFiftySpaces, ""},
        // ManageSettings
        {"ManageSettings", "SettingsTab", "Manage settings", "SettingTab", "", ""},
        {"ManageSettings", "GroupBox9", "Import settings", nullptr, "", ""},
        {"ManageSettings", "Label17",
         "It is possible to import a file with settings, which was exported earlier. You'll get the exact "
         "configuration, which was exported.",
         nullptr, "", ""},
        {"ManageSettings", "Button3", "Select file to import", nullptr, "", ""},
        {"ManageSettings", "GroupBox10", "Export settings", nullptr, "", ""},
        {"ManageSettings", "Label18",
         "It is possible to export settings to a file. It's convenient, if you'd have to reinstall Orrerium or the "
         "entire operating system, and the default settings are not for you.",
         nullptr, "", ""},
        {"ManageSettings", "Button4", "Export settings to file", nullptr, "", ""},
        {"ManageSettings", "GroupBox11", "Restore default settings", nullptr, "", ""},
        {"ManageSettings", "Label9",
         "When restoring an original settings, default values are applied to all Orrerium parameters, Lua-tools "
         "and addons.",
         nullptr, "", ""},
        {"ManageSettings", "BitBtn4", "Perform recovery", nullptr, "", ""},
        {"ManageSettings", "GroupBox12", "Undo the last change", nullptr, "", ""},
        {"ManageSettings", "ButtonUndo", "Undo", nullptr, "", ""},
        // About
        {"About", "AboutTab", "About", nullptr, "", ""},
        {"About", "Label7",
         "Configuration manager was developed for Orrerium 1.6.1 and Orrerium Educational. It's designed to make "
         "Orrerium configuration precise, and for managing its addons. It supports most of the spacecrafts, and "
         "following Lua-tools: Lua Atlas Tools v1.2 beta 8, Lua Atlas Tools v1.2 beta 9 and Lua Kestrel Tools.",
         nullptr, "", ""},
        {"About", "Label3", "Many thanks to the two people who tested this program before every release.", nullptr, "",
         ""},
        {"About", "Label4", "Discussion", nullptr, "", ":"},
        {"About", "Label10", nullptr, nullptr, "", ""},
        // Strings that feed controls
        {"Strings", "SaveButton", "Save", "BitBtn1", "", ""},
        {"Strings", "SaveButton", "Save", "BitBtn2", "", ""},
        {"Strings", "SaveButton", "Save", "BitBtn3", "", ""},
        {"Strings", "Download", "Download", "Label13", "", ""},
        {"Strings", "Download", "Download", "Label33", "", ""},
        {"Strings", "Download", "Download", "Label15", "", ""},
        {"Strings", "Download", "Download", "Label8", "", ""},
        {"Strings", "Download", "Download", "Label12", "", ":"},
    };
    return table;
}

// The order of the defaults is part of the contract: an entry's position gives both the number in
// its language-file key and its index in the control. Moving an entry pairs existing translations
// with the wrong default and shifts the meaning of a stored index.
const std::vector<ItemList> &itemLists()
{
    // For example, "Deny" is the third entry of ComboBox1, so it is the default for the key
    // ComboBox1Item3 and lands at index 2 of the box.
    static const std::vector<ItemList> lists = {
        {"ComboBox1", {"Ask", "Allow", "Deny"}},
        {"ComboBox2", {"Country default", "dd/mm/yyyy", "mm/dd/yyyy", "yyyy/mm/dd"}},
        {"RadioGroup1", {"Colorless transparent", "Translucent blue", "Green translucent", "Purple translucent"}},
    };
    return lists;
}

namespace {

// Tries the widget types that hold their own text first, and treats whatever is left as a possible
// tab page. A control that is neither leaves the function unchanged, without an error.
void setControlText(QWidget *root, QWidget *control, const QString &text)
{
    if (auto *label = qobject_cast<QLabel *>(control)) {
        label->setText(text);
    } else if (auto *button = qobject_cast<QAbstractButton *>(control)) {
        // QAbstractButton is the common base of push buttons, check boxes and radio buttons, so
        // this one branch serves the CheckBox, RadioButton and Button rows alike.
        button->setText(text);
    } else if (auto *group = qobject_cast<QGroupBox *>(control)) {
        group->setTitle(text);
    } else {
        // A tab page: its caption lives in the tab widget that holds it.
        for (QTabWidget *tabs : root->findChildren<QTabWidget *>()) {
            // indexOf gives -1 for a widget that is not a page of this tab widget. The search
            // covers tab widgets at any depth below the root, so pages of a nested one are found
            // too; a tab widget that is itself the root is not searched.
            const int index = tabs->indexOf(control);
            if (index >= 0) {
                tabs->setTabText(index, text);
                break;
            }
        }
    }
}

} // namespace

// Can be called again with another language: texts are replaced, and the combo boxes are emptied
// before they are refilled. Each call also clears the combo boxes' selection, so the caller has to
// set the chosen items afterwards.
void applyCaptions(QWidget *root, const LanguageFile &language, const QHash<QString, QString> &runtimeDefaults)
{
    // The form's controls by name, looked up once for the whole table.
    QHash<QString, QWidget *> controls;
    // findChildren goes through the whole tree but leaves out the root itself, so a row that names
    // the root would find nothing.
    for (QWidget *widget : root->findChildren<QWidget *>()) {
        // Widgets without a name can't be addressed by the table and are skipped. When two share a
        // name, the first one found keeps it and the later one gets no caption.
        if (!widget->objectName().isEmpty() && !controls.contains(widget->objectName()))
            controls.insert(widget->objectName(), widget);
    }

    for (const Caption &c : captionTable()) {
        const QString key = QLatin1String(c.key);
        // The table's own default wins; runtimeDefaults is asked only where the row has a null
        // one, as About's Label10 does. If the caller supplies no entry for that key, the default
        // is an empty string.
        const QString def = c.englishDefault ? QString::fromUtf8(c.englishDefault) : runtimeDefaults.value(key);
        // Prefix and suffix go around the result of the lookup, so they apply to a translation as
        // well as to the default. Label4 becomes "Discussion:" from the default "Discussion", and
        // a translator writes the word without the colon.
        const QString text =
            QLatin1String(c.prefix) + language.readString(QLatin1String(c.section), key, def) + QLatin1String(c.suffix);
        // The key is usually the control's name as well. Where they differ the row says so: the
        // text of SettingsTab goes to the widget named SettingTab.
        const QString name = c.control ? QLatin1String(c.control) : key;
        // A name that is not in the tree is passed over, so the table may list controls that a
        // given root does not have.
        if (QWidget *control = controls.value(name))
            setControlText(root, control, text);
    }

    for (const ItemList &list : itemLists()) {
        const QString name = QLatin1String(list.control);
        QStringList items;
        // Keys count from 1 while the vector counts from 0: for ComboBox2, i = 0 reads
        // ComboBox2Item1 and i = 3 reads ComboBox2Item4. Each item falls back to its own default,
        // so a partly translated list still has its full length.
        for (size_t i = 0; i < list.englishDefaults.size(); ++i)
            items << language.readString(QStringLiteral("Strings"), QStringLiteral("%1Item%2").arg(name).arg(i + 1),
                                         QString::fromUtf8(list.englishDefaults[i]));
        QWidget *control = controls.value(name);
        if (auto *combo = qobject_cast<QComboBox *>(control)) {
            // Without this a second call would append the new language's items after the old ones.
            combo->clear();
            combo->addItems(items);
            // Qt selects the first item when an empty box is filled. Taking that back keeps "Ask"
            // or "Country default" from looking like a value that was read from the settings.
            combo->setCurrentIndex(-1);
        } else if (auto *group = qobject_cast<RadioGroup *>(control)) {
            group->setItems(items);
        }
    }

    // Screen readers name an input after the label that describes it.
    for (QLabel *label : root->findChildren<QLabel *>()) {
        // Must run after the caption loop, since it copies what the labels show by then. Labels
        // without a buddy describe no input and are left out.
        if (QWidget *buddy = label->buddy()) {
            // Trimming comes first, so that a colon followed by a space is still the last
            // character when it is tested. "Mouse rotation sensitivity:" gives the name "Mouse
            // rotation sensitivity". Only one plain colon is removed, and the label itself keeps
            // its text.
            QString name = label->text().trimmed();
            if (name.endsWith(QLatin1Char(':')))
                name.chop(1);
            buddy->setAccessibleName(name);
        }
    }
}

// The pattern is appended here rather than translated, because QFileDialog takes the name filter
// from the parentheses; a translation can change only the description before them.
QString dialogFilter(const LanguageFile &language)
{
    return language.text(texts::DialogFilter) + QStringLiteral(" (*.cfg)");
}

} // namespace ocm::widgets
