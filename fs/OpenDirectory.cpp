// SPDX-License-Identifier: GPL-3.0-or-later
#include "fs/OpenDirectory.h"

#ifndef Q_OS_WIN

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <unistd.h>

int openFlags(DirectoryUse use) {
#ifdef O_PATH
    // Walking needs no right to read the folder, as a path lookup needs none.
    if (use == DirectoryUse::Walk)
        return O_PATH | O_DIRECTORY | O_CLOEXEC;
#endif
    return O_RDONLY | O_DIRECTORY | O_CLOEXEC;
}

int openDirectory(const QByteArray& path, DirectoryUse use) {
    if (path.size() < PATH_MAX)
        return ::open(path.constData(), openFlags(use));
    return openDirectoryAt(AT_FDCWD, path, use);
}

int openDirectoryAt(int dirFd, const QByteArray& path, DirectoryUse use) {
    if (path.size() < PATH_MAX)
        return ::openat(dirFd, path.constData(), openFlags(use));
    int at = dirFd;
    qsizetype pos = 0;
    // Trailing separators would make an empty last piece.
    qsizetype n = path.size();
    while (n > 1 && path[n - 1] == '/')
        --n;
    while (pos < n) {
        qsizetype end = n;
        if (n - pos >= PATH_MAX) {
            // Cut at the last separator within reach; names are far
            // shorter than PATH_MAX, so there always is one.
            end = path.lastIndexOf('/', pos + PATH_MAX - 1);
            if (end < pos) {
                if (at != dirFd)
                    ::close(at);
                errno = ENAMETOOLONG;
                return -1;
            }
            if (end == pos) {
                ++pos; // a doubled separator
                continue;
            }
        }
        // The leading "/" of an absolute path stays with the first piece.
        const QByteArray piece = path.mid(pos, end - pos);
        const int fd =
            ::openat(at, piece.constData(), openFlags(end == n ? use : DirectoryUse::Walk));
        const int err = errno;
        if (at != dirFd)
            ::close(at);
        if (fd < 0) {
            errno = err;
            return -1;
        }
        at = fd;
        pos = end + 1;
    }
    if (at == dirFd) {
        if (dirFd != AT_FDCWD)
            return ::openat(dirFd, ".", openFlags(use));
        errno = ENOENT;
        return -1;
    }
    return at;
}

#endif
