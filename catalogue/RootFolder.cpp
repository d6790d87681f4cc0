// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/RootFolder.h"

#include <cerrno>

RootFolder::RootFolder(QByteArray path, FileSystem& fileSystem)
    : m_path(std::move(path)), m_fileSystem(fileSystem) {}

RootFolder::~RootFolder() {
    release();
}

void RootFolder::release() {
    const std::lock_guard lock(m_lock);
    m_root.reset();
}

int RootFolder::openRoot() {
    if (m_root)
        return 0;
    Result<std::unique_ptr<FolderHandle>> root = m_fileSystem.openFolder(m_path, FolderUse::Walk);
    if (!root)
        return root.error().code;
    const Result<EntryStatus> st = root.value()->status();
    if (!st)
        return st.error().code;
    const FolderIdentity id{st->device, st->inode};
    // m_seen and m_id outlast release(), so a reopened path is checked against the folder first
    // opened.
    if (m_seen && id != m_id)
#ifdef ESTALE
        return ESTALE;
#else
        return ENOENT; // the C library of Windows names no stale handles
#endif
    m_seen = true;
    m_id = id;
    // Kept only after the check: a failed attempt leaves m_root empty, and the next call opens the
    // path again.
    m_root = std::move(root).value();
    return 0;
}

Result<std::unique_ptr<FolderHandle>> RootFolder::openFolder(const QByteArray& path) {
    if (!path.startsWith(m_path))
        return Error::fromCode(EINVAL, path);
    std::shared_ptr<FolderHandle> root;
    {
        const std::lock_guard lock(m_lock);
        if (const int err = openRoot())
            return Error::fromCode(err, path);
        // With its own reference the open below runs without the lock, so slow opens on several
        // threads don't wait for each other.
        root = m_root;
    }
    // Skips the root and one slash: below "/mnt/a", "/mnt/a/b/" gives n = 7 and "b" once the end
    // slash is chopped; for the root "/", n stays 1.
    qsizetype n = m_path.size();
    if (!m_path.endsWith('/'))
        ++n;
    QByteArray relative = path.size() > n ? path.mid(n) : QByteArray();
    while (relative.endsWith('/'))
        relative.chop(1);
    Result<std::unique_ptr<FolderHandle>> folder =
        root->openFolder(relative, FolderUse::List, PathLinks::Followed);
    if (!folder)
        return Error::fromCode(folder.error().code, path);
    return folder;
}
