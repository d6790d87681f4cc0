// SPDX-License-Identifier: GPL-3.0-or-later
#include "fs/WindowsFileSystem.h"

#ifdef Q_OS_WIN

#include "fs/WindowsCalls.h"
#include "fs/WindowsFolder.h"

#include <cerrno>

FileSystem& FileSystem::local() {
    static WindowsFileSystem disk;
    return disk;
}

Result<std::unique_ptr<FolderHandle>> WindowsFileSystem::openFolder(const QByteArray& path,
                                                                    FolderUse use) {
    const ACCESS_MASK access =
        FILE_TRAVERSE | FILE_READ_ATTRIBUTES | (use == FolderUse::List ? FILE_LIST_DIRECTORY : 0);
    Result<HANDLE> h = WindowsCalls::openPath(path, access, true);
    if (!h)
        return h.error();
    WindowsCalls::OwnedHandle held(*h);
    Result<EntryStatus> s = WindowsCalls::statusOf(held.get(), path);
    if (!s)
        return s.error();
    if (!s->isFolder())
        return WindowsCalls::refusal(ENOTDIR, path);
    QByteArray native = path;
    native.replace('/', '\\');
    return std::unique_ptr<FolderHandle>(std::make_unique<WindowsFolder>(held.release(), native));
}

Result<EntryStatus> WindowsFileSystem::statusOf(const QByteArray& path, bool followLink) {
    Result<HANDLE> h = WindowsCalls::openPath(path, FILE_READ_ATTRIBUTES, followLink);
    if (!h)
        return h.error();
    const WindowsCalls::OwnedHandle held(*h);
    return WindowsCalls::statusOf(held.get(), path);
}

Result<QByteArray> WindowsFileSystem::readLink(const QByteArray& path) {
    Result<HANDLE> h = WindowsCalls::openPath(path, FILE_READ_ATTRIBUTES, false);
    if (!h)
        return h.error();
    const WindowsCalls::OwnedHandle held(*h);
    return WindowsCalls::linkTextOf(held.get(), path);
}

#endif
