/*
 * Holds the fixed tables that describe the stored settings, one section per function, plus the
 * texts that stand for the cursor choices. A row joins a key, a second name that may be null, and
 * the kind of value kept under that key. Each table is built on the first call and handed out by
 * reference to the same constant object from then on, so callers can keep the reference.
 */
#include "model/settingskeys.h"

namespace ocm::model {


// The rows follow the fields of MainSettings, with its array of extras directories spread over
// three keys, so ten fields make twelve rows. Cursor is the one row whose second name is null, so
// code that uses that name has to allow for it.
const SettingsSection &mainSection()
{
    static const SettingsSection section{
        "Main",
        {
            {"ExtrasDir1", "EditDir1", ValueKind::Text},
            {"ExtrasDir2", "EditDir2", ValueKind::Text},
            {"ExtrasDir3", "EditDir3", ValueKind::Text},
            {"OrbitPathSamplePoints", "Edit2", ValueKind::Text},
            {"RingSystemSections", "Edit3", ValueKind::Text},
            {"Cursor", nullptr, ValueKind::Cursor},
            {"ScriptScreenshotDirectory", "EditScreenDir", ValueKind::Text},
            {"ScriptSystemAccessPolicy", "ComboBox1", ValueKind::ListIndex},
            {"InitScript", "EditStartScript", ValueKind::Text},
            {"DemoScript", "EditDemoScript", ValueKind::Text},
            {"RotateAcceleration", "Edit5", ValueKind::Text},
            {"MouseRotationSensitivity", "Edit1", ValueKind::Text},
        }};
    return section;
}

// The keys stand in the order of the first eight ObjectId values, SunFlares 0 to
// HighlightSaturnRings 7. The numbers in the second names follow no such order: the third row has
// CheckBox17.
const SettingsSection &objectsTimeSection()
{
    static const SettingsSection section{
        "ObjectsTime",
        {
            {"SunFlares", "CheckBox1", ValueKind::Check},
            {"JupiterRings", "CheckBox2", ValueKind::Check},
            {"KuiperBelt", "CheckBox17", ValueKind::Check},
            {"JupiterClouds", "CheckBox18", ValueKind::Check},
            {"IoVolcanoes", "CheckBox19", ValueKind::Check},
            {"SpaceLift", "CheckBox20", ValueKind::Check},
            {"OortCloud", "CheckBox61", ValueKind::Check},
            {"HighlightSaturnRings", "CheckBox62", ValueKind::Check},
        }};
    return section;
}

// These rows continue the ObjectId order after the eight of the objects section, so row i belongs
// to value 8 + i: Mir is row 0 and value 8, Zond3 row 30 and value 38. The fixed entries from
// Chandra on have no row. Keys can differ from the enumerators in letter case, as ISO does from
// Iso.
const SettingsSection &spacecraftsSection()
{
    static const SettingsSection section{
        "Spacecrafts",
        {
            {"Mir", "CheckBox9", ValueKind::Check},
            {"Galileo", "CheckBox3", ValueKind::Check},
            {"CassiniHuygens", "CheckBox23", ValueKind::Check},
            {"Sputnik1", "CheckBox24", ValueKind::Check},
            {"Sputnik2", "CheckBox25", ValueKind::Check},
            {"Sputnik3", "CheckBox26", ValueKind::Check},
            {"Salyut7", "CheckBox27", ValueKind::Check},
            {"Mariner", "CheckBox28", ValueKind::Check},
            {"VenusExpress", "CheckBox29", ValueKind::Check},
            {"Herschel", "CheckBox32", ValueKind::Check},
            {"NewHorizons", "CheckBox34", ValueKind::Check},
            {"Spitzer", "CheckBox35", ValueKind::Check},
            {"ISO", "CheckBox36", ValueKind::Check},
            {"Envisat", "CheckBox37", ValueKind::Check},
            {"Apollo", "CheckBox39", ValueKind::Check},
            {"Dawn", "CheckBox40", ValueKind::Check},
            {"DeepImpact", "CheckBox41", ValueKind::Check},
            {"Giotto", "CheckBox42", ValueKind::Check},
            {"Helios", "CheckBox43", ValueKind::Check},
            {"ICE", "CheckBox44", ValueKind::Check},
            {"LRO", "CheckBox46", ValueKind::Check},
            {"Magellan", "CheckBox47", ValueKind::Check},
            {"MarsExpress", "CheckBox48", ValueKind::Check},
            {"Nozomi", "CheckBox52", ValueKind::Check},
            {"Pioneers", "CheckBox54", ValueKind::Check},
            {"Planck", "CheckBox55", ValueKind::Check},
            {"Rosetta", "CheckBox56", ValueKind::Check},
            {"Ulysses", "CheckBox57", ValueKind::Check},
            {"Venera", "CheckBox58", ValueKind::Check},
            {"Viking", "CheckBox59", ValueKind::Check},
            {"Zond3", "CheckBox60", ValueKind::Check},
        }};
    return section;
}

// Same order as the fields of LuaSettings. The goto duration is kept as text because the field
// holds what was typed, and its range is checked only when a save is planned. Date format and
// colour scheme are both item indexes in LuaSettings but have different kinds here.
const SettingsSection &luaToolsSection()
{
    static const SettingsSection section{
        "LuaTools",
        {
            {"ShowTools", "CheckBox4", ValueKind::Check},
            {"Info", "CheckBox5", ValueKind::Check},
            {"Coordinates", "CheckBox6", ValueKind::Check},
            {"Magnification", "CheckBox11", ValueKind::Check},
            {"HR", "CheckBox12", ValueKind::Check},
            {"KeplerParam", "CheckBox7", ValueKind::Check},
            {"VirtualPad", "CheckBox13", ValueKind::Check},
            {"Compass", "CheckBox8", ValueKind::Check},
            {"AsteroidBelt", "CheckBox63", ValueKind::Check},
            {"LocalTime", "CheckBox14", ValueKind::Check},
            {"CenterCompass", "CheckBox15", ValueKind::Check},
            {"AltAzimuthal", "CheckBox16", ValueKind::Check},
            {"DateFormat", "ComboBox2", ValueKind::ListIndex},
            {"GotoDuration", "Edit4", ValueKind::Text},
            {kColourSchemeKey, "RadioGroup1", ValueKind::GroupIndex},
        }};
    return section;
}

// The position of a text is the cursor index used in MainSettings: 0 crosshair, 1
// inverting_crosshair, 2 arrow. Reordering the list would change which cursor a text stands for,
// and its length has to stay equal to kCursorCount.
const QStringList &cursorValues()
{
    static const QStringList values{QStringLiteral("crosshair"), QStringLiteral("inverting_crosshair"),
                                    QStringLiteral("arrow")};
    return values;
}

} // namespace ocm::model
