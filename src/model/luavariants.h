#pragma once

#include <QString>

#include <array>
#include <optional>

#include "files/install/installation.h"

namespace ocm::model {

// One of the Lua tools add-ons the program knows, installed below `extras`.
struct LuaVariant
{
    const char *folder;       // relative to the executable folder, ending with "/"
    const char *displayName;  // caption of the Lua tab
    const char *showKey;      // key of the "show at start-up" line of config.lua
    bool offersColourSchemes; // the tools draw their panels with a colour scheme
    bool limitedSettings;     // several switches of the tab are not used by the tools
};

// The known variants, in the order they are looked for.
const std::array<LuaVariant, 4> &luaVariants();

// The variant installed in `folder` (as stored in the Lua tools folder), or
// nothing for an empty text or an unknown folder.
std::optional<int> variantOfFolder(const QString &folder);

// What DetectLuaTools found.
struct LuaToolsDetection
{
    std::optional<int> variant; // index into luaVariants()
    QString folder;             // the variant's folder; empty when none was found
    bool colourSchemesOffered = false;
    bool limitedSettings = false;

    const LuaVariant *detected() const { return variant ? &luaVariants()[size_t(*variant)] : nullptr; }
};

// Looks for a config.lua file in each variant's folder of the installation.
// The last variant found becomes the detected one; a flag set by an earlier
// find stays set. A folder named config.lua does not count.
LuaToolsDetection DetectLuaTools(const files::Installation &installation);

// config.lua of the Lua tools in `folder`, where the simulator reads it.
QString configLuaPath(const files::Installation &installation, const QString &folder);
// The asteroid belt catalogue of the Lua tools in `folder`, where the
// simulator reads it. The folder ends with its separator and the subfolder
// begins with one, so the path holds a doubled separator, which still names
// the file.
QString asteroidBeltPath(const files::Installation &installation, const QString &folder);

} // namespace ocm::model
