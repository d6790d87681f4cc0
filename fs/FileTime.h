// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

// A last write as the file system keeps it: seconds since 1970 (UTC) and
// the nanoseconds within that second.
struct FileTime {
    qint64 seconds = 0;
    qint32 nanoseconds = 0; // 0 .. 999,999,999
    bool operator==(const FileTime&) const = default;
};

// The tolerances under which two last-write times count as equal. Both are
// on in every run of the program; tests turn them off to see the rules.
// The comparison and the copy's last look before a replace apply the same
// ones, so a target the search took for older is not refused as newer.
struct TimeRules {
    bool ignoreHourShift = true; // exactly one hour apart (FAT, a clock change)
    bool ignoreSmallDiff = true; // under 3 seconds apart (FAT's two-second steps)
};
