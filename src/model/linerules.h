#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

#include "files/text/linelist.h"

// The rules by which lines of a configuration file are found, read and
// rewritten. Keys are fixed texts with exact spaces, compared case-sensitively;
// lines are replaced whole and never inserted or deleted.
namespace ocm::model {

using files::LineList;

// A line is active when its first character is not "#".
bool isActiveLine(const QString &line);

// Digits rule: every ASCII digit from where `key` begins to the end of every
// line containing it, collected across all such lines. No active-line test.
QString readDigits(const LineList &lines, const QString &key);

// Column rule: from column `column` (1-based, counted from the line's start)
// to the end of every line containing `key`, optionally stopping at the first
// "." from that column on; collected across lines. No active-line test.
QString readColumn(const LineList &lines, const QString &key, int column, bool stopAtDot);

// Quoted rule: the text between the first two double quotes of the last
// active line containing `key`; empty without such a line.
QString readQuoted(const LineList &lines, const QString &key);

// List rule over the ExtrasDirectories line: the first three quoted strings
// after the first "[" of the last active line containing the list key.
std::array<QString, 3> readList(const LineList &lines);

// Exact-line rule: the index in `fixedLines` of the last line that equals one
// of them; `current` when no line does.
std::optional<int> readExactLine(const LineList &lines, const QStringList &fixedLines,
                                 std::optional<int> current = std::nullopt);

// Key-line rewrite: every line containing `key` becomes key + value + suffix.
void rewriteKeyLine(LineList &lines, const QString &key, const QString &value, const QString &suffix = {});

// Fixed-line rewrite: every line containing `prefix` becomes `fixedLine`.
void rewriteFixedLine(LineList &lines, const QString &prefix, const QString &fixedLine);

// Quoted rewrite: the first active line containing `key` and a double quote
// keeps its text through that quote, then `value` (backslashes made forward
// slashes) and a closing quote.
void rewriteQuoted(LineList &lines, const QString &key, const QString &value);

// List rewrite of the first active line containing the list key and "[".
void rewriteList(LineList &lines, const std::array<QString, 3> &dirs);

// Index of the first active line containing `key`; -1 when there is none.
qsizetype findActiveLine(const LineList &lines, const QString &key);

// The quoted value of one line: after its first double quote up to the next
// one, or to the end of the line when the closing quote is missing; empty
// without any double quote.
QString quotedValue(const QString &line);

// The three directories of one list line, as the list rule reads them.
std::array<QString, 3> listValues(const QString &line);

} // namespace ocm::model
