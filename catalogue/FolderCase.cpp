// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/FolderCase.h"

#ifdef Q_OS_LINUX
#include <sys/ioctl.h>
#include <sys/vfs.h>

namespace {

// statfs's f_type values (linux/magic.h, some of them newer than the
// headers of an older system).
constexpr qint64 MsdosMagic = 0x4d44; // vfat, msdos
constexpr qint64 ExfatMagic = 0x2011BAB0;
constexpr qint64 NtfsMagic = 0x5346544e;  // ntfs
constexpr qint64 Ntfs3Magic = 0x7366746e; // ntfs3
constexpr qint64 SmbMagic = 0x517B;
constexpr qint64 CifsMagic = 0xFF534D42;
constexpr qint64 Smb2Magic = 0xFE534D42;
constexpr qint64 Ext4Magic = 0xEF53; // ext2, ext3 and ext4
constexpr qint64 F2fsMagic = 0xF2F52010;
constexpr qint64 TmpfsMagic = 0x01021994;

// FS_IOC_GETFLAGS and FS_CASEFOLD_FL of linux/fs.h; the kernel reads an int.
constexpr unsigned long GetFlags = _IOR('f', 1, long);
constexpr int CasefoldFlag = 0x40000000;

} // namespace

bool FolderIgnoresCase(int fd, quint64 dev, const RootFileSystem& root, qint64& type) {
    type = 0;
    if (root.type != 0 && dev == root.dev) {
        type = root.type;
    } else {
        struct statfs fs;
        if (::fstatfs(fd, &fs) != 0)
            return false;
        type = qint64(quint32(fs.f_type));
    }
    switch (type) {
    case MsdosMagic:
    case ExfatMagic:
    case NtfsMagic:
    case Ntfs3Magic:
    case SmbMagic:
    case CifsMagic:
    case Smb2Magic:
        return true;
    case Ext4Magic:
    case F2fsMagic:
    case TmpfsMagic: {
        // Per folder: the flag is set on an empty folder and inherited below.
        int flags = 0;
        return ::ioctl(fd, GetFlags, &flags) == 0 && (flags & CasefoldFlag) != 0;
    }
    default:
        // NFS, FUSE, HFS+ and the rest: case is kept apart as a rule, or it
        // depends on how the volume was made. Where it is not kept apart, a
        // copy still never lands on a file it did not expect.
        return false;
    }
}

#else

bool FolderIgnoresCase(int, quint64, const RootFileSystem&, qint64& type) {
    type = 0;
#ifdef Q_OS_WIN
    return true;
#else
    return false;
#endif
}

#endif
