// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "shellops/CopyPlan.h"
#include "shellops/VersionsFolder.h"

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
    CopyContext(const CopyRules& rules, TargetTree& tree, QByteArray sourceRoot);

    const CopyRules rules;
    TargetTree& tree;
    const QByteArray sourceRoot;
    const bool asRoot;
    // The run's folder of versions (VersionRules::Folder), made at its first use.
    VersionsFolder versionsFolder;
    // The target root no longer is the folder that was searched.
    std::atomic<bool> rootGone{false};
    // Where each file placed is written down before; none: nowhere.
    ChangeLog* changes = nullptr;

    // True for the first copy into the folder (below the root), which
    // clears the leftovers of killed copies there.
    bool firstUseOf(const QByteArray& folder);
    // Source folders whose links were found trustworthy (run as root).
    bool isTrusted(const QByteArray& folder);
    void trust(const QByteArray& folder);

private:
    std::mutex m_lock;
    QSet<QByteArray> m_used;
    QSet<QByteArray> m_trusted;
};

#endif
