// SPDX-License-Identifier: GPL-3.0-or-later
#include "fs/CopyTemporary.h"

#include "fs/PosixRename.h"
#include "fs/TemporaryName.h"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr time_t kLockGraceSeconds = 60;
// A fresh marked name that is taken already (by chance) is tried again.
constexpr int kNameTries = 8;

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

CopyTemporary& CopyTemporary::operator=(CopyTemporary&& other) noexcept {
    if (this != &other) {
        close();
        m_fd = other.m_fd;
        m_name = std::move(other.m_name);
        m_times[0] = other.m_times[0];
        m_times[1] = other.m_times[1];
        m_timesError = other.m_timesError;
        other.m_fd = -1;
        other.m_name.clear();
    }
    return *this;
}

CopyTemporary::~CopyTemporary() {
    close();
}

void CopyTemporary::close() {
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

int CopyTemporary::renameNoReplace(int dirFd, const char* from, const char* to) {
    return PosixRename::noReplace(dirFd, from, dirFd, to);
}

bool CopyTemporary::isTemporaryName(const char* name, size_t length) {
    return TemporaryName::matches(name, length);
}

bool CopyTemporary::isTemporaryName(const char* name) {
    return TemporaryName::matches(name);
}

bool CopyTemporary::create(int dirFd, const QByteArray& targetName,
                           const std::function<void()>& beforeNaming) {
    close();
    m_name.clear();
    m_timesError = 0;
    m_fd = ::openat(dirFd, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (m_fd < 0) {
        // Only where the file system has no nameless files is a name needed.
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL && errno != ENOENT)
            return false;
        if (beforeNaming)
            beforeNaming();
        for (int i = 0; i < kNameTries && m_fd < 0; ++i) {
            m_name = TemporaryName::make(targetName);
            m_fd = ::openat(dirFd, m_name.constData(),
                            O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
            if (m_fd < 0 && errno != EEXIST)
                break;
        }
        if (m_fd < 0) {
            m_name.clear();
            return false;
        }
    }
    // Where the file system has no locks the copy goes on unguarded.
    ::flock(m_fd, LOCK_EX | LOCK_NB);
    return true;
}

int CopyTemporary::linkMarked(int dirFd, const QByteArray& target) {
    int err = EEXIST;
    for (int i = 0; i < kNameTries && err == EEXIST; ++i) {
        QByteArray name = TemporaryName::make(target);
        err = PosixRename::linkOpenFile(m_fd, dirFd, name.constData());
        if (err == 0)
            m_name = std::move(name);
    }
    return err;
}

void CopyTemporary::setTimes(const struct timespec (&times)[2]) {
    m_times[0] = times[0];
    m_times[1] = times[1];
}

int CopyTemporary::closeNamed() {
    // Closing reports what only closing does (NFS writes back here).
    const int closeErr = ::close(m_fd) == 0 ? 0 : errno;
    m_fd = -1;
    return closeErr;
}

// Some file systems without nameless files (FAT through FUSE) give a
// renamed file the time of the rename: the times once more, by its new name,
// where they moved.
int CopyTemporary::retime(int dirFd, const QByteArray& target) {
    if (m_times[1].tv_nsec == UTIME_OMIT)
        return 0;
    struct stat st;
    if (::fstatat(dirFd, target.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
        st.st_mtim.tv_sec == m_times[1].tv_sec && st.st_mtim.tv_nsec == m_times[1].tv_nsec)
        return 0;
    return ::utimensat(dirFd, target.constData(), m_times, AT_SYMLINK_NOFOLLOW) == 0 ? 0 : errno;
}

int CopyTemporary::placeNew(int dirFd, const QByteArray& target) {
    int err = 0;
    if (m_name.isEmpty()) {
        err = PosixRename::linkOpenFile(m_fd, dirFd, target.constData());
    } else {
        if (const int closeErr = closeNamed())
            return closeErr;
        err = renameNoReplace(dirFd, m_name.constData(), target.constData());
        if (err == 0) {
            m_name.clear();
            m_timesError = retime(dirFd, target);
        }
    }
    close();
    return err;
}

int CopyTemporary::placeOver(int dirFd, const QByteArray& target) {
    // No call replaces a name with a file that has none: it gets a marked
    // name first, for as long as the two calls take.
    const bool named = !m_name.isEmpty();
    if (!named) {
        if (const int err = linkMarked(dirFd, target)) {
            close();
            return err;
        }
    } else if (const int closeErr = closeNamed()) {
        return closeErr;
    }
    int err = ::renameat(dirFd, m_name.constData(), dirFd, target.constData()) == 0 ? 0 : errno;
    if (err == 0) {
        m_name.clear();
        if (named)
            m_timesError = retime(dirFd, target);
    }
    close();
    return err;
}

void CopyTemporary::discard(int dirFd) {
    if (!m_name.isEmpty() && dirFd >= 0) {
        if (m_fd < 0) {
            // Closed already: the name was given by this copy a moment ago.
            ::unlinkat(dirFd, m_name.constData(), 0);
        } else if (nameIsFile(dirFd, m_name.constData(), m_fd)) {
            ::unlinkat(dirFd, m_name.constData(), 0);
        }
    }
    m_name.clear();
    close();
}

void CopyTemporary::removeAbandoned(int dirFd, bool evenFresh) {
    const int listFd = ::openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listFd < 0)
        return;
    DIR* dir = ::fdopendir(listFd);
    if (!dir) {
        ::close(listFd);
        return;
    }
    const time_t now = ::time(nullptr);
    while (const dirent* e = ::readdir(dir)) {
        if (!isTemporaryName(e->d_name))
            continue;
        const int fd = ::openat(listFd, e->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            // A marked link was left by a link's copy (LinkCopy) killed
            // between making it and renaming it, which takes a moment.
            struct stat st;
            if (errno == ELOOP && ::fstatat(listFd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
                S_ISLNK(st.st_mode) && st.st_ctim.tv_sec <= now - kLockGraceSeconds)
                ::unlinkat(listFd, e->d_name, 0);
            continue;
        }
        struct stat st;
        // Only a lock taken here proves that no copy writes it; the name must
        // still be the file locked, and no other name may share the file.
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1 &&
            (evenFresh || !justCreated(st, now)) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            nameIsFile(listFd, e->d_name, fd))
            ::unlinkat(listFd, e->d_name, 0);
        ::close(fd);
    }
    ::closedir(dir);
}
