// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/ServerFileSystem.h"

#ifndef Q_OS_WIN
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/vfs.h>

namespace {

bool waitsOnServer(unsigned long type) {
    switch (type & 0xFFFFFFFFUL) {
    case 0x6969:     // NFS
    case 0x517B:     // SMB
    case 0xFF534D42: // CIFS
    case 0xFE534D42: // SMB2
    case 0x65735546: // FUSE
    case 0x5346414F: // AFS
    case 0x6B414653: // kAFS
    case 0x01021997: // 9P
    case 0x00C36400: // Ceph
    case 0x73757245: // Coda
    case 0x0BD00BD0: // Lustre
    case 0x47504653: // GPFS
        return true;
    default:
        return false;
    }
}

} // namespace
#endif

bool onServerFileSystem(const QByteArray& path) {
#ifdef Q_OS_WIN
    // The listing brings every entry's data; nothing is asked per entry.
    Q_UNUSED(path);
    return false;
#else
    struct statfs fs;
    if (::statfs(path.constData(), &fs) != 0 || !waitsOnServer((unsigned long)(fs.f_type)))
        return false;
    if ((fs.f_type & 0xFFFFFFFFUL) != 0x65735546)
        return true;
    // FUSE on a block device (exFAT, NTFS through ntfs-3g on a USB disk)
    // carries the device's number; a share's FUSE mount an anonymous one.
    struct stat st;
    return ::stat(path.constData(), &st) != 0 || major(st.st_dev) == 0;
#endif
}
