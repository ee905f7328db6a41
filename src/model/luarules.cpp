/*
 * Reads and rewrites single settings in a config.lua held as a line list, and swaps the visibility
 * words of a catalogue file. For switches, date format and colour scheme the last matching line
 * decides on reading, while writing replaces every line that contains the key. The line functions
 * change only the list in memory and leave saving to the caller; the belt functions take a path
 * instead.
 */
#include "model/luarules.h"

#include "files/errors.h"
#include "files/io/fileio.h"
#include "files/text/streamedlines.h"
#include "model/linerules.h"
#include "model/texts.h"

namespace ocm::model {

using namespace ocm::files;

namespace {

// Index of the last line containing `key`, or -1.
qsizetype lastLineWith(const LineList &lines, const QString &key)
{
    // Going backwards makes the first hit the last line. Comment signs are not looked at, so a
    // commented-out line below the live one decides.
    for (qsizetype i = lines.count() - 1; i >= 0; --i) {
        if (lines.line(i).contains(key))
            return i;
    }
    return -1;
}

QString trueLiteral()
{
    return QStringLiteral("true");
}

} // namespace

bool readSwitch(const LineList &lines, const QString &key)
{
    const qsizetype i = lastLineWith(lines, key);
    if (i < 0)
        return false;
    const QString &line = lines.line(i);
    // The whole line is compared: "enable_info = true" reads as on, but with a trailing space or a
    // four-space indent it reads as off.
    const QString on = key + trueLiteral();
    return line == on || line == QStringLiteral("  ") + on;
}

bool readShow(const LineList &lines, const QString &key)
{
    const qsizetype i = lastLineWith(lines, key);
    return i >= 0 && lines.line(i).contains(key + trueLiteral());
}

void writeSwitch(LineList &lines, const QString &key, bool on)
{
    // The rewritten line begins with the key, so old indentation, a leading comment sign and
    // trailing text are lost, and both readSwitch() and readShow() read it back.
    model::rewriteKeyLine(lines, key, on ? trueLiteral() : QStringLiteral("false"));
}

const std::array<QString, 4> &dateWords()
{
    static const std::array<QString, 4> words{
        QStringLiteral("country_default"),
        QStringLiteral("day/month/year"),
        QStringLiteral("month/day/year"),
        QStringLiteral("year/month/day"),
    };
    return words;
}

QString dateLine(int index)
{
    // The index is not checked here; callers must pass 0 to 3.
    return QLatin1String(kDateFormat) + QLatin1Char('"') + dateWords()[size_t(index)] + QLatin1Char('"');
}

const QStringList &recognisedDateLines()
{
    static const QStringList lines = [] {
        QStringList out;
        for (int i = 0; i < 4; ++i)
            out << dateLine(i);
        // The indented forms must follow in the same order, four places on, because
        // readDateFormat() folds them back with % 4.
        for (int i = 0; i < 4; ++i)
            out << QStringLiteral("  ") + dateLine(i);
        return out;
    }();
    return lines;
}

std::optional<int> readDateFormat(const LineList &lines)
{
    const std::optional<int> found = model::readExactLine(lines, recognisedDateLines());
    if (!found)
        return std::nullopt;
    // An indented month/day/year line is entry 6, and 6 % 4 gives item 2.
    return *found % 4;
}

void writeDateFormat(LineList &lines, std::optional<int> index)
{
    if (!index || *index < 0 || *index > 3)
        return;
    model::rewriteFixedLine(lines, QLatin1String(kDateFormat), dateLine(*index));
}

QString readGotoDuration(const LineList &lines)
{
    // Digits of several matching lines run together: 15 and 20 on two lines read as "1520", and
    // 1.5 reads as "15".
    return model::readDigits(lines, QLatin1String(kCustomGotoDuration));
}

void writeGotoDuration(LineList &lines, const QString &text)
{
    // The text is not checked here; planLuaSave() accepts only 0 to 20 before it calls this.
    model::rewriteKeyLine(lines, QLatin1String(kCustomGotoDuration), text);
}

const std::array<ColourScheme, 4> &colourSchemes()
{
    // The uneven spaces count, since frame lines are compared whole. Schemes 1 and 3 share a
    // display line, so only the frame line tells them apart.
    static const std::array<ColourScheme, 4> schemes{{
        {QStringLiteral(" cFrameFill = {0, 0 , 0, 0}"), QStringLiteral(" cDisplFill = {0, 0 , 0, 0}"), QString()},
        {QStringLiteral(" cFrameFill = {0, 0 , 0.5, 0.4}"), QStringLiteral(" cDisplFill = {0, 0.5, 0.5, 0.4}"),
         QStringLiteral(" cPanelFill = {0.05, 0.1 , 0.1, 0.9}")},
        {QStringLiteral(" cFrameFill = {0.2, 0.4 , 0.3, 0.4}"), QStringLiteral(" cDisplFill = {0, 0.3, 0.7, 0.4}"),
         QString()},
        {QStringLiteral(" cFrameFill = {0.4, 0.3, 0.6, 0.4}"), QStringLiteral(" cDisplFill = {0, 0.5, 0.5, 0.4}"),
         QString()},
    }};
    return schemes;
}

std::optional<int> readColourScheme(const LineList &lines)
{
    // Kept in scheme order, so the index of the matching line is the scheme's index.
    QStringList frames;
    for (const ColourScheme &scheme : colourSchemes())
        frames << scheme.frame;
    return model::readExactLine(lines, frames);
}

void writeColourBlock(LineList &lines, std::optional<int> scheme, const QString &fileName)
{
    if (!scheme || *scheme < 0 || *scheme > 3)
        return;
    const ColourScheme &block = colourSchemes()[size_t(*scheme)];
    const QString key = QLatin1String(kFrameKey);
    for (qsizetype i = 0; i < lines.count(); ++i) {
        if (!lines.line(i).contains(key))
            continue;
        if (i + 2 >= lines.count()) {
            throw Error(Phrase(texts::ColourBlockCut, files::displayPath(fileName), QString::number(i + 1)));
        }
        // No display or third line contains the frame key, so going on at i + 1 cannot match a
        // line just written.
        lines.setLine(i, block.frame);
        lines.setLine(i + 1, block.display);
        lines.setLine(i + 2, block.third);
        // The scan goes on with the display line just written.
    }
}

// The markers hold no line break, so looking for them line by line finds
// exactly what a search of the whole text (lines joined with CR LF) finds, and
// swapping them line by line gives the same text, without building a second
// copy of a large catalogue.

bool readAsteroidBelt(const QString &path)
{
    return files::linesContain(path, QStringLiteral("Visible true"));
}

files::Producer asteroidBeltWriter(const QString &path, bool on, files::WaitObserver *waits)
{
    // Only the opposite state is searched for, so entries already in the wanted state pass through
    // unchanged.
    const QString from = on ? QStringLiteral("Visible false") : QStringLiteral("Visible true");
    const QString to = on ? QStringLiteral("Visible true") : QStringLiteral("Visible false");
    return files::replaceInLines(path, from, to, files::kLineWindow, waits);
}

} // namespace ocm::model
