#pragma once

#include <QString>

#include <string_view>

// The fixed texts by which lines of orrerium.cfg are found and rebuilt. Their
// spaces are part of the format: a key with one space too many or too few
// matches other lines than the simulator's own, so each length is checked here.
namespace ocm::model::cfgkeys {

// The ExtrasDirectories list.
inline constexpr std::string_view List = "ExtrasDirectories";
// The orbit and rings keys are found without leading spaces when reading and
// with two leading spaces when writing.
inline constexpr std::string_view OrbitRead = "OrbitPathSamplePoints  ";
inline constexpr std::string_view OrbitWrite = "  OrbitPathSamplePoints  ";
inline constexpr std::string_view RingsRead = "RingSystemSections     ";
inline constexpr std::string_view RingsWrite = "  RingSystemSections     ";
inline constexpr std::string_view Cursor = "  Cursor           \"";
inline constexpr std::string_view Screenshot = "ScriptScreenshotDirectory";
inline constexpr std::string_view Policy = "  ScriptSystemAccessPolicy";
inline constexpr std::string_view Init = "InitScript";
inline constexpr std::string_view Demo = "DemoScript";
inline constexpr std::string_view Rotation = "  RotateAcceleration ";
inline constexpr std::string_view Mouse = "  MouseRotationSensitivity ";

// Whole lines, compared and written as they stand.
inline constexpr std::string_view CursorCrosshair = "  Cursor           \"crosshair\"";
inline constexpr std::string_view CursorInverting = "  Cursor           \"inverting crosshair\"";
inline constexpr std::string_view CursorArrow = "  Cursor           \"arrow\"";
inline constexpr std::string_view PolicyAsk = "  ScriptSystemAccessPolicy \"ask\"";
inline constexpr std::string_view PolicyAllow = "  ScriptSystemAccessPolicy \"allow\"";
inline constexpr std::string_view PolicyDeny = "  ScriptSystemAccessPolicy \"deny\"";

// Where the rotation and mouse values start when the line begins with the key
// (1-based), and the suffix the rotation value is written with.
inline constexpr int RotationColumn = 22;
inline constexpr int MouseColumn = 28;
inline constexpr std::string_view RotationSuffix = ".0";

static_assert(List.size() == 17);
static_assert(OrbitRead.size() == 23 && OrbitWrite.size() == 25);
static_assert(RingsRead.size() == 23 && RingsWrite.size() == 25);
static_assert(Cursor.size() == 20);
static_assert(Screenshot.size() == 25);
static_assert(Policy.size() == 26);
static_assert(Init.size() == 10 && Demo.size() == 10);
static_assert(Rotation.size() == 21 && Mouse.size() == 27);
static_assert(CursorCrosshair.size() == 30 && CursorInverting.size() == 40 && CursorArrow.size() == 26);
static_assert(PolicyAsk.size() == 32 && PolicyAllow.size() == 34 && PolicyDeny.size() == 33);
static_assert(RotationColumn == Rotation.size() + 1 && MouseColumn == Mouse.size() + 1);

inline QString text(std::string_view literal)
{
    return QString::fromLatin1(literal.data(), qsizetype(literal.size()));
}

} // namespace ocm::model::cfgkeys
