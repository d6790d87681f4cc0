// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtTest>

// A test of a POSIX matter (links made by symlink, FIFOs, permission bits,
// mounts) begins with OVN_POSIX_ONLY(why): on Windows it is skipped, and the
// stubs below only let it compile there.
#ifdef Q_OS_WIN
#define OVN_POSIX_ONLY(why) QSKIP(why)
inline int symlink(const char*, const char*) {
    return -1;
}
inline int mkfifo(const char*, int) {
    return -1;
}
#else
#define OVN_POSIX_ONLY(why)                                                                        \
    do {                                                                                           \
    } while (0)
#endif
