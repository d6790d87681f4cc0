// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "fs/FileTime.h"

#include <QtGlobal>

class Catalogue;

// The step a time was stored in, as far as its value tells: the largest
// power of ten of nanoseconds (up to a second) that divides it, and two
// seconds for an even second. A disk that keeps coarse times gives only
// such values (FAT: even seconds; HFS+, exFAT through FUSE, sshfs: whole
// seconds; exFAT: 10 ms; NTFS and SMB: 100 ns), so the step of a time is
// never finer than the step of its disk.
qint64 timeStepNs(FileTime t);

// Two file times as the file system gives them (seconds since 1970, UTC),
// each first rounded down to an even second: -1 when a counts as older than
// b, 1 when newer, 0 when equal within the tolerances.
int compareFileTimes(qint64 a, qint64 b, const TimeRules& rules = {});
// The same for times with their fractions. Where either time is a whole
// second (its disk may keep no more), the rule above holds. Where both
// carry a fraction, they are compared as exactly as the coarser of the two
// was stored: equal only when less than its step apart (or an hour and
// less than that step, for a shifted clock), so an edit a moment after a
// backup is newer.
int compareFileTimes(FileTime a, FileTime b, const TimeRules& rules = {});

// How file a stands to its counterpart b.
enum class FileRelation { Older, Equal, Newer, Conflict };

// Files of one size are as a rule copies of one content whose stored times
// drifted (FAT's two-second steps, a shifted time zone): compareFileTimes
// with its tolerances decides. Files of different sizes differ in content,
// so their exact times decide (to the second where either is a whole
// second, else to the coarser step of the two), and the very same time
// leaves open which one is newer: a conflict.
FileRelation compareFiles(FileTime aTime, qint64 aBytes, FileTime bTime, qint64 bBytes,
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
