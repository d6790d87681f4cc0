// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "fs/FileSystem.h"

#ifdef Q_OS_WIN

// The local disk of Windows: wide calls on long ("\\?\") paths for the
// roots, and below them every entry opened by name from its open folder,
// reparse points looked at themselves (WindowsFolder, WindowsFile).
class WindowsFileSystem final : public FileSystem {
public:
    Result<std::unique_ptr<FolderHandle>> openFolder(const QByteArray& path,
                                                     FolderUse use) override;
    Result<EntryStatus> statusOf(const QByteArray& path, bool followLink) override;
    Result<QByteArray> readLink(const QByteArray& path) override;
};

#endif
