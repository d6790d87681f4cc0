// SPDX-License-Identifier: GPL-3.0-or-later
#include "shellops/CopyContext.h"

#ifndef Q_OS_WIN

#include <unistd.h>

// Carries what the copies of one operation share. The effective user is asked for once, here,
// while one mutex guards both folder sets against simultaneous use by several threads.
CopyContext::CopyContext(const CopyRules& rules, TargetTree& tree, QByteArray sourceRoot)
    : rules(rules), tree(tree), sourceRoot(std::move(sourceRoot)), asRoot(::geteuid() == 0),
      versionsFolder(rules.versions.folder) {}

bool CopyContext::firstUseOf(const QByteArray& folder) {
    // Lookup and insertion share one lock; otherwise two threads could both be first in a folder.
    const std::lock_guard<std::mutex> guard(m_lock);
    if (m_used.contains(folder))
        return false;
    m_used.insert(folder);
    return true;
}

bool CopyContext::isTrusted(const QByteArray& folder) {
    const std::lock_guard<std::mutex> guard(m_lock);
    return m_trusted.contains(folder);
}

void CopyContext::trust(const QByteArray& folder) {
    const std::lock_guard<std::mutex> guard(m_lock);
    m_trusted.insert(folder);
}

#endif
