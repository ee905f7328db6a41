/*
 * Finds which known Lua tools an installation holds and builds the paths of their files.
 * DetectLuaTools() gives an index and a folder text; variantOfFolder() turns such a text back into
 * the index, and the path functions append file names to it.
 */
#include "model/luavariants.h"

#include "files/io/fileio.h"

namespace ocm::model {

using namespace ocm::files;

const std::array<LuaVariant, 4> &luaVariants()
{
    // Order matters, as a later find replaces an earlier one. The last two entries share a show
    // key, so only the folder distinguishes them.
    static const std::array<LuaVariant, 4> variants{{
        {"extras/lua_kestrel_tools_v2/", "Lua Kestrel Tools v1.5/2.0", "show_lua_kestrel_tools_v2 = ", true, true},
        {"extras/lua_kestrel_tools/", "Lua Kestrel Tools v1.0", "show_lua_kestrel_tools = ", true, false},
        {"extras/lua_atlas_tools/", "Lua Atlas Tools v1.2 beta 8", "show_lua_atlas_tools = ", false, false},
        {"extras/lua_atlas_tools-b9/", "Lua Atlas Tools v1.2 beta 9", "show_lua_atlas_tools = ", false, false},
    }};
    return variants;
}

std::optional<int> variantOfFolder(const QString &folder)
{
    const auto &variants = luaVariants();
    for (size_t i = 0; i < variants.size(); ++i) {
        // Compared exactly: without its final "/" a known folder is not recognised.
        if (folder == QLatin1String(variants[i].folder))
            return int(i);
    }
    return std::nullopt;
}

LuaToolsDetection DetectLuaTools(const files::Installation &installation)
{
    LuaToolsDetection result;
    const auto &variants = luaVariants();
    for (size_t i = 0; i < variants.size(); ++i) {
        const LuaVariant &variant = variants[i];
        if (!files::isRegularFile(configLuaPath(installation, QLatin1String(variant.folder))))
            continue;
        result.variant = int(i);
        result.folder = QLatin1String(variant.folder);
        // Flags add up while the variant is replaced: with both Kestrel folders present, the
        // variant ends as 1, yet limitedSettings stays true from entry 0.
        result.colourSchemesOffered = result.colourSchemesOffered || variant.offersColourSchemes;
        result.limitedSettings = result.limitedSettings || variant.limitedSettings;
    }
    return result;
}

QString configLuaPath(const files::Installation &installation, const QString &folder)
{
    // No separator is added, so the folder must end with one.
    return installation.readPath(folder + QStringLiteral("config.lua"));
}

QString asteroidBeltPath(const files::Installation &installation, const QString &folder)
{
    return installation.readPath(folder + QStringLiteral("/adds/Asteroid_Belt/") + QStringLiteral("Asteroid_Belt.ssc"));
}

} // namespace ocm::model
