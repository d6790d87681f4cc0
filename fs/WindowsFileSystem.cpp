// SPDX-License-Identifier: GPL-3.0-or-later
#include "fs/WindowsFileSystem.h"

#ifdef Q_OS_WIN

#include <cerrno>

// Provides the one file system object shared by all callers, built at the first call. Its
// operations touch no disk and answer ENOSYS with the path they were given.
FileSystem& FileSystem::local() {
    static WindowsFileSystem disk;
    return disk;
}

Result<std::unique_ptr<FolderHandle>> WindowsFileSystem::openFolder(const QByteArray& path,
                                                                    FolderUse) {
    return Error::fromCode(ENOSYS, path);
}

Result<EntryStatus> WindowsFileSystem::statusOf(const QByteArray& path, bool) {
    return Error::fromCode(ENOSYS, path);
}

Result<QByteArray> WindowsFileSystem::readLink(const QByteArray& path) {
    return Error::fromCode(ENOSYS, path);
}

#endif
