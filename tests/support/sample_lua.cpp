/*
 * Lays out the Lua tools in one of four variants and supplies the text of their files. The variant
 * number picks both the folder and the show line, through two tables with matching order, and
 * toolsFolder is the one place where paths start, so the writing functions and the path functions
 * agree. makeWholeInstallation stacks the tools on the simulator files and the demo add-ons, while
 * writeAsteroidBelt changes a catalogue through the program's own writer.
 */
#include "support/sample_lua.h"

#include <QDir>

#include "files/io/fileio.h"
#include "model/luarules.h"
#include "support/sample.h"
#include "support/sample_addons.h"

namespace ocm::testsupport {

namespace {

// Indexed by variant number minus one, in step with kShowKeys: a variant added or moved here must
// be added or moved there as well.
const char *const kFolders[] = {
    "extras/lua_kestrel_tools_v2/",
    "extras/lua_kestrel_tools/",
    "extras/lua_atlas_tools/",
    "extras/lua_atlas_tools-b9/",
};

// The last two entries are equal on purpose of the index: variants 3 and 4 differ in folder but
// share one show key.
const char *const kShowKeys[] = {
    "show_lua_kestrel_tools_v2 = ",
    "show_lua_kestrel_tools = ",
    "show_lua_atlas_tools = ",
    "show_lua_atlas_tools = ",
};

QString toolsFolder(const QString &dir, int variantNumber)
{
    // The number is not checked here, so callers must pass 1 to 4; variant 3 reads index 2 and
    // gives "extras/lua_atlas_tools/".
    return QDir(dir).absolutePath() + QLatin1Char('/') + QLatin1String(kFolders[variantNumber - 1]);
}

} // namespace

QByteArray sampleConfigLua(int variantNumber)
{
    const QByteArray showLine = QByteArray(kShowKeys[variantNumber - 1]) + "true";
    return crlf({
        "-- Configuration of the Lua tools",
        "-- Edit with care: every option is one line \"name = value\".",
        "",
        "-- Open the tools when Orrerium starts",
        showLine.constData(),
        "",
        "-- Panels opened automatically",
        "enable_info = true",
        "enable_coordinates = false",
        "enable_magnification = false",
        "enable_HR = false",
        "enable_Kepler_param = true",
        "enable_virtual_pad = false",
        "enable_compass = true",
        "",
        "-- Advanced settings",
        "show_local_time = true",
        "center_compass = false",
        "alt_azimuthal_mode = false",
        "-- \"country_default\", \"day/month/year\", \"month/day/year\" or \"year/month/day\"",
        "date_format = \"day/month/year\"",
        "-- seconds, 0 to 20",
        "custom_goto_duration = 5",
        "",
        "-- Colours of the panels {red, green, blue, alpha}",
        " cFrameFill = {0, 0 , 0.5, 0.4}",
        " cDisplFill = {0, 0.5, 0.5, 0.4}",
        " cPanelFill = {0.05, 0.1 , 0.1, 0.9}",
        " cTextColor = {1, 1, 1, 1}",
        "",
        "font_size = 12",
    });
}

QByteArray sampleAsteroidBelt(bool visible)
{
    // One line serves the three objects, so they start out in the same state; the leading tab is
    // part of the sample's bytes.
    const char *const visibleLine = visible ? "\tVisible true" : "\tVisible false";
    return crlf({
        "# Asteroid belt shown by the Lua tools",
        "",
        "\"Belt Ring A\" \"Sol\"",
        "{",
        "\tClass \"invisible\"",
        "\tMesh \"belt_a.cmod\"",
        "\tRadius 450000000",
        visibleLine,
        "\tEllipticalOrbit { Period 4.6 SemiMajorAxis 2.7 }",
        "}",
        "",
        "\"Belt Ring B\" \"Sol\"",
        "{",
        "\tClass \"invisible\"",
        "\tMesh \"belt_b.cmod\"",
        "\tRadius 480000000",
        visibleLine,
        "}",
        "",
        "\"Belt Dust\" \"Sol\"",
        "{",
        "\tMesh \"belt_dust.cmod\"",
        visibleLine,
        "}",
    });
}

QString makeLuaTools(const QString &dir, int variantNumber, const LuaToolsOptions &options)
{
    const QString folder = toolsFolder(dir, variantNumber);
    // Only an unset option brings the default; an empty byte array is written as an empty file.
    // The default text is built either way, so the variant number must be valid even when a text
    // is given.
    writeFile(folder + QStringLiteral("config.lua"), options.configLua.value_or(sampleConfigLua(variantNumber)));
    writeFile(folder + QStringLiteral("lua_tools.lua"), crlf({"-- the tools themselves", "require \"config\""}));
    if (options.asteroidBelt)
        writeFile(asteroidBeltFile(dir, variantNumber), options.asteroidBeltBytes);
    return folder;
}

QString configLuaFile(const QString &dir, int variantNumber)
{
    return toolsFolder(dir, variantNumber) + QStringLiteral("config.lua");
}

QString asteroidBeltFile(const QString &dir, int variantNumber)
{
    return toolsFolder(dir, variantNumber) + QStringLiteral("adds/Asteroid_Belt/Asteroid_Belt.ssc");
}

void makeDemoLuaTools(const QString &dir, int variant)
{
    // Keeps 0, and any other number outside the tables, away from the unchecked index in
    // toolsFolder.
    if (variant >= 1 && variant <= 4)
        makeLuaTools(dir, variant);
}

void makeWholeInstallation(const QString &dir)
{
    makeInstallation(dir);
    makeDemoAddons(dir);
    makeLuaTools(dir, 2);
}

void writeAsteroidBelt(const QString &path, bool on)
{
    files::writeFileAtomically(path, model::asteroidBeltWriter(path, on));
}

} // namespace ocm::testsupport
