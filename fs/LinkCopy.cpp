// SPDX-License-Identifier: GPL-3.0-or-later
#include "fs/LinkCopy.h"

#ifndef Q_OS_WIN

#include "fs/CopyTemporary.h"
#include "fs/TemporaryName.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// A fresh marked name that is taken already (by chance) is tried again.
constexpr int kNameTries = 8;

} // namespace

void LinkCopy::take(QByteArray text, const struct stat& st) {
    m_text = std::move(text);
    m_times[0] = st.st_atim;
    m_times[1] = st.st_mtim;
    m_owner = st.st_uid;
    m_group = st.st_gid;
}

bool LinkCopy::notHeld(int error) {
    // vfat answers EPERM, exFAT through FUSE ENOSYS.
    return error == EPERM || error == ENOSYS || error == EOPNOTSUPP || error == ENOTSUP;
}

int LinkCopy::create(int dirFd, const QByteArray& targetName) {
    int err = EEXIST;
    for (int i = 0; i < kNameTries && err == EEXIST; ++i) {
        m_name = TemporaryName::make(targetName);
        err = ::symlinkat(m_text.constData(), dirFd, m_name.constData()) == 0 ? 0 : errno;
    }
    if (err != 0) {
        m_name.clear();
        return err;
    }
    // Its own times, so that it compares as the source link does; run as
    // root, its owner too. A file system that keeps neither for a link still
    // holds the link.
    ::utimensat(dirFd, m_name.constData(), m_times, AT_SYMLINK_NOFOLLOW);
    if (::geteuid() == 0)
        ::fchownat(dirFd, m_name.constData(), m_owner, m_group, AT_SYMLINK_NOFOLLOW);
    return 0;
}

int LinkCopy::placed(int dirFd, int error) {
    if (error != 0)
        discard(dirFd);
    m_name.clear();
    return error;
}

int LinkCopy::placeNew(int dirFd, const QByteArray& target) {
    return placed(dirFd,
                  CopyTemporary::renameNoReplace(dirFd, m_name.constData(), target.constData()));
}

int LinkCopy::placeOver(int dirFd, const QByteArray& target) {
    return placed(
        dirFd, ::renameat(dirFd, m_name.constData(), dirFd, target.constData()) == 0 ? 0 : errno);
}

void LinkCopy::discard(int dirFd) {
    if (!m_name.isEmpty() && dirFd >= 0)
        ::unlinkat(dirFd, m_name.constData(), 0);
    m_name.clear();
}

#endif
