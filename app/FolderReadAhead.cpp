/*
 * Reads one side's folders on a thread of its own, ahead of the window. start() launches the
 * thread, read() works down the hierarchy and files each result in m_folders under the folder's
 * path, and take() moves it out, waiting if it has not arrived yet. m_mutex guards m_folders,
 * m_wanted and m_done; m_arrived wakes a waiting take().
 */
#include "app/FolderReadAhead.h"

#include <algorithm>
#include <iterator>
#include <utility>

// The list is copied from the parent, so siblings do not see each other: two links to one folder
// are both followed, but a link back to a listed ancestor gives nullopt. A child without an
// identity is kept untested.
std::optional<FolderReadAhead::Start> FolderReadAhead::below(const Start& parent, QByteArray path) {
    Start child{std::move(path), parent.ancestors};
    FolderIdentity id;
    if (FolderIdentityOf(child.path, id)) {
        if (std::find(child.ancestors.begin(), child.ancestors.end(), id) != child.ancestors.end())
            return std::nullopt;
        child.ancestors.push_back(id);
    }
    return child;
}

FolderReadAhead::~FolderReadAhead() {
    // Looked at between folders, so the join lasts until the scan in progress ends.
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
}

void FolderReadAhead::start(std::vector<Start> folders, bool leftSide,
                            std::atomic<int>& foldersRead) {
    // Depth first from a stack: the first folder on top.
    std::reverse(folders.begin(), folders.end());
    m_thread = std::thread([this, folders = std::move(folders), leftSide, &foldersRead]() mutable {
        try {
            read(std::move(folders), leftSide, foldersRead);
        } catch (...) {
            // Out of memory or the like: what was not read is read by the window.
        }
        // Reached after a failure too; otherwise a take() waiting for a folder that will not come
        // would never wake.
        const std::lock_guard lock(m_mutex);
        m_done = true;
        m_arrived.notify_all();
    });
}

void FolderReadAhead::read(std::vector<Start> pending, bool leftSide,
                           std::atomic<int>& foldersRead) {
    std::vector<Start> children;
    while (!pending.empty() && !m_stop) {
        Start folder = std::move(pending.back());
        pending.pop_back();
        ++foldersRead;
        Folder read;
        try {
            read.coll.ScanDir(folder.path, leftSide);
        } catch (...) {
            // Kept for the moment the window reaches this folder; nothing below is read.
            read.error = std::current_exception();
        }
        children.clear();
        if (!read.error) {
            for (const TddItem& item : read.coll) {
                if (item.ddItemTyp != TVerzeichnis || item.ddDatName.isEmpty())
                    continue;
                if (auto child = below(folder, FolderPathOf(item.ddAllPath, item.ddDatName)))
                    children.push_back(std::move(*child));
            }
        }
        // Pushed in reverse: children A and B go on as B, A, so A is read next.
        std::move(children.rbegin(), children.rend(), std::back_inserter(pending));
        const std::lock_guard lock(m_mutex);
        // Woken only for the folder it waits for: a wake-up per folder cost
        // more than comparing most folders.
        const bool wanted = m_wanted && *m_wanted == folder.path;
        m_folders.insert_or_assign(std::move(folder.path), std::move(read));
        if (wanted)
            m_arrived.notify_all();
    }
}

bool FolderReadAhead::take(const QByteArray& folderPath, TddCollection& coll,
                           std::exception_ptr& error) {
    if (!m_thread.joinable())
        return false;
    std::unique_lock lock(m_mutex);
    auto it = m_folders.find(folderPath);
    if (it == m_folders.end() && !m_done) {
        // Points at the caller's argument, so it is reset before take() returns.
        m_wanted = &folderPath;
        m_arrived.wait(lock, [&] {
            // Looked up again after each wake-up, since an insert may rehash the map and
            // invalidate the iterator.
            it = m_folders.find(folderPath);
            return it != m_folders.end() || m_done;
        });
        m_wanted = nullptr;
    }
    if (it == m_folders.end())
        return false;
    coll = std::move(it->second.coll);
    error = it->second.error;
    m_folders.erase(it);
    return true;
}
