// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "fs/FileSystem.h"

#ifndef Q_OS_WIN

// The local disk of Linux: descriptor-relative calls, no link followed
// below an open folder (PosixFolder, PosixFile).
class PosixFileSystem final : public FileSystem {
public:
    Result<std::unique_ptr<FolderHandle>> openFolder(const QByteArray& path,
                                                     FolderUse use) override;
    Result<EntryStatus> statusOf(const QByteArray& path, bool followLink) override;
    Result<QByteArray> readLink(const QByteArray& path) override;
};

#endif
