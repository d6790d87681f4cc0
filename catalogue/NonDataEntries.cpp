// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/NonDataEntries.h"

#include "catalogue/ScanSettings.h"
#include "fs/FolderHandle.h"

#include <algorithm>

NonDataEntries::NonDataEntries(const FolderHandle* folder, quint64 dev, const QByteArray& relative,
                               const ScanSettings& settings) {
    for (const QByteArray& own : settings.ownEntries) {
        const qsizetype slash = own.lastIndexOf('/');
        if (own.left(slash + 1) == relative)
            m_own.push_back(own.mid(slash + 1));
    }
    // Below the root, only a folder on another device than the root's can
    // be a medium's top (one call spared for every other folder).
    const bool mayBeTop = relative.isEmpty() || settings.rootFileSystem.dev == 0 ||
                          dev != settings.rootFileSystem.dev;
    m_mediumTop = folder && mayBeTop && folder->isMountTop().valueOr(false);
}

bool NonDataEntries::excludes(const QByteArray& name, bool folder) const {
    if (m_mediumTop && folder && isHousekeeping(name))
        return true;
    return std::find(m_own.begin(), m_own.end(), name) != m_own.end();
}

bool NonDataEntries::isHousekeeping(const QByteArray& name) {
    if (name == "lost+found" || name == ".Trash")
        return true;
    // ".Trash-<uid>", any user's.
    constexpr qsizetype prefix = 7;
    if (!name.startsWith(".Trash-") || name.size() == prefix)
        return false;
    return std::all_of(name.begin() + prefix, name.end(),
                       [](char c) { return c >= '0' && c <= '9'; });
}
