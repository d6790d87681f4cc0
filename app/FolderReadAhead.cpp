#include "app/FolderReadAhead.h"

#include <utility>
#include <vector>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#endif

namespace {

QByteArray withSeparator(QByteArray p) {
    if (!p.endsWith('/'))
        p += '/';
    return p;
}

struct Identity {
    quint64 dev = 0;
    quint64 ino = 0;
    bool operator==(const Identity&) const = default;
};

bool identityOf(const QByteArray& path, Identity& id) {
#ifdef Q_OS_WIN
    Q_UNUSED(path);
    Q_UNUSED(id);
    return false;
#else
    struct stat st {};
    if (::stat(path.constData(), &st) != 0)
        return false;
    id = {quint64(st.st_dev), quint64(st.st_ino)};
    return true;
#endif
}

} // namespace

void FolderReadAhead::readSide(const QByteArray& root, bool leftSide, std::atomic<int>& foldersRead,
                               const std::function<void()>& afterFolder) {
    struct Pending {
        QByteArray path;
        std::vector<Identity> ancestors; // including the folder itself
    };
    std::vector<Pending> pending;
    Identity rootId;
    pending.push_back({root, {}});
    if (identityOf(root, rootId))
        pending.back().ancestors.push_back(rootId);
    while (!pending.empty()) {
        Pending folder = std::move(pending.back());
        pending.pop_back();
        Folder& read = m_folders[folder.path == root ? withSeparator(root) : folder.path];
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
            QByteArray child = withSeparator(item.ddAllPath) + item.ddDatName + '/';
            Identity id;
            std::vector<Identity> chain = folder.ancestors;
            if (identityOf(child, id)) {
                bool loop = false;
                for (const Identity& a : chain)
                    loop = loop || a == id;
                if (loop)
                    continue;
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
