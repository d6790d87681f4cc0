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
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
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
        // After a tenth of a second the folder alone will do.
        bool longWait = false;
        auto arrived = [&] {
            it = m_folders.find(folderPath);
            return m_done ||
                   (it != m_folders.end() && (longWait || m_readAfterWanted >= kWakeAfter));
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
    coll = std::move(it->second.coll);
    status = it->second.status;
    error = it->second.error;
    m_folders.erase(it);
    return true;
}

bool FolderReadAhead::waitFor(const QByteArray& folderPath,
                              std::chrono::steady_clock::time_point until) {
    if (!m_thread.joinable())
        return true;
    std::unique_lock lock(m_mutex);
    const auto there = [&] { return m_done || m_folders.find(folderPath) != m_folders.end(); };
    if (there())
        return true;
    m_wanted = &folderPath;
    m_wantedRead = false;
    m_readAfterWanted = 0;
    m_arrived.wait_until(lock, until, [&] {
        return m_done ||
               (m_readAfterWanted >= kWakeAfter && m_folders.find(folderPath) != m_folders.end());
    });
    m_wanted = nullptr;
    return there();
}
