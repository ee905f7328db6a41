#include "support/objectnames.h"

#include <array>

#include "model/addontable.h"

namespace ocm::testsupport {

const char *checkBoxOf(model::ObjectId id)
{
    // In the order of model::ObjectId.
    static const std::array<const char *, model::kObjectCount> names{
        "CheckBox1",  // SunFlares
        "CheckBox2",  // JupiterRings
        "CheckBox17", // KuiperBelt
        "CheckBox18", // JupiterClouds
        "CheckBox19", // IoVolcanoes
        "CheckBox20", // SpaceLift
        "CheckBox61", // OortCloud
        "CheckBox62", // HighlightSaturnRings
        "CheckBox9",  // Mir
        "CheckBox3",  // Galileo
        "CheckBox23", // CassiniHuygens
        "CheckBox24", // Sputnik1
        "CheckBox25", // Sputnik2
        "CheckBox26", // Sputnik3
        "CheckBox27", // Salyut7
        "CheckBox28", // Mariner
        "CheckBox29", // VenusExpress
        "CheckBox32", // Herschel
        "CheckBox34", // NewHorizons
        "CheckBox35", // Spitzer
        "CheckBox36", // Iso
        "CheckBox37", // Envisat
        "CheckBox39", // Apollo
        "CheckBox40", // Dawn
        "CheckBox41", // DeepImpact
        "CheckBox42", // Giotto
        "CheckBox43", // Helios
        "CheckBox44", // Ice
        "CheckBox46", // Lro
        "CheckBox47", // Magellan
        "CheckBox48", // MarsExpress
        "CheckBox52", // Nozomi
        "CheckBox54", // Pioneers
        "CheckBox55", // Planck
        "CheckBox56", // Rosetta
        "CheckBox57", // Ulysses
        "CheckBox58", // Venera
        "CheckBox59", // Viking
        "CheckBox60", // Zond3
        "CheckBox30", // Chandra
        "CheckBox31", // Corot
        "CheckBox33", // Voyager
        "CheckBox38", // AmsatOscar7
        "CheckBox45", // LunaLunokhod
        "CheckBox49", // Mgs
        "CheckBox50", // Mro
        "CheckBox51", // Messenger
        "CheckBox53", // PhoenixLander
    };
    return names[size_t(id)];
}

QStringList switchableSpacecraftNames()
{
    QStringList names;
    for (const model::ObjectId id : model::switchableSpacecraft())
        names << QLatin1String(checkBoxOf(id));
    return names;
}

} // namespace ocm::testsupport
