// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/FolderStatus.h"
#include "catalogue/ScanSettings.h"

#include <QByteArray>
#include <QString>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class Catalogue;

// Reads one directory level of both sides at once: the right side on a
// thread of its own while the calling thread reads the left. The caller
// reports the errors afterwards, left before right, as if the two had been
// read one after the other.
class SideScanner {
public:
    SideScanner();
    ~SideScanner();
    SideScanner(const SideScanner&) = delete;
    SideScanner& operator=(const SideScanner&) = delete;

    // One side's folder: what to read, and what became of it.
    struct Folder {
        Folder(Catalogue* c, QByteArray p, const ScanSettings* s)
            : catalogue(c), path(std::move(p)), settings(s) {}
        Catalogue* catalogue;
        QByteArray path; // empty: nothing to read
        const ScanSettings* settings;
        // Folders not to enter (see Catalogue::scan).
        std::vector<FolderIdentity> avoid;
        FolderStatus status;
        std::exception_ptr error; // of the file-name filter

        // The error's message, for a list of messages; empty without one.
        QString errorText() const;
    };

    // Appends the entries of each folder's path to its catalogue.
    void scan(Folder& left, Folder& right);

private:
    void run();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::function<void()> m_job;
    bool m_busy = false;
    bool m_quit = false;
    std::thread m_thread;
};
