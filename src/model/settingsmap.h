#pragma once

#include <QString>

#include <vector>

#include "model/luasettings.h"
#include "model/mainsettings.h"
#include "model/objects.h"

namespace ocm::files {
class SettingsFile;
}

// How each tab's settings are kept in the settings file that export writes
// and import reads: four sections, each key tied to one setting.
namespace ocm::model {

// How a value is written: a text as it is; a tick as "1" or "0"; an item
// index, -1 for none; the cursor by its name, empty for none.
enum class ValueKind {
    Text,
    Check,
    ListIndex,
    Cursor,
    GroupIndex
};

// One key of a section and the setting of `Settings` it stands for.
template<class Settings> struct SettingKey
{
    const char *key;
    ValueKind kind;
    QString &(*text)(Settings &) = nullptr; // Text, Cursor
    bool &(*flag)(Settings &) = nullptr;    // Check
    int &(*index)(Settings &) = nullptr;    // ListIndex, GroupIndex, Cursor
    int items = 0;                          // ListIndex, GroupIndex: how many there are
};

struct ObjectKey
{
    const char *key;
    ObjectId id;
};

inline constexpr const char *kMainSection = "Main";
inline constexpr const char *kObjectsTimeSection = "ObjectsTime";
inline constexpr const char *kSpacecraftsSection = "Spacecrafts";
inline constexpr const char *kLuaToolsSection = "LuaTools";
// The last key of the LuaTools section, kept only for the tools that offer
// colour schemes.
inline constexpr const char *kColourSchemeKey = "ColorScheme";

// The keys of each section in the order they are written and read.
const std::vector<SettingKey<MainSettings>> &mainKeys();
const std::vector<ObjectKey> &objectsTimeKeys();
const std::vector<ObjectKey> &spacecraftKeys();
const std::vector<SettingKey<LuaSettings>> &luaKeys();

// The cursor names of the settings file, by cursor index.
const QStringList &cursorNames();

// Writes each section's keys. The Lua section is left out of a file without
// Lua settings (`lua` null).
void writeSettings(files::SettingsFile &file, const MainSettings &main, const ObjectsSettings &objects,
                   const LuaSettings *lua, bool withColourScheme);

// Reads a section's keys over the settings the tab shows now. A missing key
// reads as an empty text, an unticked box or item 0; an index that is not an
// item of its list leaves the list without a choice, a radio group's index
// below -1 means none and one beyond its last item selects the last; a cursor
// name that is not one of the three keeps the cursor shown.
MainSettings readMainSettings(const files::SettingsFile &file, MainSettings current);
ObjectsSettings readObjectsSettings(const files::SettingsFile &file, ObjectsSettings current);
LuaSettings readLuaSettings(const files::SettingsFile &file, LuaSettings current, bool withColourScheme);

// A settings file has at least one of the four sections.
bool looksLikeSettings(const files::SettingsFile &file);

} // namespace ocm::model
