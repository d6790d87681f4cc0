// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

#ifdef Q_OS_WIN
// The same for Windows, from what its listing and GetFileAttributesEx both
// tell: the last-write and creation times to their 100 ns steps.
inline quint32 FileFingerprint(quint64 writtenTicks, quint64 createdTicks) {
    quint64 h = 0xcbf29ce484222325ULL;
    for (const quint64 v : {writtenTicks, createdTicks}) {
        h ^= v;
        h *= 0x100000001b3ULL;
        h ^= h >> 29;
    }
    const quint32 folded = quint32(h ^ (h >> 32));
    return folded ? folded : 1;
}
#else
#include "fs/EntryStatus.h"

#include <sys/stat.h>

// A short digest of what changes whenever a file is written, replaced or
// touched, beyond its size and its time in seconds: its inode, its change
// time and the fraction of its modification time. A copy compares it with
// the one the search saw to learn that a target was edited in between,
// even within the tolerances of the comparison. Never 0, which stands for
// "not known".
inline quint32 FileFingerprint(quint64 inode, qint64 changedSeconds, qint32 changedNanoseconds,
                               qint32 modifiedNanoseconds) {
    quint64 h = 0xcbf29ce484222325ULL;
    for (const quint64 v : {inode, quint64(changedSeconds), quint64(changedNanoseconds),
                            quint64(modifiedNanoseconds)}) {
        h ^= v;
        h *= 0x100000001b3ULL;
        h ^= h >> 29;
    }
    const quint32 folded = quint32(h ^ (h >> 32));
    return folded ? folded : 1;
}

inline quint32 FileFingerprint(const struct stat& st) {
    return FileFingerprint(quint64(st.st_ino), qint64(st.st_ctim.tv_sec),
                           qint32(st.st_ctim.tv_nsec), qint32(st.st_mtim.tv_nsec));
}

// The same, as the file-system layer gives the status.
inline quint32 FileFingerprint(const EntryStatus& st) {
    return FileFingerprint(st.inode, st.changed.seconds, st.changed.nanoseconds,
                           st.modified.nanoseconds);
}
#endif
