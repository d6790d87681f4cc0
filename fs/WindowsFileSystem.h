// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "fs/FileSystem.h"

#ifdef Q_OS_WIN

// The local disk of Windows, by its long paths (LongPath). Not yet the way
// of the Windows code, which still calls the system where it stands: every
// call here fails with ENOSYS until it is.
class WindowsFileSystem final : public FileSystem {
public:
    Result<std::unique_ptr<FolderHandle>> openFolder(const QByteArray& path,
                                                     FolderUse use) override;
    Result<EntryStatus> statusOf(const QByteArray& path, bool followLink) override;
    Result<QByteArray> readLink(const QByteArray& path) override;
};

#endif
