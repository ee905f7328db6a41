/*
 * Carries settings between the tabs' structs and the sections of a settings file, driven by tables
 * that tie each key to an accessor function or an object id. writeSettings and the readers pass a
 * table to shared loops, so a setting added to its table is both written and read. Readers start
 * from the settings passed in and lay the file's values over them. List and radio group indexes
 * are checked against their item count on reading, while writing passes them on as they are.
 */
#include "model/settingsmap.h"

#include <QStringList>

#include <algorithm>

#include "files/formats/settingsfile.h"

namespace ocm::model {

namespace {

// S has to be named by the caller, as in textKey<S>(...), because a lambda converts to the
// function pointer but cannot be used to deduce S. flag and index stay null, which is why the kind
// is fixed here: the loops call the accessor of the kind without a null check.
template<class S> SettingKey<S> textKey(const char *key, QString &(*text)(S &))
{
    return {key, ValueKind::Text, text};
}

template<class S> SettingKey<S> checkKey(const char *key, bool &(*flag)(S &))
{
    return {key, ValueKind::Check, nullptr, flag};
}

// Takes the kind as a parameter since ListIndex, GroupIndex and Cursor all keep an int. items is
// the bound that reading applies for the first two; a Cursor is matched against cursorNames()
// instead and does not use it.
template<class S> SettingKey<S> indexKey(const char *key, ValueKind kind, int &(*index)(S &), int items)
{
    return {key, kind, nullptr, nullptr, index, items};
}

// What a drop-down list shows for a number read from the file: an index that
// is not one of its items leaves the list without a selection.
int listIndexFor(int number, int items)
{
    // With 3 items, 2 stays 2, while 3 and -4 both become -1.
    return number >= 0 && number < items ? number : -1;
}

// What a radio group shows for a number read from the file: below -1 counts as
// no selection, beyond the last item selects the last one.
int groupIndexFor(int number, int items)
{
    const int last = items - 1;
    // With 3 items, 7 becomes 2, -5 becomes -1, and -1 passes this test and stays -1 through the
    // min. The check on last covers an empty group, which has nothing to select.
    if (number < -1 || last < 0)
        return -1;
    return std::min(number, last);
}

template<class S>
void writeKeys(files::SettingsFile &file, const char *section, const std::vector<SettingKey<S>> &keys,
               const S &constSettings, bool withColourScheme)
{
    S settings = constSettings; // the accessors hand out references
    const QString name = QLatin1String(section);
    for (const SettingKey<S> &entry : keys) {
        if (!withColourScheme && qstrcmp(entry.key, kColourSchemeKey) == 0)
            continue;
        const QString key = QLatin1String(entry.key);
        switch (entry.kind) {
        case ValueKind::Text:
            file.writeString(name, key, entry.text(settings));
            break;
        case ValueKind::Check:
            file.writeBool(name, key, entry.flag(settings));
            break;
        case ValueKind::ListIndex:
        case ValueKind::GroupIndex:
            file.writeInteger(name, key, entry.index(settings));
            break;
        case ValueKind::Cursor: {
            const int cursor = entry.index(settings);
            // at() needs a valid index, so the bounds are tested first: 1 gives
            // inverting_crosshair, while -1 or 3 gives an empty text.
            file.writeString(name, key,
                             cursor >= 0 && cursor < cursorNames().size() ? cursorNames().at(cursor) : QString());
            break;
        }
        }
    }
}

// Works on its own copy of the settings and returns it, so whatever no entry touches keeps the
// value the caller passed in. Text, Check and the two index kinds are overwritten even when the
// file lacks the key; only Cursor can leave the old value.
template<class S>
S readKeys(const files::SettingsFile &file, const char *section, const std::vector<SettingKey<S>> &keys, S settings,
           bool withColourScheme)
{
    const QString name = QLatin1String(section);
    for (const SettingKey<S> &entry : keys) {
        // Skipping keeps the current colour scheme. Reading the missing key instead would reset it
        // to item 0.
        if (!withColourScheme && qstrcmp(entry.key, kColourSchemeKey) == 0)
            continue;
        const QString key = QLatin1String(entry.key);
        switch (entry.kind) {
        case ValueKind::Text:
            entry.text(settings) = file.readString(name, key);
            break;
        case ValueKind::Check:
            entry.flag(settings) = file.readBool(name, key);
            break;
        case ValueKind::ListIndex:
            // A number past the end selects nothing here but the last item in the GroupIndex case,
            // so the two kinds are not interchangeable.
            entry.index(settings) = listIndexFor(file.readInteger(name, key), entry.items);
            break;
        case ValueKind::GroupIndex:
            entry.index(settings) = groupIndexFor(file.readInteger(name, key), entry.items);
            break;
        case ValueKind::Cursor: {
            // Only the exact names choose a cursor; anything else, the empty
            // value included, leaves the choice as it is.
            const qsizetype which = cursorNames().indexOf(file.readString(name, key));
            // indexOf gives -1 for an unknown name; storing that would clear the choice already
            // made.
            if (which >= 0)
                entry.index(settings) = int(which);
            break;
        }
        }
    }
    return settings;
}

void writeObjectKeys(files::SettingsFile &file, const char *section, const std::vector<ObjectKey> &keys,
                     const ObjectsSettings &settings)
{
    for (const ObjectKey &entry : keys)
        file.writeBool(QLatin1String(section), QLatin1String(entry.key), settings[entry.id]);
}

void readObjectKeys(const files::SettingsFile &file, const char *section, const std::vector<ObjectKey> &keys,
                    ObjectsSettings &settings)
{
    for (const ObjectKey &entry : keys)
        settings[entry.id] = file.readBool(QLatin1String(section), QLatin1String(entry.key));
}

} // namespace

// The captureless lambdas turn into plain function pointers, and each returns a reference so that
// one entry serves both reading and writing. The key texts are the file format: a renamed key is
// not found in files written before.
const std::vector<SettingKey<MainSettings>> &mainKeys()
{
    using S = MainSettings;
    static const std::vector<SettingKey<S>> keys{
        textKey<S>("ExtrasDir1", [](S &s) -> QString & { return s.extrasDirs[0]; }),
        textKey<S>("ExtrasDir2", [](S &s) -> QString & { return s.extrasDirs[1]; }),
        textKey<S>("ExtrasDir3", [](S &s) -> QString & { return s.extrasDirs[2]; }),
        textKey<S>("OrbitPathSamplePoints", [](S &s) -> QString & { return s.orbitSamples; }),
        textKey<S>("RingSystemSections", [](S &s) -> QString & { return s.ringSections; }),
        indexKey<S>(
            "Cursor", ValueKind::Cursor, [](S &s) -> int & { return s.cursor; }, kCursorCount),
        textKey<S>("ScriptScreenshotDirectory", [](S &s) -> QString & { return s.screenshotDir; }),
        indexKey<S>(
            "ScriptSystemAccessPolicy", ValueKind::ListIndex, [](S &s) -> int & { return s.policy; }, kPolicyCount),
        textKey<S>("InitScript", [](S &s) -> QString & { return s.initScript; }),
        textKey<S>("DemoScript", [](S &s) -> QString & { return s.demoScript; }),
        textKey<S>("RotateAcceleration", [](S &s) -> QString & { return s.rotation; }),
        textKey<S>("MouseRotationSensitivity", [](S &s) -> QString & { return s.mouseSensitivity; }),
    };
    return keys;
}

const std::vector<ObjectKey> &objectsTimeKeys()
{
    using enum ObjectId;
    static const std::vector<ObjectKey> keys{
        {"SunFlares", SunFlares},     {"JupiterRings", JupiterRings},
        {"KuiperBelt", KuiperBelt},   {"JupiterClouds", JupiterClouds},
        {"IoVolcanoes", IoVolcanoes}, {"SpaceLift", SpaceLift},
        {"OortCloud", OortCloud},     {"HighlightSaturnRings", HighlightSaturnRings},
    };
    return keys;
}

// Covers the ids from Mir to Zond3. The ids from Chandra to PhoenixLander have no key in either
// object table, so export leaves them out and import keeps them as passed in.
const std::vector<ObjectKey> &spacecraftKeys()
{
    using enum ObjectId;
    static const std::vector<ObjectKey> keys{
        {"Mir", Mir},
        {"Galileo", Galileo},
        {"CassiniHuygens", CassiniHuygens},
        {"Sputnik1", Sputnik1},
        {"Sputnik2", Sputnik2},
        {"Sputnik3", Sputnik3},
        {"Salyut7", Salyut7},
        {"Mariner", Mariner},
        {"VenusExpress", VenusExpress},
        {"Herschel", Herschel},
        {"NewHorizons", NewHorizons},
        {"Spitzer", Spitzer},
        {"ISO", Iso},
        {"Envisat", Envisat},
        {"Apollo", Apollo},
        {"Dawn", Dawn},
        {"DeepImpact", DeepImpact},
        {"Giotto", Giotto},
        {"Helios", Helios},
        {"ICE", Ice},
        {"LRO", Lro},
        {"Magellan", Magellan},
        {"MarsExpress", MarsExpress},
        {"Nozomi", Nozomi},
        {"Pioneers", Pioneers},
        {"Planck", Planck},
        {"Rosetta", Rosetta},
        {"Ulysses", Ulysses},
        {"Venera", Venera},
        {"Viking", Viking},
        {"Zond3", Zond3},
    };
    return keys;
}

// The colour scheme entry uses kColourSchemeKey because the loops recognise it by comparing that
// text, which is what lets withColourScheme leave it out.
const std::vector<SettingKey<LuaSettings>> &luaKeys()
{
    using S = LuaSettings;
    static const std::vector<SettingKey<S>> keys{
        checkKey<S>("ShowTools", [](S &s) -> bool & { return s.showTools; }),
        checkKey<S>("Info", [](S &s) -> bool & { return s.info; }),
        checkKey<S>("Coordinates", [](S &s) -> bool & { return s.coordinates; }),
        checkKey<S>("Magnification", [](S &s) -> bool & { return s.magnification; }),
        checkKey<S>("HR", [](S &s) -> bool & { return s.hr; }),
        checkKey<S>("KeplerParam", [](S &s) -> bool & { return s.keplerParam; }),
        checkKey<S>("VirtualPad", [](S &s) -> bool & { return s.virtualPad; }),
        checkKey<S>("Compass", [](S &s) -> bool & { return s.compass; }),
        checkKey<S>("AsteroidBelt", [](S &s) -> bool & { return s.asteroidBelt; }),
        checkKey<S>("LocalTime", [](S &s) -> bool & { return s.localTime; }),
        checkKey<S>("CenterCompass", [](S &s) -> bool & { return s.centerCompass; }),
        checkKey<S>("AltAzimuthal", [](S &s) -> bool & { return s.altAzimuthal; }),
        indexKey<S>(
            "DateFormat", ValueKind::ListIndex, [](S &s) -> int & { return s.dateFormat; }, kDateFormatCount),
        textKey<S>("GotoDuration", [](S &s) -> QString & { return s.gotoDuration; }),
        indexKey<S>(
            kColourSchemeKey, ValueKind::GroupIndex, [](S &s) -> int & { return s.colourScheme; }, kColourSchemeCount),
    };
    return keys;
}

// The order gives MainSettings::cursor its meaning: 0, 1 and 2 index this list on writing and come
// back from indexOf on reading. It has to match the order of cursorLines() in mainsettings.cpp,
// which the same index picks from.
const QStringList &cursorNames()
{
    static const QStringList names{QStringLiteral("crosshair"), QStringLiteral("inverting_crosshair"),
                                   QStringLiteral("arrow")};
    return names;
}

void writeSettings(files::SettingsFile &file, const MainSettings &main, const ObjectsSettings &objects,
                   const LuaSettings *lua, bool withColourScheme)
{
    writeKeys(file, kMainSection, mainKeys(), main, false);
    writeObjectKeys(file, kObjectsTimeSection, objectsTimeKeys(), objects);
    writeObjectKeys(file, kSpacecraftsSection, spacecraftKeys(), objects);
    if (lua)
        writeKeys(file, kLuaToolsSection, luaKeys(), *lua, withColourScheme);
}

MainSettings readMainSettings(const files::SettingsFile &file, MainSettings current)
{
    return readKeys(file, kMainSection, mainKeys(), std::move(current), false);
}

// Both sections are read into the same object; the second call keeps what the first has set
// because the two tables share no id.
ObjectsSettings readObjectsSettings(const files::SettingsFile &file, ObjectsSettings current)
{
    readObjectKeys(file, kObjectsTimeSection, objectsTimeKeys(), current);
    readObjectKeys(file, kSpacecraftsSection, spacecraftKeys(), current);
    return current;
}

LuaSettings readLuaSettings(const files::SettingsFile &file, LuaSettings current, bool withColourScheme)
{
    return readKeys(file, kLuaToolsSection, luaKeys(), std::move(current), withColourScheme);
}

// Looks at section names only, so a file with nothing but Main passes. Reading another tab's
// settings from it then finds no keys and gives empty texts and unticked boxes.
bool looksLikeSettings(const files::SettingsFile &file)
{
    for (const char *section : {kMainSection, kObjectsTimeSection, kSpacecraftsSection, kLuaToolsSection}) {
        if (file.hasSection(QLatin1String(section)))
            return true;
    }
    return false;
}

} // namespace ocm::model
