// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "fs/FileSystem.h"

#include <QByteArray>
#include <QtGlobal>
#include <vector>

// A folder's identity on disk, so that a link back up the tree is found
// whatever path leads to it.
struct FolderIdentity {
    quint64 dev = 0;
    quint64 ino = 0;
    bool operator==(const FolderIdentity&) const = default;
};

// The folder at path and every folder above it up to the file system's
// root, as the disk links them (not as the path spells them): each of them
// holds the folder. Empty where the folder cannot be opened or the platform
// gives no identities.
std::vector<FolderIdentity> folderAndAncestors(const QByteArray& path,
                                               FileSystem& fileSystem = FileSystem::local());
