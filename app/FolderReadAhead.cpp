#include "app/FolderReadAhead.h"

#include "app/FolderPath.h"

#include <algorithm>
#include <utility>
#include <vector>

void FolderReadAhead::readSide(const QByteArray& root, bool leftSide, std::atomic<int>& foldersRead,
                               const std::function<void()>& afterFolder) {
    struct Pending {
        QByteArray path;
        std::vector<FolderIdentity> ancestors; // including the folder itself
    };
    std::vector<Pending> pending;
    FolderIdentity rootId;
    pending.push_back({root, {}});
    if (FolderIdentityOf(root, rootId))
        pending.back().ancestors.push_back(rootId);
    while (!pending.empty()) {
        Pending folder = std::move(pending.back());
        pending.pop_back();
        Folder& read = m_folders[folder.path == root ? WithSeparator(root) : folder.path];
        ++foldersRead;
        if (afterFolder)
            afterFolder();
        try {
            read.coll.ScanDir(folder.path, leftSide);
        } catch (...) {
            // Kept for the moment the window reaches this folder; nothing below is read.
            read.error = std::current_exception();
            continue;
        }
        for (const TddItem& item : read.coll) {
            if (item.ddItemTyp != TVerzeichnis || item.ddDatName.isEmpty())
                continue;
            QByteArray child = FolderPathOf(item.ddAllPath, item.ddDatName);
            FolderIdentity id;
            std::vector<FolderIdentity> chain = folder.ancestors;
            if (FolderIdentityOf(child, id)) {
                if (std::find(chain.begin(), chain.end(), id) != chain.end())
                    continue; // a link back up the tree: read, not entered
                chain.push_back(id);
            }
            pending.push_back({std::move(child), std::move(chain)});
        }
    }
}

bool FolderReadAhead::take(const QByteArray& folderPath, TddCollection& coll,
                           std::exception_ptr& error) {
    auto it = m_folders.find(folderPath);
    if (it == m_folders.end())
        return false;
    coll = std::move(it->second.coll);
    error = it->second.error;
    m_folders.erase(it);
    return true;
}
