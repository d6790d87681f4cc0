// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/RootFolder.h"

#ifndef Q_OS_WIN
#include "fs/OpenDirectory.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

RootFolder::RootFolder(QByteArray path) : m_path(std::move(path)) {}

RootFolder::~RootFolder() {
    release();
}

void RootFolder::release() {
#ifndef Q_OS_WIN
    const std::lock_guard lock(m_lock);
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
#endif
}

#ifdef Q_OS_WIN

int RootFolder::openRoot() {
    return ENOSYS;
}

int RootFolder::openFolder(const QByteArray&) {
    errno = ENOSYS;
    return -1;
}

#else

int RootFolder::openRoot() {
    if (m_fd >= 0)
        return 0;
    const int fd = OpenDirectory(m_path, DirectoryUse::Walk);
    if (fd < 0)
        return errno;
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        const int err = errno;
        ::close(fd);
        return err;
    }
    const FolderIdentity id{quint64(st.st_dev), quint64(st.st_ino)};
    if (m_seen && id != m_id) {
        ::close(fd);
        return ESTALE;
    }
    m_seen = true;
    m_id = id;
    m_fd = fd;
    return 0;
}

int RootFolder::openFolder(const QByteArray& path) {
    if (!path.startsWith(m_path)) {
        errno = EINVAL;
        return -1;
    }
    int root = -1;
    {
        const std::lock_guard lock(m_lock);
        if (const int err = openRoot()) {
            errno = err;
            return -1;
        }
        root = m_fd;
        // Below, the descriptor must outlive a release() on another thread.
        root = ::fcntl(root, F_DUPFD_CLOEXEC, 0);
        if (root < 0)
            return -1;
    }
    qsizetype n = m_path.size();
    if (!m_path.endsWith('/'))
        ++n;
    QByteArray relative = path.size() > n ? path.mid(n) : QByteArray();
    while (relative.endsWith('/'))
        relative.chop(1);
    const int fd = OpenDirectoryAt(root, relative.isEmpty() ? QByteArrayLiteral(".") : relative);
    const int err = errno;
    ::close(root);
    errno = err;
    return fd;
}

#endif
