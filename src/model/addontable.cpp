#include "model/addontable.h"

#include "files/pathcase.h"

#include <QDir>

namespace ocm::model {

using namespace ocm::files;

namespace {

constexpr const char *kExtras = "extras/";
constexpr const char *kExtrasStandard = "extras-standard/";

constexpr AddonRow folderAddon(const char *checkBox, const char *folder, const char *marker,
                               const char *downloadLabel = nullptr)
{
    return AddonRow{checkBox, AddonKind::Folder, kExtras, folder, marker, downloadLabel};
}

constexpr AddonRow catalogue(const char *checkBox, const char *directory, const char *folder, const char *file)
{
    return AddonRow{checkBox, AddonKind::EndingSwitch, directory, folder, file, nullptr};
}

const std::array<AddonRow, kAddonRows> kTable = {{
    folderAddon("CheckBox1", "sun_flares", "sun flares.ssc"),
    folderAddon("CheckBox2", "Jupiter Rings", "Jupiter.ssc"),
    folderAddon("CheckBox17", "Kuiper_Belt", "Kuiper_Belt.ssc", "Label13"),
    folderAddon("CheckBox18", "Jupiter_Clouds", "JupClouds.ssc", "Label33"),
    folderAddon("CheckBox19", "iovolcanoes", "volcanoes.ssc"),
    folderAddon("CheckBox20", "Space Lift", "Space Lift.ssc", "Label15"),
    folderAddon("CheckBox61", "Oort_Cloud", "OC.dsc", "Label8"),

    catalogue("CheckBox9", kExtrasStandard, "mir", "mir.ssc"),
    catalogue("CheckBox24", kExtras, "Sputnik 1", "sputnik-1.ssc"),
    catalogue("CheckBox25", kExtras, "Spoutnik 2", "Spoutnik.ssc"),
    catalogue("CheckBox26", kExtras, "Sputnik 3", "Spoutnik3.ssc"),
    catalogue("CheckBox27", kExtras, "", "ZORBsalyut7.ssc"),
    catalogue("CheckBox28", kExtras, "Mariner2", "ZORBmariner2-xyz.ssc"),
    catalogue("CheckBox28", kExtras, "Mariner9", "mariner 9.ssc"),
    catalogue("CheckBox29", kExtras, "venus_express", "venus_express.ssc"),
    catalogue("CheckBox34", kExtras, "new_horizons_jpg_v2_small", "new_horizons.ssc"),
    catalogue("CheckBox35", kExtras, "Spitzer", "ZORBspitzer-xyz.ssc"),
    catalogue("CheckBox36", kExtras, "ISO", "ZORBiso.ssc"),
    catalogue("CheckBox37", kExtras, "envisat", "envisat.ssc"),
    catalogue("CheckBox40", kExtras, "Dawn", "dawn.ssc"),
    catalogue("CheckBox41", kExtras, "DeepImpact", "DeepImpact.ssc"),
    catalogue("CheckBox42", kExtras, "Giotto", "ZORBgiottoflyby-xyz-ssc.ssc"),
    catalogue("CheckBox43", kExtras, "Helios", "ZORBheliosSolarProbe-xyz.ssc"),
    catalogue("CheckBox44", kExtras, "ice", "ice-xyz.ssc"),
    catalogue("CheckBox47", kExtras, "Magellan-full", "ZORBmagellan_venus.ssc"),
    catalogue("CheckBox48", kExtras, "Mars Express", "mars express.ssc"),
    catalogue("CheckBox52", kExtras, "Nozomi", "ZORBplanet-bfull-xyz.ssc"),
    catalogue("CheckBox54", kExtras, "Pioneers", "ZORBearly_pioneers-xyz.ssc"),
    catalogue("CheckBox55", kExtras, "planck", "planck.ssc"),
    catalogue("CheckBox55", kExtras, "planck", "planck_fov.ssc"),
    catalogue("CheckBox56", kExtras, "rosetta_vexlor", "rosetta.ssc"),
    catalogue("CheckBox57", kExtras, "Ulysses-full", "ZORBulysses-xyz.ssc"),
    catalogue("CheckBox58", kExtras, "Venera", "ZORBveneraUSSR-xyz.ssc"),
    catalogue("CheckBox59", kExtras, "Viking-full", "viking.ssc"),
    catalogue("CheckBox60", kExtras, "Zond 3", "ZORBzondUSSR-xyz.ssc"),
}};

const std::array<FixedEntry, 15> kFixed = {{
    {"CheckBox3", true},  {"CheckBox23", true}, {"CheckBox30", true}, {"CheckBox31", true},
    {"CheckBox32", true}, {"CheckBox33", true}, {"CheckBox38", true}, {"CheckBox39", true},
    {"CheckBox45", true}, {"CheckBox46", true}, {"CheckBox49", true}, {"CheckBox50", true},
    {"CheckBox51", true}, {"CheckBox53", true}, {"CheckBox62", false},
}};

// executable folder + directory + folder [+ "/" + file], the names found
// whatever their case. With an empty folder the joined text holds two
// separators in a row; cleaning it makes it name the file directly in its
// directory.
QString joined(const QString &exeDir, const char *directory, const char *folder, const char *file = nullptr)
{
    QString relative = QString::fromUtf8(directory) + QString::fromUtf8(folder);
    if (file)
        relative += QLatin1Char('/') + QString::fromUtf8(file);
    return QDir::cleanPath(files::resolvePath(exeDir, QDir::cleanPath(relative)));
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

QStringList switchableSpacecraft()
{
    QStringList names;
    for (const AddonRow &row : kTable) {
        const QString name = QString::fromLatin1(row.checkBox);
        if (row.kind == AddonKind::EndingSwitch && !names.contains(name))
            names.append(name);
    }
    return names;
}

QString activeFolderPath(const QString &exeDir, const AddonRow &row)
{
    return joined(exeDir, row.directory, row.folder);
}

QString parkedFolderPath(const QString &exeDir, const AddonRow &row)
{
    return joined(exeDir, "temp/", row.folder);
}

QString activeFilePath(const QString &exeDir, const AddonRow &row)
{
    return joined(exeDir, row.directory, row.folder, row.file);
}

QString parkedFilePath(const QString &exeDir, const AddonRow &row)
{
    return joined(exeDir, "temp/", row.folder, row.file);
}

} // namespace ocm::model
