#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

#include "model/addontable.h"
#include "support/treecompare.h"

namespace ocm::testsupport {

// The first (or, with which = 1, the second) row of the add-on table that a
// checkbox drives.
const model::AddonRow &addonRow(const char *checkBox, int which = 0);

// Where a folder add-on is laid out.
enum class AddonPlace {
    Nowhere,
    Extras,
    Temp,
    Both
};

// Lays out a folder add-on below the installation `dir`: its folder with the
// marker file, a texture in a subfolder and a file "origin.txt" holding
// "extras" or "temp", so a test can tell the two copies apart. Without the
// marker the folder holds only the other files.
void layOutFolderAddon(const QString &dir, const char *checkBox, AddonPlace place, bool withMarker = true);

// Writes the catalogue of an ending-switch row at its place below `dir`.
void writeCatalogue(const QString &dir, const model::AddonRow &row, const QByteArray &bytes);
// The path of a row's marker file or catalogue below `dir`.
QString addonFile(const QString &dir, const model::AddonRow &row);

// A small spacecraft catalogue, CR LF, with one Ending entry, commented out
// ("#Ending") or active.
QByteArray spacecraftCatalogue(const char *name, bool commented);

// A rich demo of the add-ons in an installation at `dir`: some folder add-ons
// installed, some parked in temp, some missing; spacecraft catalogues with
// active and commented Ending entries, one directly in extras, one in UTF-16
// with its mark, one with a hash sign and a space; Mariner with both files.
void makeDemoAddons(const QString &dir);

} // namespace ocm::testsupport
