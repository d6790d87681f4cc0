// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/FolderIdentity.h"
#include "fs/FileSystem.h"

#include <QByteArray>
#include <memory>
#include <mutex>

// A side's root folder, opened by its path once, when it is first read;
// every folder below it is then opened from that handle, so that the
// folder read is the folder that was checked: a medium unmounted (its empty
// mount point left behind) or another one mounted there meanwhile is not
// taken for the root. release() lets the handle go between two readings (a
// window left open must not keep a medium from being unmounted); the next
// reading opens the path again and takes it only while it is still the
// folder first opened.
class RootFolder {
public:
    explicit RootFolder(QByteArray path, FileSystem& fileSystem = FileSystem::local());
    ~RootFolder();
    RootFolder(const RootFolder&) = delete;
    RootFolder& operator=(const RootFolder&) = delete;

    const QByteArray& path() const { return m_path; }
    FileSystem& fileSystem() const { return m_fileSystem; }

    // Opens the folder at path (the root itself, or a path below it as the
    // root's path spells it) for listing: ESTALE when the root's path no
    // longer leads to the folder first opened. Any thread may call it.
    Result<std::unique_ptr<FolderHandle>> openFolder(const QByteArray& path);
    // Closes the root's handle until the next openFolder.
    void release();

private:
    int openRoot(); // with the lock held: 0 or an errno value

    const QByteArray m_path;
    FileSystem& m_fileSystem;
    std::mutex m_lock;
    // Shared: an open in flight on another thread outlives a release().
    std::shared_ptr<FolderHandle> m_root;
    bool m_seen = false;
    FolderIdentity m_id; // of the folder first opened
};
