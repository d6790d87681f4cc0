// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/FolderIdentity.h"

#ifndef Q_OS_WIN
#include "fs/OpenDirectory.h"

#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

std::vector<FolderIdentity> FolderAndAncestors(const QByteArray& path) {
    std::vector<FolderIdentity> chain;
#ifdef Q_OS_WIN
    Q_UNUSED(path);
#else
    int fd = OpenDirectory(path, DirectoryUse::Walk);
    while (fd >= 0) {
        struct stat st;
        if (::fstat(fd, &st) != 0)
            break;
        const FolderIdentity id{quint64(st.st_dev), quint64(st.st_ino)};
        // The root is its own parent.
        if (std::find(chain.begin(), chain.end(), id) != chain.end())
            break;
        chain.push_back(id);
        const int parent = ::openat(fd, "..", OpenFlags(DirectoryUse::Walk));
        ::close(fd);
        fd = parent;
    }
    if (fd >= 0)
        ::close(fd);
#endif
    return chain;
}
