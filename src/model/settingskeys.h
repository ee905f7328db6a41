#pragma once

#include <QStringList>
#include <vector>

namespace ocm::model {

// How a control's value is kept in the settings file.
enum class ValueKind {
    Text,           // the text of a text box, as it is
    Check,          // a checkbox: "1" checked, "0" unchecked
    ListIndex,      // the selected index of a drop-down list, -1 for none
    Cursor,         // the cursor name of the checked RadioButton1..3, empty for none
    GroupIndex      // the selected item of a radio group, -1 for none
};

// One key of the settings file and the control it stands for (by object name;
// the Cursor key stands for three radio buttons and names none).
struct SettingKey
{
    const char *key;
    const char *control;
    ValueKind kind;
};

struct SettingsSection
{
    const char *name;
    std::vector<SettingKey> keys;   // in the order they are written and read
};

// The sections in file order: Main, ObjectsTime, Spacecrafts, LuaTools.
const SettingsSection &mainSection();
const SettingsSection &objectsTimeSection();
const SettingsSection &spacecraftsSection();
// The Lua tab's keys; the last one is the colour scheme, which belongs only to
// the Lua Kestrel Tools variants.
const SettingsSection &luaToolsSection();

// The key of the colour scheme, the last one of the LuaTools section.
inline constexpr const char *kColourSchemeKey = "ColorScheme";

// Cursor values for RadioButton1, RadioButton2 and RadioButton3.
const QStringList &cursorValues();
// The radio buttons of the cursor, in the order of cursorValues().
inline constexpr const char *kCursorButtons[] = {"RadioButton1", "RadioButton2", "RadioButton3"};

} // namespace ocm::model
