/*
 * Lists the add-ons the program knows and turns a row of the list into the paths of its folder or
 * file. Each path is built by joined(): the active ones start from the row's own directory, the
 * parked ones from temp/. An id may have several rows, one for each catalogue file, so code that
 * needs each id once goes through switchableSpacecraft().
 */
#include "model/addontable.h"

#include <QDir>

#include <algorithm>

namespace ocm::model {

using namespace ocm::files;

namespace {

// Both end with a slash because joined() puts the folder name straight behind them.
constexpr const char *kExtras = "extras/";
constexpr const char *kExtrasStandard = "extras-standard/";

// The marker takes the place that holds the catalogue file in the other rows, so activeFilePath()
// of such a row gives the marker's path, as in "extras/Oort_Cloud/OC.dsc".
constexpr AddonRow folderAddon(ObjectId id, const char *folder, const char *marker, bool downloadPage = false)
{
    return AddonRow{id, AddonKind::Folder, kExtras, folder, marker, downloadPage};
}

constexpr AddonRow catalogue(ObjectId id, const char *directory, const char *folder, const char *file)
{
    return AddonRow{id, AddonKind::EndingSwitch, directory, folder, file, false};
}

using enum ObjectId;

// The names have to match those on disk in all but case, so spellings such as "Spoutnik 2" must
// stay. More rows than kAddonRows do not compile, but fewer do and leave default rows at the end;
// the constant has to change with the list. The order of the rows is also the order of
// switchableSpacecraft().
const std::array<AddonRow, kAddonRows> kTable = {{
    folderAddon(SunFlares, "sun_flares", "sun flares.ssc"),
    folderAddon(JupiterRings, "Jupiter Rings", "Jupiter.ssc"),
    folderAddon(KuiperBelt, "Kuiper_Belt", "Kuiper_Belt.ssc", true),
    folderAddon(JupiterClouds, "Jupiter_Clouds", "JupClouds.ssc", true),
    folderAddon(IoVolcanoes, "iovolcanoes", "volcanoes.ssc"),
    folderAddon(SpaceLift, "Space Lift", "Space Lift.ssc", true),
    folderAddon(OortCloud, "Oort_Cloud", "OC.dsc", true),

    catalogue(Mir, kExtrasStandard, "mir", "mir.ssc"),
    catalogue(Sputnik1, kExtras, "Sputnik 1", "sputnik-1.ssc"),
    catalogue(Sputnik2, kExtras, "Spoutnik 2", "Spoutnik.ssc"),
    catalogue(Sputnik3, kExtras, "Sputnik 3", "Spoutnik3.ssc"),
    catalogue(Salyut7, kExtras, "", "ZORBsalyut7.ssc"),
    catalogue(Mariner, kExtras, "Mariner2", "ZORBmariner2-xyz.ssc"),
    catalogue(Mariner, kExtras, "Mariner9", "mariner 9.ssc"),
    catalogue(VenusExpress, kExtras, "venus_express", "venus_express.ssc"),
    catalogue(NewHorizons, kExtras, "new_horizons_jpg_v2_small", "new_horizons.ssc"),
    catalogue(Spitzer, kExtras, "Spitzer", "ZORBspitzer-xyz.ssc"),
    catalogue(Iso, kExtras, "ISO", "ZORBiso.ssc"),
    catalogue(Envisat, kExtras, "envisat", "envisat.ssc"),
    catalogue(Dawn, kExtras, "Dawn", "dawn.ssc"),
    catalogue(DeepImpact, kExtras, "DeepImpact", "DeepImpact.ssc"),
    catalogue(Giotto, kExtras, "Giotto", "ZORBgiottoflyby-xyz-ssc.ssc"),
    catalogue(Helios, kExtras, "Helios", "ZORBheliosSolarProbe-xyz.ssc"),
    catalogue(Ice, kExtras, "ice", "ice-xyz.ssc"),
    catalogue(Magellan, kExtras, "Magellan-full", "ZORBmagellan_venus.ssc"),
    catalogue(MarsExpress, kExtras, "Mars Express", "mars express.ssc"),
    catalogue(Nozomi, kExtras, "Nozomi", "ZORBplanet-bfull-xyz.ssc"),
    catalogue(Pioneers, kExtras, "Pioneers", "ZORBearly_pioneers-xyz.ssc"),
    catalogue(Planck, kExtras, "planck", "planck.ssc"),
    catalogue(Planck, kExtras, "planck", "planck_fov.ssc"),
    catalogue(Rosetta, kExtras, "rosetta_vexlor", "rosetta.ssc"),
    catalogue(Ulysses, kExtras, "Ulysses-full", "ZORBulysses-xyz.ssc"),
    catalogue(Venera, kExtras, "Venera", "ZORBveneraUSSR-xyz.ssc"),
    catalogue(Viking, kExtras, "Viking-full", "viking.ssc"),
    catalogue(Zond3, kExtras, "Zond 3", "ZORBzondUSSR-xyz.ssc"),
}};

// None of these ids has a row in kTable. The size is written again in the return type of
// fixedEntries() and has to change there too.
const std::array<FixedEntry, 15> kFixed = {{
    {Galileo, true},
    {CassiniHuygens, true},
    {Chandra, true},
    {Corot, true},
    {Herschel, true},
    {Voyager, true},
    {AmsatOscar7, true},
    {Apollo, true},
    {LunaLunokhod, true},
    {Lro, true},
    {Mgs, true},
    {Mro, true},
    {Messenger, true},
    {PhoenixLander, true},
    {HighlightSaturnRings, false},
}};

// installation folder + directory + folder [+ "/" + file], the names found
// whatever their case. With an empty folder the joined text holds two
// separators in a row; cleaning it makes it name the file directly in its
// directory. A catalogue the simulator reads from its VirtualStore copy is
// that copy.
QString joined(const files::Installation &installation, const char *directory, const char *folder,
               const char *file = nullptr)
{
    // For Salyut7, whose folder is empty, this gives "extras/" and then "extras//ZORBsalyut7.ssc",
    // which cleaning turns into "extras/ZORBsalyut7.ssc".
    QString relative = QString::fromUtf8(directory) + QString::fromUtf8(folder);
    if (file)
        relative += QLatin1Char('/') + QString::fromUtf8(file);
    return QDir::cleanPath(installation.readPath(QDir::cleanPath(relative)));
}

} // namespace

const std::array<AddonRow, kAddonRows> &addonTable()
{
    return kTable;
}

const std::array<FixedEntry, 15> &fixedEntries()
{
    return kFixed;
}

std::vector<ObjectId> switchableSpacecraft()
{
    std::vector<ObjectId> ids;
    for (const AddonRow &row : kTable) {
        // Mariner and Planck have two rows each, so the 28 catalogue rows give 26 ids, each at the
        // place of its first row.
        if (row.kind == AddonKind::EndingSwitch && std::find(ids.begin(), ids.end(), row.id) == ids.end())
            ids.push_back(row.id);
    }
    return ids;
}

QString activeFolderPath(const files::Installation &installation, const AddonRow &row)
{
    // With an empty folder this is the directory itself: for Salyut7 it names "extras" with every
    // add-on in it, so such a row must not be moved or removed by its folder.
    return joined(installation, row.directory, row.folder);
}

QString parkedFolderPath(const files::Installation &installation, const AddonRow &row)
{
    // The row's directory plays no part: Mir, active in "extras-standard/mir", is parked in
    // "temp/mir". Folders of the same name from two directories would therefore meet in one place.
    return joined(installation, "temp/", row.folder);
}

QString activeFilePath(const files::Installation &installation, const AddonRow &row)
{
    return joined(installation, row.directory, row.folder, row.file);
}

QString parkedFilePath(const files::Installation &installation, const AddonRow &row)
{
    // The folder is kept below temp/, so both Planck files are parked in "temp/planck", while
    // Salyut7's file lies directly in "temp".
    return joined(installation, "temp/", row.folder, row.file);
}

} // namespace ocm::model
