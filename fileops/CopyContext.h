// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "fileops/CopyPlan.h"
#include "fileops/VersionsFolder.h"

#include <QByteArray>
#include <QSet>
#include <atomic>
#include <mutex>

#ifndef Q_OS_WIN

class ChangeLog;
class TargetTree;

// What the copies of one operation share, also between the threads that
// copy onto a share several files at a time.
class CopyContext {
public:
    // Opens the source root (which may well be a link), when there is one.
    CopyContext(const CopyRules& rules, TargetTree& tree, QByteArray sourceRoot);
    ~CopyContext();
    CopyContext(const CopyContext&) = delete;
    CopyContext& operator=(const CopyContext&) = delete;

    const CopyRules rules;
    TargetTree& tree;
    const QByteArray sourceRoot;
    // The run's folder of versions (VersionRules::Folder), made at its first use.
    VersionsFolder versionsFolder;
    // The target root no longer is the folder that was searched.
    std::atomic<bool> rootGone{false};
    // Where each file placed is written down before; none: nowhere.
    ChangeLog* changes = nullptr;

    // True for the first copy into the folder (below the root), which
    // clears the leftovers of killed copies there.
    bool firstUseOf(const QByteArray& folder);

    // The folder of source below the source root (folder, without a
    // trailing separator) and the source's name in it. False when source
    // does not lie below the root (a plain list of files): then folder is
    // its folder's path.
    bool sourceBelowRoot(const QByteArray& source, QByteArray* folder, QByteArray* name) const;
    // Opens (O_PATH) the folder that sourceBelowRoot named: below the root
    // without following a link, as the search read it, so that a link put
    // where a folder was leads nowhere else; else by its path. -1 with
    // errno set (ELOOP or ENOTDIR for a link or file on the way).
    int openSourceFolder(const QByteArray& folder, bool belowRoot) const;

private:
    std::mutex m_lock;
    QSet<QByteArray> m_used;
    int m_sourceFd = -1;
};

#endif
