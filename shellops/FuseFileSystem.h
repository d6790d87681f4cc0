// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

#ifndef Q_OS_WIN

#include <sys/vfs.h>

// True when fd lies on a FUSE file system (exFAT or NTFS of a USB disk,
// sshfs, ...): there a flush of the whole file system (syncfs) never
// reaches the disk, the flush of a file does.
inline bool OnFuseFileSystem(int fd) {
    struct statfs fs;
    return ::fstatfs(fd, &fs) == 0 && (fs.f_type & 0xFFFFFFFFUL) == 0x65735546;
}

#endif
