// SPDX-License-Identifier: GPL-3.0-or-later
#include "fileops/VersionsFolder.h"

#ifndef Q_OS_WIN

#include "fs/FdCloser.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Bounds the names tried: the plain one, then "_2" up to "_1000".
constexpr int kTries = 1000;

// mkdir -p for the folder the user named; its own path may hold links.
int makePath(const QByteArray& path) {
    // Starting at 1 skips the leading slash: "/a/b/c" makes "/a" and "/a/b" here, "/a/b/c" below.
    // Errors go unread, since a missing parent makes the last mkdir fail too.
    for (qsizetype at = path.indexOf('/', 1); at != -1; at = path.indexOf('/', at + 1))
        ::mkdir(path.left(at).constData(), 0700);
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return errno;
    return 0;
}

} // namespace

VersionsFolder::~VersionsFolder() {
    // The descriptor open() hands out belongs to this object and is invalid once it is gone.
    if (m_fd >= 0)
        ::close(m_fd);
}

QByteArray VersionsFolder::path() const {
    const std::lock_guard<std::mutex> guard(m_lock);
    return m_made;
}

int VersionsFolder::open() {
    const std::lock_guard<std::mutex> guard(m_lock);
    // The first outcome is final: later calls get the same descriptor, or the same error without
    // another try.
    if (m_fd >= 0 || m_error) {
        errno = m_error;
        return m_fd;
    }
    const qsizetype slash = m_path.lastIndexOf('/');
    // "/x" has its slash at 0, so its parent is "/" rather than an empty path.
    const QByteArray parent = slash <= 0 ? QByteArrayLiteral("/") : m_path.left(slash);
    const QByteArray name = m_path.mid(slash + 1);
    int err = makePath(parent);
    const int parentFd = err ? -1 : ::open(parent.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parentFd < 0)
        err = err ? err : errno;
    const FdCloser closer(parentFd);
    for (int n = 1; parentFd >= 0 && n <= kTries; ++n) {
        const QByteArray candidate = n == 1 ? name : name + '_' + QByteArray::number(n);
        if (::mkdirat(parentFd, candidate.constData(), 0700) != 0) {
            err = errno;
            // Only a taken name leads to the next; another mkdirat error ends the search.
            if (err == EEXIST)
                continue;
            break;
        }
        // Made just now, for us alone: whatever stands there in its place
        // (a link, another user's folder) is not taken.
        const int fd = ::openat(parentFd, candidate.constData(),
                                O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        struct stat st;
        if (fd < 0 || ::fstat(fd, &st) != 0 || st.st_uid != ::geteuid() ||
            (st.st_mode & 077) != 0) {
            err = fd < 0 ? errno : EEXIST;
            if (fd >= 0)
                ::close(fd);
            continue;
        }
        m_fd = fd;
        m_made = parent + (parent.endsWith('/') ? "" : "/") + candidate;
        return m_fd;
    }
    // Never 0, because a nonzero m_error is what marks a failed first call.
    m_error = err ? err : EEXIST;
    errno = m_error;
    return -1;
}

#endif
