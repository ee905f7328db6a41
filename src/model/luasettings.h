#pragma once

#include <QString>

#include <functional>

#include "files/text/linelist.h"
#include "model/luavariants.h"
#include "model/refusal.h"

namespace ocm::model {

// The settings of the Lua tools' config.lua and of their asteroid belt, as
// the Lua tab shows them.
struct LuaSettings
{
    bool showTools = false;
    bool info = false;
    bool coordinates = false;
    bool magnification = false;
    bool hr = false;
    bool keplerParam = false;
    bool virtualPad = false;
    bool compass = false;
    bool asteroidBelt = false;
    bool localTime = false;
    bool centerCompass = false;
    bool altAzimuthal = false;
    int dateFormat = -1;   // item of the date format list; -1 none chosen
    QString gotoDuration;  // seconds, as typed
    int colourScheme = -1; // item of the colour schemes; -1 none chosen

    bool operator==(const LuaSettings &) const = default;
};

// The field of the Lua tab that a refused save marks.
enum class LuaField {
    GotoDuration
};

inline constexpr int kDateFormatCount = 4;
inline constexpr int kColourSchemeCount = 4;

// Reads the settings of `variant` from config.lua and, in its place among
// them, from the asteroid belt (`beltVisible`, which may throw FileError) into
// `settings`, in the order of the settings: an error leaves those before it read.
void readLuaConfig(const files::LineList &config, const std::function<bool()> &beltVisible, const LuaVariant &variant,
                   LuaSettings &settings);

// What the Lua save writes for the tools in `folder` of the installation: the
// asteroid belt catalogue first, then config.lua. The catalogue is written
// also when a later check refuses the goto duration (0 to 20 seconds) or an
// error ends the plan after it; that error is carried in the plan. Throws
// the errors of reading config.lua and opening the catalogue; `waits` hears
// of a wait for another program that holds either.
TabSave planLuaSave(const LuaSettings &settings, const files::Installation &installation, const QString &folder,
                    files::WaitObserver *waits = nullptr);

// The stock settings; the colour scheme is part of them only for the tools
// that offer colour schemes, and stays `current` otherwise.
LuaSettings stockLuaSettings(const LuaSettings &current, bool withColourScheme);

} // namespace ocm::model
