/*
 * Finds, reads and rewrites configuration lines held in a LineList, by plain text search for a key
 * rather than by parsing. Readers return text, a list or an index; rewriters replace lines in
 * memory, and saving is left to the caller. The quoted and list rules skip lines that begin with
 * "#", while the digit, column, exact-line, key-line and fixed-line rules do not. With duplicate
 * lines, the quoted and list readers use the last match, and their rewriters change the first
 * usable one.
 */
#include "model/linerules.h"

#include "model/cfgkeys.h"

namespace ocm::model {

using namespace ocm::files;

namespace {

const QChar Quote = QLatin1Char('"');

QString listKey()
{
    return cfgkeys::text(cfgkeys::List);
}

QString forwardSlashes(QString path)
{
    return path.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

} // namespace

bool isActiveLine(const QString &line)
{
    // Only the very first character counts: a line with spaces before its "#" is still active, and
    // so is an empty line.
    return !line.startsWith(QLatin1Char('#'));
}

QString readDigits(const LineList &lines, const QString &key)
{
    QString value;
    for (qsizetype i = 0; i < lines.count(); ++i) {
        const QString &line = lines.line(i);
        const qsizetype at = line.indexOf(key);
        if (at < 0)
            continue;
        // Starts at the key and not after it, so digits within the key would count too. Lines
        // ending in 100 and 50 together give "10050".
        for (qsizetype c = at; c < line.size(); ++c) {
            const QChar ch = line.at(c);
            if (ch >= QLatin1Char('0') && ch <= QLatin1Char('9'))
                value += ch;
        }
    }
    return value;
}

QString readColumn(const LineList &lines, const QString &key, int column, bool stopAtDot)
{
    QString value;
    // Columns count from 1, indexes from 0, and a column below 1 is taken as 1. With column 22, "
    // RotateAcceleration 120.0" is read from index 21 up to the dot at index 24, which gives
    // "120".
    const qsizetype start = qMax(column, 1) - 1;
    for (qsizetype i = 0; i < lines.count(); ++i) {
        const QString &line = lines.line(i);
        // The column is measured from the start of the line wherever the key stands; a line too
        // short to reach it adds nothing.
        if (!line.contains(key) || start >= line.size())
            continue;
        qsizetype end = line.size();
        if (stopAtDot) {
            const qsizetype dot = line.indexOf(QLatin1Char('.'), start);
            if (dot >= 0)
                end = dot;
        }
        value += QStringView(line).mid(start, end - start);
    }
    return value;
}

QString quotedValue(const QString &line)
{
    const qsizetype open = line.indexOf(Quote);
    if (open < 0)
        return {};
    // In InitScript "start.cel" the quotes stand at 11 and 21, so 21 - 11 - 1 = 9 characters are
    // taken.
    const qsizetype close = line.indexOf(Quote, open + 1);
    // Without a closing quote the value runs to the end of the line.
    return line.mid(open + 1, close < 0 ? -1 : close - open - 1);
}

QString readQuoted(const LineList &lines, const QString &key)
{
    QString value;
    for (qsizetype i = 0; i < lines.count(); ++i) {
        const QString &line = lines.line(i);
        // Each match overwrites the one before, so a last active line without quotes leaves the
        // result empty.
        if (line.contains(key) && isActiveLine(line))
            value = quotedValue(line);
    }
    return value;
}

std::array<QString, 3> listValues(const QString &line)
{
    std::array<QString, 3> dirs;
    const qsizetype open = line.indexOf(QLatin1Char('['));
    if (open < 0)
        return dirs;
    int quotes = 0;
    for (qsizetype c = open; c < line.size(); ++c) {
        const QChar ch = line.at(c);
        if (ch == Quote) {
            ++quotes;
            continue;
        }
        // An odd number of quotes so far means that the scan is inside a string.
        const bool inside = quotes % 2 == 1;
        // A "]" between quotes belongs to the directory name; only one outside
        // the quotes closes the list.
        if (!inside) {
            if (ch == QLatin1Char(']'))
                break;
            continue;
        }
        // The third quote opens the second string: (3 + 1) / 2 = 2, stored at index 1. An empty
        // string keeps its place, and strings from the fourth on are passed over.
        const int string = (quotes + 1) / 2;
        if (string <= 3)
            dirs[size_t(string - 1)] += ch;
    }
    return dirs;
}

std::array<QString, 3> readList(const LineList &lines)
{
    const QString key = listKey();
    std::array<QString, 3> dirs;
    for (qsizetype i = 0; i < lines.count(); ++i) {
        const QString &line = lines.line(i);
        if (line.contains(key) && isActiveLine(line))
            dirs = listValues(line);
    }
    return dirs;
}

std::optional<int> readExactLine(const LineList &lines, const QStringList &fixedLines, std::optional<int> current)
{
    for (qsizetype i = 0; i < lines.count(); ++i) {
        // Whole lines are compared, so a trailing space or a different indent prevents a match.
        const qsizetype choice = fixedLines.indexOf(lines.line(i));
        if (choice >= 0)
            current = int(choice);
    }
    return current;
}

void rewriteKeyLine(LineList &lines, const QString &key, const QString &value, const QString &suffix)
{
    // Replaces the whole line: indentation, a comment mark and trailing text are lost, and a
    // commented line becomes active.
    const QString replacement = key + value + suffix;
    for (qsizetype i = 0; i < lines.count(); ++i) {
        if (lines.line(i).contains(key))
            lines.setLine(i, replacement);
    }
}

// The prefix only selects lines and is not added, so fixedLine must contain it to be found again
// next time.
void rewriteFixedLine(LineList &lines, const QString &prefix, const QString &fixedLine)
{
    for (qsizetype i = 0; i < lines.count(); ++i) {
        if (lines.line(i).contains(prefix))
            lines.setLine(i, fixedLine);
    }
}

void rewriteQuoted(LineList &lines, const QString &key, const QString &value)
{
    for (qsizetype i = 0; i < lines.count(); ++i) {
        const QString &line = lines.line(i);
        if (!line.contains(key) || !isActiveLine(line))
            continue;
        const qsizetype open = line.indexOf(Quote);
        if (open < 0)
            continue;
        // Text after the old value, such as a comment, is dropped.
        lines.setLine(i, line.left(open + 1) + forwardSlashes(value) + Quote);
        return;
    }
}

void rewriteList(LineList &lines, const std::array<QString, 3> &dirs)
{
    const QString key = listKey();
    for (qsizetype i = 0; i < lines.count(); ++i) {
        const QString &line = lines.line(i);
        if (!line.contains(key) || !isActiveLine(line))
            continue;
        const qsizetype open = line.indexOf(QLatin1Char('['));
        if (open < 0)
            continue;
        // Each directory given is written as a space and the quoted name; with
        // the first one given this is the simulator's own
        // [ "first" "second" "third" ] form.
        QString rebuilt = line.left(open + 1);
        for (const QString &dir : dirs) {
            // Empty entries leave no gap: "a", "" and "c" are written as [ "a" "c" ], and
            // listValues() then reads c as the second directory.
            if (!dir.isEmpty())
                rebuilt += QLatin1Char(' ') + Quote + forwardSlashes(dir) + Quote;
        }
        rebuilt += QLatin1String(" ]");
        lines.setLine(i, rebuilt);
        return;
    }
}

qsizetype findActiveLine(const LineList &lines, const QString &key)
{
    for (qsizetype i = 0; i < lines.count(); ++i) {
        const QString &line = lines.line(i);
        if (line.contains(key) && isActiveLine(line))
            return i;
    }
    return -1;
}

} // namespace ocm::model
