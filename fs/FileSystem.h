// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/Result.h"
#include "fs/EntryStatus.h"
#include "fs/FileHandle.h"
#include "fs/FileTime.h"
#include "fs/FolderHandle.h"

#include <QByteArray>
#include <memory>

// The one way of the domain to the disk. Everything below a path the user
// gave is reached from open folders (FolderHandle), name by name, so that a
// link or a swapped folder below a root leads nowhere else; only the roots
// themselves and what the user names are opened by their paths.
//
// PosixFileSystem is the local disk of Linux, WindowsFileSystem that of
// Windows, MemoryFileSystem a disk in memory for tests, which can be slow,
// ignore case, lack hard links or modes, and fail a chosen call.
class FileSystem {
public:
    virtual ~FileSystem() = default;

    // The folder at path (absolute, or relative to the working folder),
    // links on the way followed (the root may well be a link), also where
    // the path is longer than the system allows for one call.
    virtual Result<std::unique_ptr<FolderHandle>> openFolder(const QByteArray& path,
                                                             FolderUse use = FolderUse::List) = 0;
    // The entry at path by itself (the last name not followed), or, with
    // followLink, what a link there leads to (a root the user gave).
    virtual Result<EntryStatus> statusOf(const QByteArray& path, bool followLink = false) = 0;
    // The text of the link at path.
    virtual Result<QByteArray> readLink(const QByteArray& path) = 0;

    // The disk of the system the program runs on.
    static FileSystem& local();

protected:
    FileSystem() = default;
};
