#pragma once

#include <array>
#include <cstddef>

namespace ocm::model {

// Every checkbox of the objects tab but "Select all": the seven add-on
// folders, the catalogues of the switchable spacecraft and the fixed entries
// that stand for no file.
enum class ObjectId {
    // Objects and time
    SunFlares,
    JupiterRings,
    KuiperBelt,
    JupiterClouds,
    IoVolcanoes,
    SpaceLift,
    OortCloud,
    HighlightSaturnRings,
    // Spacecraft
    Mir,
    Galileo,
    CassiniHuygens,
    Sputnik1,
    Sputnik2,
    Sputnik3,
    Salyut7,
    Mariner,
    VenusExpress,
    Herschel,
    NewHorizons,
    Spitzer,
    Iso,
    Envisat,
    Apollo,
    Dawn,
    DeepImpact,
    Giotto,
    Helios,
    Ice,
    Lro,
    Magellan,
    MarsExpress,
    Nozomi,
    Pioneers,
    Planck,
    Rosetta,
    Ulysses,
    Venera,
    Viking,
    Zond3,
    // Fixed entries the settings file does not keep
    Chandra,
    Corot,
    Voyager,
    AmsatOscar7,
    LunaLunokhod,
    Mgs,
    Mro,
    Messenger,
    PhoenixLander,
    Count
};

inline constexpr std::size_t kObjectCount = std::size_t(ObjectId::Count);

// The objects tab's settings: whether each checkbox is ticked.
struct ObjectsSettings
{
    std::array<bool, kObjectCount> checked{};

    bool &operator[](ObjectId id) { return checked[std::size_t(id)]; }
    bool operator[](ObjectId id) const { return checked[std::size_t(id)]; }
    bool operator==(const ObjectsSettings &) const = default;
};

} // namespace ocm::model
