// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

// The file system a side's root lies on, so that the folders below it on the
// same device need not ask for it again.
struct RootFileSystem {
    quint64 dev = 0;
    qint64 type = 0; // statfs's f_type; 0: not known
};

// Whether the open folder fd, on device dev, takes names differing only in
// case for one name: its file system ignores case (vfat, exfat, ntfs,
// cifs/smb), or it is a folder with the casefold flag on a file system that
// has one (ext4, f2fs, tmpfs). Always on Windows. type gets the
// file system's type, taken from root when the device is root's.
bool FolderIgnoresCase(int fd, quint64 dev, const RootFileSystem& root, qint64& type);
