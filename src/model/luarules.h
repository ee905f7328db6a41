#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

#include "files/text/linelist.h"

// The lines of config.lua the Lua tab reads and writes, and the visibility
// switch of the asteroid belt catalogue. config.lua goes through the same line
// list and line rules as orrerium.cfg; the rules here are the ones only the Lua
// tools need.
namespace ocm::model {

using files::LineList;

// Key literals: the key word, a space, "=" and a space.
inline constexpr const char *kEnableInfo = "enable_info = ";
inline constexpr const char *kEnableCoordinates = "enable_coordinates = ";
inline constexpr const char *kEnableMagnification = "enable_magnification = ";
inline constexpr const char *kEnableHR = "enable_HR = ";
inline constexpr const char *kEnableKeplerParam = "enable_Kepler_param = ";
inline constexpr const char *kEnableVirtualPad = "enable_virtual_pad = ";
inline constexpr const char *kEnableCompass = "enable_compass = ";
inline constexpr const char *kShowLocalTime = "show_local_time = ";
inline constexpr const char *kCenterCompass = "center_compass = ";
inline constexpr const char *kAltAzimuthalMode = "alt_azimuthal_mode = ";
inline constexpr const char *kDateFormat = "date_format = ";
inline constexpr const char *kCustomGotoDuration = "custom_goto_duration = ";
inline constexpr const char *kFrameKey = " cFrameFill = ";

// Switch rule: on when the last line containing `key` is exactly key + "true",
// or two spaces, key and "true"; off otherwise and when no line has the key.
bool readSwitch(const LineList &lines, const QString &key);

// Show rule: on when the last line containing `key` has key + "true" anywhere
// in it (indented, commented out or followed by a comment); off otherwise.
bool readShow(const LineList &lines, const QString &key);

// Key-line rewrite of a switch or show line: every line containing `key`
// becomes key + "true" or key + "false".
void writeSwitch(LineList &lines, const QString &key, bool on);

// The words of date_format, by item of the date format list.
const std::array<QString, 4> &dateWords();
// `date_format = "<word>"`: the date line that is written for item `index`.
QString dateLine(int index);
// The lines recognised when reading: the four date lines, then the same four
// with two leading spaces.
const QStringList &recognisedDateLines();
// The item of the last line that equals a recognised date line, if any.
std::optional<int> readDateFormat(const LineList &lines);
// Every line containing "date_format = " becomes the date line of `index`;
// without a choice nothing changes.
void writeDateFormat(LineList &lines, std::optional<int> index);

// Digits of every line with "custom_goto_duration = ", from the key on.
QString readGotoDuration(const LineList &lines);
// Every line containing the key becomes the key followed by `text` as typed.
void writeGotoDuration(LineList &lines, const QString &text);

// A colour scheme: the frame line and the two lines after it.
struct ColourScheme
{
    QString frame;
    QString display;
    QString third; // the panel line, or an empty line
};
const std::array<ColourScheme, 4> &colourSchemes();
// The scheme of the last line that equals a frame line exactly, if any.
std::optional<int> readColourScheme(const LineList &lines);
// Every line containing " cFrameFill = " and the two lines after it become the
// chosen scheme's three lines; the scan goes on from the line after the frame
// line. A frame line with fewer than two lines after it throws ocm::Error
// naming `fileName`; the list is then partly rewritten and must not be saved.
// Without a choice nothing changes.
void writeColourBlock(LineList &lines, std::optional<int> scheme, const QString &fileName);

// The asteroid belt catalogue at `path`: on when its text holds "Visible true".
// Throws FileError when it cannot be read.
bool readAsteroidBelt(const QString &path);
// The new content of the catalogue at `path` for the writer: every "Visible
// false" swapped for "Visible true" (on) or the other way round (off), read
// and produced a window at a time. Opens the file at once (throws FileError);
// writes nothing itself. `waits` hears of a wait for another program that
// holds it.
files::Producer asteroidBeltWriter(const QString &path, bool on, files::WaitObserver *waits = nullptr);

} // namespace ocm::model
