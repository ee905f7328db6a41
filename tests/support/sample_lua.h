#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace ocm::testsupport {

// Lua tools variants are numbered 1 to 4 in the order the program looks for
// them: Lua Kestrel Tools v1.5/2.0, Lua Kestrel Tools v1.0, Lua Atlas Tools
// v1.2 beta 8 and beta 9.

// A config.lua as the tools ship it, holding every line the Lua tab reads
// (show line of `variantNumber`, the ten switches, date format, goto
// duration, the colour block of "Translucent blue") among comments and lines
// the program leaves alone; CR LF line ends, no mark.
QByteArray sampleConfigLua(int variantNumber);

// An asteroid belt catalogue of three objects, each with a "Visible" line.
QByteArray sampleAsteroidBelt(bool visible);

struct LuaToolsOptions
{
    std::optional<QByteArray> configLua; // default: sampleConfigLua(variant)
    bool asteroidBelt = true;            // write adds/Asteroid_Belt/Asteroid_Belt.ssc
    QByteArray asteroidBeltBytes = sampleAsteroidBelt(false);
};

// Lays out Lua tools variant `variantNumber` (1 to 4) below `dir`/extras.
// Returns the tools folder, absolute and ending with "/".
QString makeLuaTools(const QString &dir, int variantNumber, const LuaToolsOptions &options = {});

// The path of the tools' config.lua and asteroid belt catalogue below `dir`.
QString configLuaFile(const QString &dir, int variantNumber);
QString asteroidBeltFile(const QString &dir, int variantNumber);

// Swaps the markers of the catalogue at `path` as the Lua tab's save does
// (model::asteroidBeltWriter) and writes it at once through the checked write
// path: no save plan, no snapshot, no check for outside changes, which is why
// the program itself never writes it this way. A catalogue with nothing to
// swap is left untouched, its time too. Throws FileError.
void writeAsteroidBelt(const QString &path, bool on);

// For the demo installation: lays out variant `variant` (1 to 4) with its
// sample files; 0 lays out none.
void makeDemoLuaTools(const QString &dir, int variant);

// The installation most window tests start from: the simulator's files
// (makeInstallation), the demo add-ons and Lua tools variant 2.
void makeWholeInstallation(const QString &dir);

} // namespace ocm::testsupport
