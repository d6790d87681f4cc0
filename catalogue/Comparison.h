// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

class Catalogue;

// The tolerances under which two last-write times count as equal. Both are
// on in every run of the program; tests turn them off to see the rules.
struct TimeRules {
    bool ignoreHourShift = true; // exactly one hour apart (FAT, a clock change)
    bool ignoreSmallDiff = true; // under 3 seconds apart (FAT's two-second steps)
};

// Two file times as the file system gives them (seconds since 1970, UTC),
// each first rounded down to an even second: -1 when a counts as older than
// b, 1 when newer, 0 when equal within the tolerances.
int compareFileTimes(qint64 a, qint64 b, const TimeRules& rules = {});

// How file a stands to its counterpart b.
enum class FileRelation { Older, Equal, Newer, Conflict };

// Files of one size are as a rule copies of one content whose stored times
// drifted (FAT's two-second steps, a shifted time zone): compareFileTimes
// with its tolerances decides. Files of different sizes differ in content,
// so their exact times decide, and the very same time leaves open which
// one is newer: a conflict.
FileRelation compareFiles(qint64 aTime, qint64 aBytes, qint64 bTime, qint64 bBytes,
                          const TimeRules& rules = {});

// Which names of two folders stand for one file.
enum class NameMatch : quint8 {
    // Both folders keep case apart: Notes.txt and notes.txt are two files.
    ExactBytes,
    // A folder on either side ignores case: names differing only in ASCII
    // case pair, where each side has just that one left.
    IgnoreAsciiCase,
};

// Lines up two sorted catalogues fresh from a scan: inserts placeholders so
// that position i on both sides holds the same name (or a name and its
// placeholder), colours the files by their UTC times and sizes
// (compareFiles) and hides equal pairs. Names pair byte-equal first, then
// as match allows. Linear in the two counts.
void compareCatalogues(Catalogue& left, Catalogue& right, NameMatch match,
                       const TimeRules& rules = {});
