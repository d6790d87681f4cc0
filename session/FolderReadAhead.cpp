// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/FolderReadAhead.h"

#include "catalogue/ServerFileSystem.h"

#include <algorithm>
#include <chrono>
#include <system_error>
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
    m_pendingChanged.notify_all();
    m_room.notify_all();
    for (std::thread& t : m_threads)
        t.join();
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
            m_entries -= size_t(it->second.catalogue.count());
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
    m_settings.stop = &m_stop;
    // Depth first from a stack: the first folder on top.
    std::reverse(folders.begin(), folders.end());
    m_pending = std::move(folders);
    // On a server the round trips of opening and listing each folder weigh
    // as much as its entries' stats; some file systems also answer the
    // first lookups in one folder one at a time. Reading several folders at
    // once keeps the server busy all the same.
    const int readers = settings.requests ? ServerFoldersAtOnce : 1;
    for (int i = 0; i < readers; ++i) {
        {
            const std::lock_guard lock(m_mutex);
            ++m_readers;
        }
        try {
            m_threads.emplace_back([this, &foldersRead] { readFolders(foldersRead); });
        } catch (const std::system_error&) {
            const std::lock_guard lock(m_mutex);
            --m_readers;
            if (i == 0)
                throw;
            break; // fewer readers, the same folders
        }
    }
}

void FolderReadAhead::readFolders(std::atomic<int>& foldersRead) {
    std::unique_lock lock(m_mutex);
    for (;;) {
        // Nothing to read and nobody reading: no folder is coming.
        m_pendingChanged.wait(lock, [this] { return m_stop || !m_pending.empty() || !m_reading; });
        if (m_stop || m_pending.empty())
            break;
        // Read ahead only so far; but a take waiting for a folder not read
        // yet gets it, however full (the order asked may differ a little).
        while (full() && !m_stop && !(m_wanted && !m_wantedRead) && !m_pending.empty() &&
               !skipped(m_pending.back().path)) {
            m_waitsForRoom = true;
            m_arrived.notify_all();
            m_room.wait(lock);
        }
        m_waitsForRoom = false;
        if (m_stop)
            break;
        if (m_pending.empty())
            continue;
        Start folder = std::move(m_pending.back());
        m_pending.pop_back();
        if (skipped(folder.path)) {
            if (m_reading == 0 && m_pending.empty())
                m_pendingChanged.notify_all();
            continue;
        }
        ++m_reading;
        lock.unlock();
        try {
            readOne(std::move(folder), foldersRead);
        } catch (...) {
            // Out of memory or the like: what was not read is read by the
            // window.
            lock.lock();
            m_stop = true;
            --m_reading;
            break;
        }
        lock.lock();
        if (--m_reading == 0 && m_pending.empty())
            m_pendingChanged.notify_all();
    }
    m_pendingChanged.notify_all();
    if (--m_readers == 0) {
        m_done = true;
        m_arrived.notify_all();
    }
}

void FolderReadAhead::readOne(Start folder, std::atomic<int>& foldersRead) {
    ++foldersRead;
    Folder read;
    try {
        read.catalogue.scan(folder.path, m_settings, read.status, folder.avoid);
    } catch (...) {
        // Kept for the moment the window reaches this folder.
        read.error = std::current_exception();
    }
    // Nothing below a folder that failed, could not be read or was not entered is read.
    std::vector<Start> below;
    if (!read.error && read.status.readWhole()) {
        if (read.status.identified)
            folder.avoid.push_back(read.status.id);
        for (const CatalogueEntry& item : read.catalogue)
            if (item.kind == EntryKind::Folder && !item.name.isEmpty())
                below.push_back({folderPathOf(folder.path, item.name), folder.avoid});
        std::reverse(below.begin(), below.end());
    }
    const std::lock_guard lock(m_mutex);
    // Stopped: the folder may be cut short, and nobody waits for it (after
    // a failure the window reads it itself). Skipped meanwhile: nobody will.
    if (m_stop || skipped(folder.path))
        return;
    if (!below.empty()) {
        m_pending.insert(m_pending.end(), std::make_move_iterator(below.begin()),
                         std::make_move_iterator(below.end()));
        m_pendingChanged.notify_all();
    }
    // A wake-up per folder cost more than comparing most folders.
    if (m_wanted) {
        if (m_wantedRead)
            ++m_readAfterWanted;
        else
            m_wantedRead = *m_wanted == folder.path;
    }
    m_entries += size_t(read.catalogue.count());
    if (const auto it = m_folders.find(folder.path); it != m_folders.end())
        m_entries -= size_t(it->second.catalogue.count());
    m_folders.insert_or_assign(std::move(folder.path), std::move(read));
    if (m_wantedRead && m_readAfterWanted == kWakeAfter)
        m_arrived.notify_all();
}

bool FolderReadAhead::take(const QByteArray& folderPath, Catalogue& catalogue, FolderStatus& status,
                           std::exception_ptr& error) {
    if (m_threads.empty())
        return false;
    std::unique_lock lock(m_mutex);
    auto it = m_folders.find(folderPath);
    if (it == m_folders.end() && !m_done) {
        m_wanted = &folderPath;
        m_wantedRead = false;
        m_readAfterWanted = 0;
        // Readers that wait for room read on until they have this folder.
        if (m_maxFolders != 0)
            m_room.notify_all();
        // After a tenth of a second the folder alone will do.
        bool longWait = false;
        auto arrived = [&] {
            it = m_folders.find(folderPath);
            // Readers that wait for room read nothing more until this take.
            return m_done || (it != m_folders.end() &&
                              (longWait || m_readAfterWanted >= kWakeAfter || m_waitsForRoom));
        };
        while (!m_arrived.wait_for(lock, std::chrono::milliseconds(100), arrived)) {
            longWait = true;
            if (it != m_folders.end())
                break;
            if (m_whileWaiting) {
                lock.unlock();
                const bool goOn = m_whileWaiting();
                lock.lock();
                if (!goOn) {
                    m_wanted = nullptr;
                    return false;
                }
            }
        }
        m_wanted = nullptr;
        it = m_folders.find(folderPath);
    }
    if (it == m_folders.end())
        return false;
    m_entries -= size_t(it->second.catalogue.count());
    catalogue = std::move(it->second.catalogue);
    status = it->second.status;
    error = it->second.error;
    m_folders.erase(it);
    if (m_maxFolders != 0)
        m_room.notify_all();
    return true;
}

bool FolderReadAhead::waitFor(const QByteArray& folderPath,
                              std::chrono::steady_clock::time_point until) {
    if (m_threads.empty())
        return true;
    std::unique_lock lock(m_mutex);
    const auto there = [&] { return m_done || m_folders.find(folderPath) != m_folders.end(); };
    if (there())
        return true;
    m_wanted = &folderPath;
    m_wantedRead = false;
    m_readAfterWanted = 0;
    if (m_maxFolders != 0)
        m_room.notify_all();
    m_arrived.wait_until(lock, until, [&] {
        return m_done || ((m_readAfterWanted >= kWakeAfter || m_waitsForRoom) &&
                          m_folders.find(folderPath) != m_folders.end());
    });
    m_wanted = nullptr;
    return there();
}
