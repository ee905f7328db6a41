#pragma once

#include <QString>

#include <array>
#include <optional>

#include "files/text/linelist.h"
#include "model/refusal.h"

namespace ocm::model {

// The ten settings of orrerium.cfg that the main tab edits, as the tab shows
// them: numbers and folders are the texts typed, choices are item indexes.
struct MainSettings
{
    std::array<QString, 3> extrasDirs;
    QString orbitSamples; // orbit path sample points
    QString ringSections; // ring system sections
    int cursor = -1;      // 0 crosshair, 1 inverting crosshair, 2 arrow; -1 none chosen
    QString screenshotDir;
    int policy = -1; // 0 ask, 1 allow, 2 deny; -1 none chosen
    QString initScript;
    QString demoScript;
    QString rotation; // camera rotation speed
    QString mouseSensitivity;

    bool operator==(const MainSettings &) const = default;
};

// The fields of the main tab that a refused save marks.
enum class MainField {
    OrbitSamples,
    RingSections,
    Rotation
};

inline constexpr int kCursorCount = 3;
inline constexpr int kPolicyCount = 3;
inline constexpr int kPolicyAllow = 1; // lets the simulator's scripts reach the whole system

// The settings as orrerium.cfg holds them. A setting the file has no line for
// keeps its value from `current`: the extras directories without an active
// list line, the cursor and the policy without an exact line.
MainSettings readMainSettings(const files::LineList &lines, MainSettings current);

// What the main save writes: the lines of orrerium.cfg with the settings
// written into the lines they own, or the first value the checks refused (in
// their fixed order: orbit, rings, the first extras directory, the scripts
// the file has active lines for, rotation). A number field that does not
// hold a whole number throws ConvertError.
struct MainSave
{
    std::optional<Refusal> refused;
    files::LineList lines;
};
MainSave writeMainSettings(files::LineList lines, const MainSettings &settings);

// The stock settings of a new installation.
const MainSettings &stockMainSettings();

} // namespace ocm::model
