#pragma once

#include <QString>

#include "files/io/fileio.h"

// The streaming edit and search of the catalogue files: the same answers as
// loading the file as a line list (linelist.h) and working line by line, but
// read a window at a time, so that a catalogue of many megabytes is neither
// held nor decoded whole.
namespace ocm::files {

// About how many bytes of a file are read at a time.
inline constexpr qsizetype kLineWindow = qsizetype(1) << 18;

// The file at `path` as the writer takes it, with every `from` in its lines
// replaced by `to` (left to right, not overlapping): the bytes that loading
// it as a line list, replacing line by line and saving would give, but read
// and written a window of about `window` bytes at a time, with only the lines
// that change decoded. Neither text may hold a line break. The file is opened
// at once (throws FileError; `waits` hears of a wait for another program that
// holds it); the producer throws FileError when reading fails.
Producer replaceInLines(const QString &path, const QString &from, const QString &to, qsizetype window = kLineWindow,
                        WaitObserver *waits = nullptr);

// Whether a line of the file at `path` holds `text` (which holds no line
// break), as loading it as a line list and searching line by line would find;
// read a window of about `window` bytes at a time, and only as far as the
// first line that holds it. Throws FileError as reading does.
bool linesContain(const QString &path, const QString &text, qsizetype window = kLineWindow);

} // namespace ocm::files
