// SPDX-License-Identifier: GPL-3.0-or-later
#include "fs/FolderBeneath.h"

#ifndef Q_OS_WIN

#include <QList>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <linux/openat2.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

constexpr int kFixedFlags = O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// -1 with errno ENOSYS where the kernel (before 5.6) or a sandbox lacks it.
int openat2Beneath(int rootFd, const QByteArray& relative, int flags) {
#ifdef SYS_openat2
    struct open_how how {};
    how.flags = quint64(flags | kFixedFlags);
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
    return int(::syscall(SYS_openat2, rootFd, relative.constData(), &how, sizeof how));
#else
    errno = ENOSYS;
    return -1;
#endif
}

// One name at a time, each opened relative to the folder before it.
int walk(int rootFd, const QByteArray& relative, int flags) {
    const QList<QByteArray> names = relative.split('/');
    int at = rootFd;
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QByteArray& name = names[i];
        if (name.isEmpty())
            continue;
        const bool last =
            i == names.size() - 1 || std::all_of(names.begin() + i + 1, names.end(),
                                                 [](const QByteArray& n) { return n.isEmpty(); });
        // Passing through needs no right to read a folder, as a lookup needs none.
        const int fd = ::openat(at, name.constData(), (last ? flags : O_PATH) | kFixedFlags);
        const int err = errno;
        if (at != rootFd)
            ::close(at);
        if (fd < 0) {
            errno = err;
            return -1;
        }
        at = fd;
    }
    if (at == rootFd)
        return ::openat(rootFd, ".", flags | kFixedFlags);
    return at;
}

} // namespace

bool FolderBeneath::staysBeneath(const QByteArray& relative) {
    if (relative.startsWith('/'))
        return false;
    for (const QByteArray& name : relative.split('/'))
        if (name == "." || name == "..")
            return false;
    return true;
}

int FolderBeneath::open(int rootFd, const QByteArray& relative, int flags) {
    if (!staysBeneath(relative)) {
        errno = EINVAL;
        return -1;
    }
    if (relative.isEmpty())
        return ::openat(rootFd, ".", flags | kFixedFlags);
    const int fd = openat2Beneath(rootFd, relative, flags);
    // EAGAIN: the kernel asks to retry, and the walk does the same safely.
    if (fd >= 0 || (errno != ENOSYS && errno != EPERM && errno != ENAMETOOLONG && errno != EAGAIN))
        return fd;
    return walk(rootFd, relative, flags);
}

void FolderBeneath::split(const QByteArray& relative, QByteArray* folder, QByteArray* name) {
    const qsizetype slash = relative.lastIndexOf('/');
    *folder = slash < 0 ? QByteArray() : relative.left(slash);
    *name = relative.mid(slash + 1);
}

#endif
