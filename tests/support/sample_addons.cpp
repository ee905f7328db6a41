/*
 * Lays out add-ons below an installation folder, driven by the program's own add-on table. A
 * checkbox name is turned into a table row by addonRow, and the model's path functions turn that
 * row into a place on disk, so the samples land where the model expects them. Folder add-ons go
 * through layOutFolderAddon, single catalogues through writeCatalogue, and makeDemoAddons combines
 * both into one fixed mixture.
 */
#include "support/sample_addons.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QStringEncoder>

#include "files/errors.h"
#include "support/objectnames.h"
#include "support/sample.h"

namespace ocm::testsupport {

namespace {

QString root(const QString &dir)
{
    return QDir(dir).absolutePath() + QLatin1Char('/');
}

void layOutCopy(const QString &folder, const model::AddonRow &row, const char *origin, bool withMarker)
{
    QDir().mkpath(folder);
    if (withMarker)
        writeFile(folder + QLatin1Char('/') + QString::fromUtf8(row.file),
                  crlf({"# marker of the add-on", "\"Marker\" \"Sol\"", "{", "}"}));
    // The length 10 takes in the literal's closing zero: four escaped bytes, five of " jpeg" and
    // the zero.
    writeFile(folder + QStringLiteral("/textures/medres/surface.jpg"), QByteArray("\xFF\xD8\xFF\xE0 jpeg", 10));
    writeFile(folder + QStringLiteral("/origin.txt"), origin);
}

} // namespace

const model::AddonRow &addonRow(const char *checkBox, int which)
{
    for (const model::AddonRow &row : model::addonTable()) {
        // The countdown runs only when the name matches. With which = 1 the first match compares 1
        // with 0, fails and leaves 0, so the second match is returned. Asking for more rows than
        // the checkbox has ends in the exception below.
        if (qstrcmp(checkBoxOf(row.id), checkBox) == 0 && which-- == 0)
            return row;
    }
    throw Error(QStringLiteral("no add-on row for %1").arg(QLatin1String(checkBox)));
}

void layOutFolderAddon(const QString &dir, const char *checkBox, AddonPlace place, bool withMarker)
{
    // Looked up before the place is considered, so an unknown checkbox throws even for Nowhere,
    // which otherwise writes nothing. A copy left in the other place by an earlier call is not
    // removed.
    const model::AddonRow &row = addonRow(checkBox);
    const files::Installation base(root(dir));
    if (place == AddonPlace::Extras || place == AddonPlace::Both)
        layOutCopy(model::activeFolderPath(base, row), row, "extras", withMarker);
    if (place == AddonPlace::Temp || place == AddonPlace::Both)
        layOutCopy(model::parkedFolderPath(base, row), row, "temp", withMarker);
}

QString addonFile(const QString &dir, const model::AddonRow &row)
{
    return model::activeFilePath(files::Installation(root(dir)), row);
}

void writeCatalogue(const QString &dir, const model::AddonRow &row, const QByteArray &bytes)
{
    writeFile(addonFile(dir, row), bytes);
}

QByteArray spacecraftCatalogue(const char *name, bool commented)
{
    // Starting from a QByteArray makes each + join text; crlf takes plain pointers, so the joined
    // lines are kept in named arrays while it reads them.
    const QByteArray object = QByteArray("\"") + name + "\" \"Sol/Earth\"";
    const QByteArray ending = commented ? "\t#Ending \"2001 03 23\"" : "\tEnding \"2001 03 23\"";
    return crlf({"# Spacecraft that is no longer in service", object.constData(), "{", "\tClass \"spacecraft\"",
                 "\tRadius 0.05", "\tBeginning \"1986 02 20\"", ending.constData(), "}"});
}

void makeDemoAddons(const QString &dir)
{
    QDir().mkpath(root(dir) + QStringLiteral("temp"));

    // Folder add-ons: two active, one active with a stale copy in temp, two
    // parked, and the Kuiper belt and the space lift missing (Download shown).
    layOutFolderAddon(dir, "CheckBox1", AddonPlace::Extras);
    layOutFolderAddon(dir, "CheckBox2", AddonPlace::Temp);
    layOutFolderAddon(dir, "CheckBox18", AddonPlace::Extras);
    layOutFolderAddon(dir, "CheckBox19", AddonPlace::Temp);
    layOutFolderAddon(dir, "CheckBox61", AddonPlace::Both);

    // Spacecraft catalogues.
    writeCatalogue(dir, addonRow("CheckBox9"), spacecraftCatalogue("Mir", false));
    writeCatalogue(dir, addonRow("CheckBox24"), spacecraftCatalogue("Sputnik 1", true));
    writeCatalogue(dir, addonRow("CheckBox27"), spacecraftCatalogue("Salyut 7", false));
    // Two rows share this checkbox, hence the index: 0 writes the first row's file, 1 the
    // second's.
    writeCatalogue(dir, addonRow("CheckBox28", 0), spacecraftCatalogue("Mariner 2", true));
    writeCatalogue(dir, addonRow("CheckBox28", 1), spacecraftCatalogue("Mariner 9", true));
    // Written by hand because spacecraftCatalogue puts no space between the hash sign and Ending.
    writeCatalogue(dir, addonRow("CheckBox40"),
                   crlf({"\"Dawn\" \"Sol\"", "{", "\tClass \"spacecraft\"", "\t# Ending \"2018 11 01\"", "}"}));
    writeCatalogue(dir, addonRow("CheckBox55", 0), spacecraftCatalogue("Planck", false));
    writeCatalogue(dir, addonRow("CheckBox55", 1),
                   crlf({"\"Planck FOV\" \"Sol/Earth/Planck\"", "{", "\tEnding \"2013 10 23\"", "}"}));
    // ISO in UTF-16 with its mark, LF line breaks and a name outside Latin-1.
    QStringEncoder utf16(QStringEncoder::Utf16LE);
    // The mark is put in front by hand, since QStringEncoder writes none unless asked to. The
    // explicit length keeps it at two bytes.
    const QByteArray iso = QByteArray("\xFF\xFE", 2)
        + QByteArray(utf16.encode(QStringLiteral("# Обсерватория ISO\n\"ISO\" \"Sol/Earth\"\n{\n"
                                                 "\t#Ending \"1998 05 16\"\n}\n")));
    writeCatalogue(dir, addonRow("CheckBox36"), iso);
}

} // namespace ocm::testsupport
