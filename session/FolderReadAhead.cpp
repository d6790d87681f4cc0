// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/FolderReadAhead.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace {

// A waiting take is woken once its folder and this many after it are read:
// the folders come in the order they are asked for, so it then finds the
// next ones ready instead of waiting, and being woken, for each.
constexpr int kWakeAfter = 64;

} // namespace

FolderReadAhead::~FolderReadAhead() {
    {
        const std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_room.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

bool FolderReadAhead::skipped(const QByteArray& path) const {
    for (const QByteArray& below : m_skipped)
        if (path.startsWith(below))
            return true;
    return false;
}

bool FolderReadAhead::full() const {
    return m_maxFolders != 0 && (m_folders.size() >= m_maxFolders || m_entries >= m_maxEntries);
}

void FolderReadAhead::skipBelow(const QByteArray& folderPath) {
    const std::lock_guard lock(m_mutex);
    m_skipped.push_back(folderPath);
    for (auto it = m_folders.begin(); it != m_folders.end();) {
        if (it->first.startsWith(folderPath)) {
            m_entries -= size_t(it->second.coll.count());
            it = m_folders.erase(it);
        } else {
            ++it;
        }
    }
    m_room.notify_all();
}

void FolderReadAhead::start(std::vector<Start> folders, const ScanSettings& settings,
                            std::atomic<int>& foldersRead) {
    m_settings = settings;
    // Depth first from a stack: the first folder on top.
    std::reverse(folders.begin(), folders.end());
    m_thread = std::thread([this, folders = std::move(folders), &foldersRead]() mutable {
        try {
            read(std::move(folders), foldersRead);
        } catch (...) {
            // Out of memory or the like: what was not read is read by the window.
        }
        const std::lock_guard lock(m_mutex);
        m_done = true;
        m_arrived.notify_all();
    });
}

void FolderReadAhead::read(std::vector<Start> pending, std::atomic<int>& foldersRead) {
    while (!pending.empty() && !m_stop) {
        Start folder = std::move(pending.back());
        pending.pop_back();
        if (m_maxFolders != 0) {
            std::unique_lock lock(m_mutex);
            // Read ahead only so far; but a take waiting for a folder not read
            // yet gets it, however full (the order asked may differ a little).
            while (full() && !m_stop && !(m_wanted && !m_wantedRead) && !skipped(folder.path)) {
                m_waitsForRoom = true;
                m_arrived.notify_all();
                m_room.wait(lock);
            }
            m_waitsForRoom = false;
            if (m_stop)
                break;
            if (skipped(folder.path))
                continue;
        }
        ++foldersRead;
        Folder read;
        try {
            read.coll.scan(folder.path, m_settings, read.status, folder.avoid);
        } catch (...) {
            // Kept for the moment the window reaches this folder.
            read.error = std::current_exception();
        }
        // Nothing below a folder that failed, could not be read or was not entered is read.
        if (!read.error && read.status.readWhole()) {
            if (read.status.identified)
                folder.avoid.push_back(read.status.id);
            const size_t first = pending.size();
            for (const CatalogueEntry& item : read.coll)
                if (item.kind == EntryKind::Folder && !item.name.isEmpty())
                    pending.push_back({FolderPathOf(folder.path, item.name), folder.avoid});
            std::reverse(pending.begin() + std::ptrdiff_t(first), pending.end());
        }
        const std::lock_guard lock(m_mutex);
        // A wake-up per folder cost more than comparing most folders.
        if (m_wanted) {
            if (m_wantedRead)
                ++m_readAfterWanted;
            else
                m_wantedRead = *m_wanted == folder.path;
        }
        m_entries += size_t(read.coll.count());
        if (const auto it = m_folders.find(folder.path); it != m_folders.end())
            m_entries -= size_t(it->second.coll.count());
        m_folders.insert_or_assign(std::move(folder.path), std::move(read));
        if (m_wantedRead && m_readAfterWanted == kWakeAfter)
            m_arrived.notify_all();
    }
}

bool FolderReadAhead::take(const QByteArray& folderPath, Catalogue& coll, FolderStatus& status,
                           std::exception_ptr& error) {
    if (!m_thread.joinable())
        return false;
    std::unique_lock lock(m_mutex);
    auto it = m_folders.find(folderPath);
    if (it == m_folders.end() && !m_done) {
        m_wanted = &folderPath;
        m_wantedRead = false;
        m_readAfterWanted = 0;
        // A reading that waits for room reads on until it has this folder.
        if (m_maxFolders != 0)
            m_room.notify_all();
        // After a tenth of a second the folder alone will do.
        bool longWait = false;
        auto arrived = [&] {
            it = m_folders.find(folderPath);
            // A reading that waits for room reads nothing more until this take.
            return m_done || (it != m_folders.end() &&
                              (longWait || m_readAfterWanted >= kWakeAfter || m_waitsForRoom));
        };
        while (!m_arrived.wait_for(lock, std::chrono::milliseconds(100), arrived)) {
            longWait = true;
            if (it != m_folders.end())
                break;
            if (m_whileWaiting) {
                lock.unlock();
                m_whileWaiting();
                lock.lock();
            }
        }
        m_wanted = nullptr;
        it = m_folders.find(folderPath);
    }
    if (it == m_folders.end())
        return false;
    m_entries -= size_t(it->second.coll.count());
    coll = std::move(it->second.coll);
    status = it->second.status;
    error = it->second.error;
    m_folders.erase(it);
    if (m_maxFolders != 0)
        m_room.notify_one();
    return true;
}
