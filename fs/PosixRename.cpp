// SPDX-License-Identifier: GPL-3.0-or-later
#include "fs/PosixRename.h"

#ifndef Q_OS_WIN

#include <QSet>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// File systems that refused a rename that never replaces: on a share each
// refusal costs a round trip.
std::mutex noRenameFlagsLock;
QSet<dev_t> noRenameFlags;

bool renameFlagsRefused(int dirFd) {
    struct stat st;
    if (::fstat(dirFd, &st) != 0)
        return false;
    const std::lock_guard<std::mutex> guard(noRenameFlagsLock);
    return noRenameFlags.contains(st.st_dev);
}

void refuseRenameFlags(int dirFd) {
    struct stat st;
    if (::fstat(dirFd, &st) != 0)
        return;
    const std::lock_guard<std::mutex> guard(noRenameFlagsLock);
    noRenameFlags.insert(st.st_dev);
}

} // namespace

int PosixRename::noReplace(int fromDirFd, const char* from, int toDirFd, const char* to) {
    int err = EINVAL;
    if (!renameFlagsRefused(toDirFd)) {
        if (::renameat2(fromDirFd, from, toDirFd, to, RENAME_NOREPLACE) == 0)
            return 0;
        err = errno;
        if (err != EINVAL && err != ENOSYS && err != EOPNOTSUPP)
            return err;
        refuseRenameFlags(toDirFd);
    }
    // File systems without it (NFS, some FUSE): a link refuses an existing
    // name just as well.
    if (::linkat(fromDirFd, from, toDirFd, to, 0) == 0) {
        ::unlinkat(fromDirFd, from, 0);
        return 0;
    }
    err = errno;
    if (err != EPERM && err != EOPNOTSUPP && err != ENOSYS)
        return err;
    // Neither (FAT through FUSE): look, then rename; the gap is one call wide.
    struct stat st;
    if (::fstatat(toDirFd, to, &st, AT_SYMLINK_NOFOLLOW) == 0)
        return EEXIST;
    if (errno != ENOENT)
        return errno;
    return ::renameat(fromDirFd, from, toDirFd, to) == 0 ? 0 : errno;
}

int PosixRename::linkOpenFile(int fd, int dirFd, const char* name) {
    char proc[64];
    std::snprintf(proc, sizeof proc, "/proc/self/fd/%d", fd);
    if (::linkat(AT_FDCWD, proc, dirFd, name, AT_SYMLINK_FOLLOW) == 0)
        return 0;
    const int err = errno;
    if (err != ENOENT || ::access("/proc/self/fd", X_OK) == 0)
        return err;
    return ::linkat(fd, "", dirFd, name, AT_EMPTY_PATH) == 0 ? 0 : errno;
}

#endif
