// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "fs/EntryStatus.h"

#include <QtGlobal>

#ifndef Q_OS_WIN

#include <sys/stat.h>

// An entry's status as the POSIX disk gives it.
inline EntryStatus posixStatus(const struct stat& st) {
    EntryStatus s;
    // Link can come out only when st was read without following links, as by fstatat with
    // AT_SYMLINK_NOFOLLOW.
    if (S_ISREG(st.st_mode))
        s.type = EntryType::File;
    else if (S_ISDIR(st.st_mode))
        s.type = EntryType::Folder;
    else if (S_ISLNK(st.st_mode))
        s.type = EntryType::Link;
    else
        s.type = EntryType::Other;
    s.device = quint64(st.st_dev);
    s.inode = quint64(st.st_ino);
    s.size = qint64(st.st_size);
    // On Linux st_blocks counts units of 512 bytes, whatever the file system's block size: 8 give
    // 4096. A file with holes can have less allocated than its size.
    s.allocated = qint64(st.st_blocks) * 512;
    s.modified = {qint64(st.st_mtim.tv_sec), qint32(st.st_mtim.tv_nsec)};
    s.changed = {qint64(st.st_ctim.tv_sec), qint32(st.st_ctim.tv_nsec)};
    s.accessed = {qint64(st.st_atim.tv_sec), qint32(st.st_atim.tv_nsec)};
    // Keeps the permission, set-ID and sticky bits and drops the type, which s.type holds: 0100644
    // becomes 0644.
    s.mode = quint32(st.st_mode & 07777);
    s.owner = quint32(st.st_uid);
    s.group = quint32(st.st_gid);
    s.links = quint32(st.st_nlink);
    return s;
}

#endif
