// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

#ifndef Q_OS_WIN

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>

// True when fd lies on a FUSE file system (exFAT or NTFS of a USB disk,
// sshfs, ...): there a flush of the whole file system (syncfs) never
// reaches the disk, the flush of a file does.
inline bool onFuseFileSystem(int fd) {
    struct statfs fs;
    return ::fstatfs(fd, &fs) == 0 && (fs.f_type & 0xFFFFFFFFUL) == 0x65735546;
}

// Gives the folder name of dirFd ("." for dirFd itself) the modification
// time mtime, its access time left as it is where the file system allows:
// exFAT through FUSE ignores a modification time set alone, and there the
// access time is set too. A folder that shows no time at all (the top of
// FAT through fusefat, which fails on a try to give it one) is left alone.
inline void SetFolderTime(int dirFd, const char* name, const struct timespec& atime,
                          const struct timespec& mtime) {
    const struct timespec alone[2] = {{0, UTIME_OMIT}, mtime};
    struct stat st;
    if (::fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0 ||
        (st.st_mtim.tv_sec == 0 && st.st_mtim.tv_nsec == 0))
        return;
    if (::utimensat(dirFd, name, alone, AT_SYMLINK_NOFOLLOW) != 0 ||
        (::fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
         st.st_mtim.tv_sec == mtime.tv_sec && st.st_mtim.tv_nsec == mtime.tv_nsec))
        return;
    const struct timespec both[2] = {atime, mtime};
    ::utimensat(dirFd, name, both, AT_SYMLINK_NOFOLLOW);
}

#endif
