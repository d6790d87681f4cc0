// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/Catalogue.h"
#include "catalogue/FolderPath.h"

#include <QByteArray>
#include <QHashFunctions>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

// A search reads every folder of both sides. Each side's folders do not
// depend on the other side's, so each side is read on a thread of its own
// while the window compares what has arrived, folder by folder. A folder is
// read exactly as a folder load reads it; a folder that leads back into one
// of its ancestors, or into a root or above, is not entered, and nothing
// below a folder that cannot be read is read. Folders are read in the order
// the window asks for them, so few wait in memory. On a side whose every
// request waits for a server (settings.requests), several threads read
// folders at once, each taking the next one in that order.
class FolderReadAhead {
public:
    struct Start {
        QByteArray path; // full path with a trailing separator
        // Folders not to enter: its ancestors, the roots and all above them.
        std::vector<FolderIdentity> avoid;
    };

    FolderReadAhead() = default;
    // Stops reading, within the folder at hand on a server.
    ~FolderReadAhead();
    FolderReadAhead(const FolderReadAhead&) = delete;
    FolderReadAhead& operator=(const FolderReadAhead&) = delete;

    // Starts reading the given folders and everything below them, depth first
    // in the given order, counting each folder in foldersRead. The settings'
    // filter must outlive this.
    void start(std::vector<Start> folders, const ScanSettings& settings,
               std::atomic<int>& foldersRead);

    // Holds at most about this many folders and entries read and not taken
    // yet: the reading waits for take, unless take waits for a folder not read
    // yet. Without it the reading runs as far ahead as it gets (the window
    // keeps every folder anyway). Before start.
    void setLimit(size_t folders, size_t entries) {
        m_maxFolders = folders;
        m_maxEntries = entries;
    }

    // Run on the waiting thread every tenth of a second while take waits, so
    // that a window can show that it is still at work. When it returns
    // false, take stops waiting and returns false.
    void setWhileWaiting(std::function<bool()> whileWaiting) {
        m_whileWaiting = std::move(whileWaiting);
    }

    // Waits until folderPath (a folder's full path with a trailing separator)
    // is read, then moves its catalogue into catalogue and tells what became of
    // the folder, or hands over the error its reading raised. False when the
    // folder is not read ahead, or when the wait was given up.
    bool take(const QByteArray& folderPath, Catalogue& catalogue, FolderStatus& status,
              std::exception_ptr& error);
    // Waits until take would not wait for folderPath (it is read, or the
    // reading has ended), but not beyond until; true when that came first.
    // Woken as take is, once the folder and more after it are read.
    bool waitFor(const QByteArray& folderPath, std::chrono::steady_clock::time_point until);
    // Nothing below folderPath (a full path with a trailing separator) will
    // be taken: what was read there is dropped and, with a limit, the rest
    // is not read.
    void skipBelow(const QByteArray& folderPath);

private:
    struct Folder {
        Catalogue catalogue;
        FolderStatus status;
        std::exception_ptr error;
    };
    struct PathHash {
        size_t operator()(const QByteArray& p) const { return qHash(p); }
    };

    void readFolders(std::atomic<int>& foldersRead);
    // Reads folder and puts its subfolders on top of pending.
    void readOne(Start folder, std::atomic<int>& foldersRead);
    bool skipped(const QByteArray& path) const;
    bool full() const;

    std::mutex m_mutex;
    std::condition_variable m_arrived;
    std::condition_variable m_pendingChanged;
    std::condition_variable m_room; // for the readers, once a folder was taken
    std::vector<Start> m_pending;   // to read, the next one last
    int m_reading = 0;              // folders being read
    int m_readers = 0;              // threads not yet ended
    std::unordered_map<QByteArray, Folder, PathHash> m_folders; // read, not yet taken
    const QByteArray* m_wanted = nullptr;                       // the folder take waits for
    bool m_wantedRead = false;
    int m_readAfterWanted = 0;
    bool m_done = false;
    size_t m_maxFolders = 0; // 0: no limit
    size_t m_maxEntries = 0;
    size_t m_entries = 0; // in m_folders
    bool m_waitsForRoom = false;
    std::vector<QByteArray> m_skipped;
    std::atomic<bool> m_stop{false};
    std::function<bool()> m_whileWaiting;
    ScanSettings m_settings;
    std::vector<std::thread> m_threads;
};
