// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/ServerFileSystem.h"

#ifndef Q_OS_WIN
#include <sys/sysmacros.h>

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

bool onServerFileSystem(const QByteArray& path, FileSystem& fileSystem) {
#ifdef Q_OS_WIN
    // The listing brings every entry's data; nothing is asked per entry.
    Q_UNUSED(path);
    Q_UNUSED(fileSystem);
    return false;
#else
    const Result<std::unique_ptr<FolderHandle>> folder =
        fileSystem.openFolder(path, FolderUse::Walk);
    if (!folder)
        return false;
    const qint64 type = folder.value()->fileSystemType().valueOr(0);
    if (!waitsOnServer((unsigned long)(type)))
        return false;
    if ((type & 0xFFFFFFFF) != 0x65735546)
        return true;
    // FUSE on a block device (exFAT, NTFS through ntfs-3g on a USB disk)
    // carries the device's number; a share's FUSE mount an anonymous one.
    const Result<EntryStatus> st = folder.value()->status();
    return !st || major(dev_t(st->device)) == 0;
#endif
}
