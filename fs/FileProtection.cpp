// SPDX-License-Identifier: GPL-3.0-or-later
#include "fs/FileProtection.h"

#include <cerrno>
#include <unistd.h>

bool FileProtection::notStored(int err) {
    return err == EPERM || err == ENOSYS || err == EOPNOTSUPP || err == ENOTSUP || err == EINVAL;
}

int FileProtection::apply(int fd, const struct stat& source, const struct stat* current) {
    struct stat now;
    if (current)
        now = *current;
    else if (::fstat(fd, &now) != 0)
        return errno;
    if (now.st_uid != source.st_uid || now.st_gid != source.st_gid) {
        // Root gives the copy the original's owner; anyone else can at most
        // give it the original's group, when they belong to it.
        const uid_t owner = ::geteuid() == 0 ? source.st_uid : uid_t(-1);
        if (::fchown(fd, owner, source.st_gid) != 0 && !notStored(errno))
            return errno;
        if (::fstat(fd, &now) != 0)
            return errno;
    }
    mode_t mode = source.st_mode & 07777;
    if (now.st_uid != source.st_uid || now.st_gid != source.st_gid)
        mode &= ~mode_t(S_ISUID | S_ISGID);
    // After the owner: changing it clears the set-ID bits. On a share each
    // call waits for the server, so none is made that changes nothing.
    if ((now.st_mode & 07777) != mode && ::fchmod(fd, mode) != 0 && !notStored(errno))
        return errno;
    return 0;
}
