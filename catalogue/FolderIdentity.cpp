// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/FolderIdentity.h"

#include <algorithm>

// Climbs from the folder at path by opening ".." on each handle in turn, so links in the path's
// spelling do not matter, and collects device and inode pairs, the nearest folder first.
std::vector<FolderIdentity> folderAndAncestors(const QByteArray& path, FileSystem& fileSystem) {
    std::vector<FolderIdentity> chain;
#ifdef Q_OS_WIN
    Q_UNUSED(path);
    Q_UNUSED(fileSystem);
#else
    Result<std::unique_ptr<FolderHandle>> at = fileSystem.openFolder(path, FolderUse::Walk);
    while (at) {
        // A failure on the way up ends the climb and keeps the folders found so far.
        const Result<EntryStatus> st = at.value()->status();
        if (!st)
            break;
        const FolderIdentity id{st->device, st->inode};
        // The root is its own parent.
        if (std::find(chain.begin(), chain.end(), id) != chain.end())
            break;
        chain.push_back(id);
        at = at.value()->openFolder("..", FolderUse::Walk, PathLinks::Followed);
    }
#endif
    return chain;
}
