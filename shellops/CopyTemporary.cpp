// SPDX-License-Identifier: GPL-3.0-or-later
#include "shellops/CopyTemporary.h"

#include "catalogue/TemporaryName.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The whole name must still fit into one file name.
constexpr qsizetype kMaxBase = 255 - 1 - TemporaryName::MarkLength - TemporaryName::RandomLength;
constexpr time_t kLockGraceSeconds = 60;

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// True when name in dirFd still is the file open as fd.
bool nameIsFile(int dirFd, const char* name, int fd) {
    struct stat byName, byFd;
    return ::fstatat(dirFd, name, &byName, AT_SYMLINK_NOFOLLOW) == 0 && ::fstat(fd, &byFd) == 0 &&
           sameFile(byName, byFd);
}

// An empty temporary made a moment ago may belong to a copy that has not
// taken its lock yet.
bool justCreated(const struct stat& st, time_t now) {
    return st.st_size == 0 && st.st_ctim.tv_sec > now - kLockGraceSeconds;
}

} // namespace

bool CopyTemporary::isTemporaryName(const char* name, size_t length) {
    return TemporaryName::matches(name, length);
}

bool CopyTemporary::isTemporaryName(const char* name) {
    return TemporaryName::matches(name);
}

int CopyTemporary::create(const QByteArray& folder, const QByteArray& targetName,
                          QByteArray* path) {
    *path = folder;
    if (!path->endsWith('/'))
        *path += '/';
    const qsizetype slash = targetName.lastIndexOf('/');
    *path += '.' + targetName.mid(slash + 1).left(kMaxBase) + TemporaryName::Mark +
             QByteArray(qsizetype(TemporaryName::RandomLength), 'X');
    const int fd = ::mkostemp(path->data(), O_CLOEXEC);
    // Where the file system has no locks the copy goes on unguarded.
    if (fd >= 0)
        ::flock(fd, LOCK_EX | LOCK_NB);
    return fd;
}

void CopyTemporary::removeAbandoned(const QByteArray& folder) {
    DIR* dir = ::opendir(folder.constData());
    if (!dir)
        return;
    const int dirFd = ::dirfd(dir);
    const time_t now = ::time(nullptr);
    while (const dirent* e = ::readdir(dir)) {
        if (!isTemporaryName(e->d_name))
            continue;
        const int fd = ::openat(dirFd, e->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st;
        // Only a lock taken here proves that no copy writes it; the name must
        // still be the file locked.
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && !justCreated(st, now) &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0 && nameIsFile(dirFd, e->d_name, fd))
            ::unlinkat(dirFd, e->d_name, 0);
        ::close(fd);
    }
    ::closedir(dir);
}
