// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/FolderIdentity.h"

#include <QByteArray>
#include <mutex>

// A side's root folder, opened by its path once, when it is first read;
// every folder below it is then opened from that descriptor, so that the
// folder read is the folder that was checked: a medium unmounted (its empty
// mount point left behind) or another one mounted there meanwhile is not
// taken for the root. release() lets the descriptor go between two
// readings (a window left open must not keep a medium from being
// unmounted); the next reading opens the path again and takes it only
// while it is still the folder first opened.
class RootFolder {
public:
    explicit RootFolder(QByteArray path);
    ~RootFolder();
    RootFolder(const RootFolder&) = delete;
    RootFolder& operator=(const RootFolder&) = delete;

    const QByteArray& path() const { return m_path; }

    // Opens the folder at path (the root itself, or a path below it as the
    // root's path spells it) for listing. Returns a new descriptor, or -1
    // with errno set: ESTALE when the root's path no longer leads to the
    // folder first opened. Any thread may call it.
    int openFolder(const QByteArray& path);
    // Closes the root's descriptor until the next openFolder.
    void release();

private:
    int openRoot(); // with the lock held: 0 or an errno value

    const QByteArray m_path;
    std::mutex m_lock;
    int m_fd = -1;
    bool m_seen = false;
    FolderIdentity m_id; // of the folder first opened
};
