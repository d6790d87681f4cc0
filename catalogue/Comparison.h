#pragma once

#include <QtGlobal>
#include <atomic>

class Catalogue;

// Date tolerances of the comparison; every catalogue construction turns
// both on, and nothing turns them off. Atomic: collections are made on
// the threads that read ahead too.
extern std::atomic<bool> IgnoreHourShift; // one hour apart counts as equal (DST, FAT)
extern std::atomic<bool> IgnoreSmallDiff; // under 3 seconds apart counts as equal

// -1 when a counts as older than b, 1 when newer, 0 when equal within the
// tolerances. Times are TDateTime values (days). The comparison of two
// catalogues uses compareFileTimes: local times jump at a change of
// daylight-saving time.
qint64 compareDates(double a, double b);

// The same rules on file times as the file system gives them (seconds since
// 1970, UTC), each first rounded down to an even second as catalogue times
// are: -1 when a counts as older than b, 1 when newer, 0 when equal.
int compareFileTimes(qint64 a, qint64 b);

// Lines up two sorted catalogues fresh from a scan: inserts placeholders so
// that position i on both sides holds the same name (or a name and its
// placeholder), colours the files by their UTC times (compareFileTimes) and
// hides equal pairs. Names pair byte-equal first; names differing only in
// ASCII case pair only where each side has just that one left. Linear in
// the two counts.
void compareCatalogues(Catalogue& left, Catalogue& right);
